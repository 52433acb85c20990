<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs_CZ">
<context>
    <name>frmEmulation</name>
    <message>
        <location filename="../gui/forms/frmEmulation.ui" line="6"/>
        <source>Emulation</source>
        <translation>Emulace</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmEmulation.ui" line="22"/>
        <source>Exit</source>
        <translation>Konec</translation>
    </message>
    <message>
        <location filename="../gui/emulation/frmEmulation.cpp" line="20"/>
        <source>Emulation, </source>
        <translation>Emulace, </translation>
    </message>
</context>
<context>
    <name>frmMain</name>
    <message>
        <location filename="../gui/forms/frmMain.ui" line="14"/>
        <source>Telvor</source>
        <translation>Telvor</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmMain.ui" line="50"/>
        <source>Type of Connection</source>
        <translation>Typ spojení</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmMain.ui" line="71"/>
        <source>Direct connection (eg. serial port)</source>
        <translation>Přímé spojení (např. sériový port)</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmMain.ui" line="81"/>
        <source>GPRS (choose the node below)</source>
        <translation>GPRS (zvolte uzel níže)</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmMain.ui" line="91"/>
        <source>GPRS nodes</source>
        <translation>Uzly GPRS</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmMain.ui" line="119"/>
        <source>Name</source>
        <translation>Název</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmMain.ui" line="124"/>
        <source>IP address</source>
        <translation>IP adresa</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmMain.ui" line="140"/>
        <source>Simulation</source>
        <translation>Simulace</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmMain.ui" line="147"/>
        <source>Project</source>
        <translation>Projekt</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmMain.ui" line="154"/>
        <source>Emulation</source>
        <translation>Emulace</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmMain.ui" line="161"/>
        <source>Exit</source>
        <translation>Konec</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmMain.ui" line="172"/>
        <source>Settings</source>
        <translation>Nastavení</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmMain.ui" line="178"/>
        <source>&amp;Help</source>
        <translation>&amp;Nápověda</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmMain.ui" line="192"/>
        <source>&amp;New</source>
        <translation>&amp;Nový</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmMain.ui" line="195"/>
        <source>Ctrl+N</source>
        <translation>Ctrl+N</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmMain.ui" line="203"/>
        <source>&amp;Open...</source>
        <translation>&amp;Otevřít...</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmMain.ui" line="206"/>
        <source>Ctrl+O</source>
        <translation>Ctrl+O</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmMain.ui" line="214"/>
        <source>&amp;Save</source>
        <translation>&amp;Uložit</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmMain.ui" line="217"/>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmMain.ui" line="225"/>
        <source>Save &amp;As...</source>
        <translation>Uložit j&amp;ako...</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmMain.ui" line="233"/>
        <source>&amp;Print...</source>
        <translation>&amp;Tisk...</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmMain.ui" line="236"/>
        <source>Ctrl+P</source>
        <translation>Ctrl+P</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmMain.ui" line="244"/>
        <source>E&amp;xit</source>
        <translation>&amp;Konec</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmMain.ui" line="252"/>
        <source>&amp;Undo</source>
        <translation>&amp;Zpět</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmMain.ui" line="255"/>
        <source>Ctrl+Z</source>
        <translation>Ctrl+Z</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmMain.ui" line="263"/>
        <source>&amp;Redo</source>
        <translation>Z&amp;novu</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmMain.ui" line="266"/>
        <source>Ctrl+Y</source>
        <translation>Ctrl+Y</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmMain.ui" line="274"/>
        <source>Cu&amp;t</source>
        <translation>&amp;Vyjmout</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmMain.ui" line="277"/>
        <source>Ctrl+X</source>
        <translation>Ctrl+X</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmMain.ui" line="285"/>
        <source>&amp;Copy</source>
        <translation>&amp;Kopírovat</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmMain.ui" line="288"/>
        <source>Ctrl+C</source>
        <translation>Ctrl+C</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmMain.ui" line="296"/>
        <source>&amp;Paste</source>
        <translation>&amp;Vložit</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmMain.ui" line="299"/>
        <source>Ctrl+V</source>
        <translation>Ctrl+V</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmMain.ui" line="307"/>
        <source>&amp;Find...</source>
        <translation>&amp;Najít...</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmMain.ui" line="310"/>
        <source>Ctrl+F</source>
        <translation>Ctrl+F</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmMain.ui" line="318"/>
        <source>&amp;Contents...</source>
        <translation>&amp;Obsah...</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmMain.ui" line="326"/>
        <source>&amp;Index...</source>
        <translation>&amp;Rejstřík...</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmMain.ui" line="334"/>
        <location filename="../gui/frmMain.cpp" line="49"/>
        <source>About Telvor</source>
        <translation>O programu Telvor</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmMain.ui" line="339"/>
        <source>About Qt</source>
        <translation>O Qt</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmMain.ui" line="347"/>
        <source>Preferences</source>
        <translation>Předvolby</translation>
    </message>
    <message>
        <location filename="../gui/frmMain.cpp" line="50"/>
        <source>Version 2.1.0</source>
        <translation>Verze 2.1.0</translation>
    </message>
    <message>
        <location filename="../gui/frmMain.cpp" line="51"/>
        <source>Configuration, live I/O and modem simulation for the Runo GSM module.</source>
        <translation>Konfigurace, živé vstupy a výstupy a simulace modemu pro GSM modul Runo.</translation>
    </message>
    <message>
        <location filename="../gui/frmMain.cpp" line="52"/>
        <source>Made by the Runo tools team.</source>
        <translation>Vytvořil tým nástrojů Runo.</translation>
    </message>
    <message>
        <location filename="../gui/frmMain.cpp" line="79"/>
        <source>Connection rejected. Please check the password.</source>
        <translation>Spojení odmítnuto. Zkontrolujte prosím heslo.</translation>
    </message>
    <message>
        <location filename="../gui/frmMain.cpp" line="86"/>
        <source>Direct connection</source>
        <translation>Přímé spojení</translation>
    </message>
    <message>
        <location filename="../gui/frmMain.cpp" line="195"/>
        <source>Please choose a GPRS node.</source>
        <translation>Zvolte prosím uzel GPRS.</translation>
    </message>
    <message>
        <location filename="../gui/frmMain.cpp" line="201"/>
        <source>The TCP port &quot;%1&quot; is not a port number. Please correct it in Settings, Preferences.</source>
        <translation>Port TCP „%1“ není číslo portu. Opravte jej prosím v Nastavení, Předvolby.</translation>
    </message>
    <message>
        <location filename="../gui/frmMain.cpp" line="208"/>
        <source>Connecting to %1</source>
        <translation>Připojování k %1</translation>
    </message>
    <message>
        <location filename="../gui/frmMain.cpp" line="208"/>
        <source>Abort</source>
        <translation>Přerušit</translation>
    </message>
    <message>
        <location filename="../gui/frmMain.cpp" line="209"/>
        <source>TCP connection</source>
        <translation>Spojení TCP</translation>
    </message>
    <message>
        <location filename="../gui/frmMain.cpp" line="252"/>
        <source>No connection within %1 seconds.</source>
        <translation>Spojení nebylo navázáno do %1 sekund.</translation>
    </message>
    <message>
        <location filename="../gui/frmMain.cpp" line="256"/>
        <source>Could not open TCP/IP connection.</source>
        <translation>Nelze otevřít spojení TCP/IP.</translation>
    </message>
    <message>
        <location filename="../gui/frmMain.cpp" line="273"/>
        <source>Could not open serial device %1.</source>
        <translation>Nelze otevřít sériové zařízení %1.</translation>
    </message>
    <message>
        <location filename="../gui/frmMain.cpp" line="286"/>
        <source>Password</source>
        <translation>Heslo</translation>
    </message>
    <message>
        <location filename="../gui/frmMain.cpp" line="286"/>
        <source>Enter password</source>
        <translation>Zadejte heslo</translation>
    </message>
</context>
<context>
    <name>frmProject</name>
    <message>
        <location filename="../gui/forms/frmProject.ui" line="6"/>
        <source>Project</source>
        <translation>Projekt</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmProject.ui" line="22"/>
        <source>Exit</source>
        <translation>Konec</translation>
    </message>
    <message>
        <location filename="../gui/editor/frmProject.cpp" line="15"/>
        <source>Project, </source>
        <translation>Projekt, </translation>
    </message>
</context>
<context>
    <name>frmSettings</name>
    <message>
        <location filename="../gui/forms/frmSettings.ui" line="14"/>
        <source>Settings</source>
        <translation>Nastavení</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmSettings.ui" line="42"/>
        <source>GPRS nodes</source>
        <translation>Uzly GPRS</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmSettings.ui" line="70"/>
        <source>Name</source>
        <translation>Název</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmSettings.ui" line="75"/>
        <location filename="../gui/frmSettings.cpp" line="89"/>
        <location filename="../gui/frmSettings.cpp" line="91"/>
        <source>IP address</source>
        <translation>IP adresa</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmSettings.ui" line="88"/>
        <source>Add</source>
        <translation>Přidat</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmSettings.ui" line="98"/>
        <source>Remove</source>
        <translation>Odebrat</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmSettings.ui" line="120"/>
        <source>Serial Port Settings</source>
        <translation>Nastavení sériového portu</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmSettings.ui" line="141"/>
        <source>Baudrate</source>
        <translation>Přenosová rychlost</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmSettings.ui" line="154"/>
        <source>Serial Port</source>
        <translation>Sériový port</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmSettings.ui" line="170"/>
        <source>GPRS Settings</source>
        <translation>Nastavení GPRS</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmSettings.ui" line="191"/>
        <source>ATTENTION! Password saving is not secure.</source>
        <translation>POZOR! Ukládání hesel není bezpečné.</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmSettings.ui" line="201"/>
        <source>Administrator Password</source>
        <translation>Heslo správce</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmSettings.ui" line="221"/>
        <source>User Password</source>
        <translation>Heslo uživatele</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmSettings.ui" line="241"/>
        <source>TCP port</source>
        <translation>Port TCP</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmSettings.ui" line="269"/>
        <source>Apply</source>
        <translation>Použít</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmSettings.ui" line="279"/>
        <source>Cancel</source>
        <translation>Zrušit</translation>
    </message>
    <message>
        <location filename="../gui/frmSettings.cpp" line="52"/>
        <source>Could not store the settings in %1.</source>
        <translation>Nastavení nelze uložit do %1.</translation>
    </message>
    <message>
        <location filename="../gui/frmSettings.cpp" line="58"/>
        <source>Could not save the GPRS nodes to %1: %2. The file was left as it was; make the working directory writable and press Apply again.</source>
        <translation>Uzly GPRS nelze uložit do %1: %2. Soubor zůstal beze změny; povolte zápis do pracovního adresáře a stiskněte znovu Použít.</translation>
    </message>
    <message>
        <location filename="../gui/frmSettings.cpp" line="78"/>
        <source>Could not store the password in the desktop&apos;s credential store: %1</source>
        <translation>Heslo nelze uložit do úložiště hesel pracovní plochy: %1</translation>
    </message>
    <message>
        <location filename="../gui/frmSettings.cpp" line="89"/>
        <source>Enter IP adrress:</source>
        <translation>Zadejte IP adresu:</translation>
    </message>
    <message>
        <location filename="../gui/frmSettings.cpp" line="91"/>
        <source>Enter name of the station:</source>
        <translation>Zadejte název stanice:</translation>
    </message>
    <message>
        <location filename="../gui/frmSettings.cpp" line="112"/>
        <source>Passwords are kept in the desktop&apos;s credential store.</source>
        <translation>Hesla jsou uložena v úložišti hesel pracovní plochy.</translation>
    </message>
    <message>
        <location filename="../gui/frmSettings.cpp" line="113"/>
        <source>Passwords cannot be remembered on this desktop: no credential store answers. Telvor asks for the password at each login.</source>
        <translation>Na této pracovní ploše nelze hesla uložit: žádné úložiště hesel neodpovídá. Telvor se na heslo zeptá při každém přihlášení.</translation>
    </message>
</context>
<context>
    <name>frmSimulation</name>
    <message>
        <location filename="../gui/forms/frmSimulation.ui" line="6"/>
        <source>Simulation</source>
        <translation>Simulace</translation>
    </message>
    <message>
        <location filename="../gui/forms/frmSimulation.ui" line="22"/>
        <source>Exit</source>
        <translation>Konec</translation>
    </message>
</context>
<context>
    <name>messages</name>
    <message>
        <location filename="../gui/messages.cpp" line="35"/>
        <source>Error</source>
        <translation>Chyba</translation>
    </message>
    <message>
        <location filename="../gui/messages.cpp" line="39"/>
        <source>Warning</source>
        <translation>Varování</translation>
    </message>
    <message>
        <location filename="../gui/messages.cpp" line="61"/>
        <source>About Qt</source>
        <translation>O Qt</translation>
    </message>
</context>
<context>
    <name>nodefile</name>
    <message>
        <location filename="../gui/nodefile.cpp" line="27"/>
        <source>#telvor.conf - automatically generated by telvor, do not change...</source>
        <translation>#telvor.conf - vytvořeno automaticky programem telvor, neměňte...</translation>
    </message>
</context>
</TS>
