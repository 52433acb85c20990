<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs_CZ">
<context>
    <name>OstrelRun</name>
    <message>
        <source>G: %1 ended abnormally.</source>
        <translation>G: %1 skončil abnormálně.</translation>
    </message>
    <message>
        <source>G: Cannot start %1: %2</source>
        <translation>G: Nelze spustit %1: %2</translation>
    </message>
</context>
<context>
    <name>frmEmulation</name>
    <message>
        <source>Emulation</source>
        <translation>Emulace</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Konec</translation>
    </message>
    <message>
        <source>Emulation, </source>
        <translation>Emulace, </translation>
    </message>
</context>
<context>
    <name>frmMain</name>
    <message>
        <source>Telvor</source>
        <translation>Telvor</translation>
    </message>
    <message>
        <source>Type of Connection</source>
        <translation>Typ spojení</translation>
    </message>
    <message>
        <source>Direct connection (eg. serial port)</source>
        <translation>Přímé spojení (např. sériový port)</translation>
    </message>
    <message>
        <source>GPRS (choose the node below)</source>
        <translation>GPRS (zvolte uzel níže)</translation>
    </message>
    <message>
        <source>GPRS nodes</source>
        <translation>Uzly GPRS</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Název</translation>
    </message>
    <message>
        <source>IP address</source>
        <translation>IP adresa</translation>
    </message>
    <message>
        <source>Simulation</source>
        <translation>Simulace</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Projekt</translation>
    </message>
    <message>
        <source>Emulation</source>
        <translation>Emulace</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Konec</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Nastavení</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Nápověda</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Nový</translation>
    </message>
    <message>
        <source>Ctrl+N</source>
        <translation>Ctrl+N</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Otevřít...</translation>
    </message>
    <message>
        <source>Ctrl+O</source>
        <translation>Ctrl+O</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Uložit</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Uložit j&amp;ako...</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Tisk...</translation>
    </message>
    <message>
        <source>Ctrl+P</source>
        <translation>Ctrl+P</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Konec</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Zpět</translation>
    </message>
    <message>
        <source>Ctrl+Z</source>
        <translation>Ctrl+Z</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>Z&amp;novu</translation>
    </message>
    <message>
        <source>Ctrl+Y</source>
        <translation>Ctrl+Y</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Vyjmout</translation>
    </message>
    <message>
        <source>Ctrl+X</source>
        <translation>Ctrl+X</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopírovat</translation>
    </message>
    <message>
        <source>Ctrl+C</source>
        <translation>Ctrl+C</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Vložit</translation>
    </message>
    <message>
        <source>Ctrl+V</source>
        <translation>Ctrl+V</translation>
    </message>
    <message>
        <source>&amp;Find...</source>
        <translation>&amp;Najít...</translation>
    </message>
    <message>
        <source>Ctrl+F</source>
        <translation>Ctrl+F</translation>
    </message>
    <message>
        <source>&amp;Contents...</source>
        <translation>&amp;Obsah...</translation>
    </message>
    <message>
        <source>&amp;Index...</source>
        <translation>&amp;Rejstřík...</translation>
    </message>
    <message>
        <source>About Telvor</source>
        <translation>O programu Telvor</translation>
    </message>
    <message>
        <source>About Qt</source>
        <translation>O Qt</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Předvolby</translation>
    </message>
    <message>
        <source>Version 2.1.0</source>
        <translation>Verze 2.1.0</translation>
    </message>
    <message>
        <source>Configuration, live I/O and modem simulation for the Runo GSM module.</source>
        <translation>Konfigurace, živé vstupy a výstupy a simulace modemu pro GSM modul Runo.</translation>
    </message>
    <message>
        <source>Made by the Runo tools team.</source>
        <translation>Vytvořil tým nástrojů Runo.</translation>
    </message>
    <message>
        <source>Connection rejected. Please check the password.</source>
        <translation>Spojení odmítnuto. Zkontrolujte prosím heslo.</translation>
    </message>
    <message>
        <source>Direct connection</source>
        <translation>Přímé spojení</translation>
    </message>
    <message>
        <source>Please choose a GPRS node.</source>
        <translation>Zvolte prosím uzel GPRS.</translation>
    </message>
    <message>
        <source>The TCP port &quot;%1&quot; is not a port number. Please correct it in Settings, Preferences.</source>
        <translation>Port TCP „%1“ není číslo portu. Opravte jej prosím v Nastavení, Předvolby.</translation>
    </message>
    <message>
        <source>Connecting to %1</source>
        <translation>Připojování k %1</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Přerušit</translation>
    </message>
    <message>
        <source>TCP connection</source>
        <translation>Spojení TCP</translation>
    </message>
    <message>
        <source>No connection within %1 seconds.</source>
        <translation>Spojení nebylo navázáno do %1 sekund.</translation>
    </message>
    <message>
        <source>Could not open TCP/IP connection.</source>
        <translation>Nelze otevřít spojení TCP/IP.</translation>
    </message>
    <message>
        <source>Could not open serial device %1.</source>
        <translation>Nelze otevřít sériové zařízení %1.</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Heslo</translation>
    </message>
    <message>
        <source>Enter password</source>
        <translation>Zadejte heslo</translation>
    </message>
    <message>
        <source>Working folder: %1</source>
        <translation>Pracovní složka: %1</translation>
    </message>
</context>
<context>
    <name>frmProject</name>
    <message>
        <source>Project</source>
        <translation>Projekt</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Konec</translation>
    </message>
    <message>
        <source>Project, </source>
        <translation>Projekt, </translation>
    </message>
</context>
<context>
    <name>frmSettings</name>
    <message>
        <source>Settings</source>
        <translation>Nastavení</translation>
    </message>
    <message>
        <source>GPRS nodes</source>
        <translation>Uzly GPRS</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Název</translation>
    </message>
    <message>
        <source>IP address</source>
        <translation>IP adresa</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Přidat</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Odebrat</translation>
    </message>
    <message>
        <source>Serial Port Settings</source>
        <translation>Nastavení sériového portu</translation>
    </message>
    <message>
        <source>Baudrate</source>
        <translation>Přenosová rychlost</translation>
    </message>
    <message>
        <source>Serial Port</source>
        <translation>Sériový port</translation>
    </message>
    <message>
        <source>GPRS Settings</source>
        <translation>Nastavení GPRS</translation>
    </message>
    <message>
        <source>ATTENTION! Password saving is not secure.</source>
        <translation>POZOR! Ukládání hesel není bezpečné.</translation>
    </message>
    <message>
        <source>Administrator Password</source>
        <translation>Heslo správce</translation>
    </message>
    <message>
        <source>User Password</source>
        <translation>Heslo uživatele</translation>
    </message>
    <message>
        <source>TCP port</source>
        <translation>Port TCP</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Použít</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Zrušit</translation>
    </message>
    <message>
        <source>Could not store the settings in %1.</source>
        <translation>Nastavení nelze uložit do %1.</translation>
    </message>
    <message>
        <source>Could not save the GPRS nodes to %1: %2. The file was left as it was; make the working directory writable and press Apply again.</source>
        <translation>Uzly GPRS nelze uložit do %1: %2. Soubor zůstal beze změny; povolte zápis do pracovního adresáře a stiskněte znovu Použít.</translation>
    </message>
    <message>
        <source>Could not store the password in the desktop&apos;s credential store: %1</source>
        <translation>Heslo nelze uložit do úložiště hesel pracovní plochy: %1</translation>
    </message>
    <message>
        <source>Enter IP adrress:</source>
        <translation>Zadejte IP adresu:</translation>
    </message>
    <message>
        <source>Enter name of the station:</source>
        <translation>Zadejte název stanice:</translation>
    </message>
    <message>
        <source>Passwords are kept in the desktop&apos;s credential store.</source>
        <translation>Hesla jsou uložena v úložišti hesel pracovní plochy.</translation>
    </message>
    <message>
        <source>Passwords cannot be remembered on this desktop: no credential store answers. Telvor asks for the password at each login.</source>
        <translation>Na této pracovní ploše nelze hesla uložit: žádné úložiště hesel neodpovídá. Telvor se na heslo zeptá při každém přihlášení.</translation>
    </message>
</context>
<context>
    <name>frmSimulation</name>
    <message>
        <source>Simulation</source>
        <translation>Simulace</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Konec</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Telvor cannot work in the folder %1. Choose another folder with --workdir DIR, or fix the folder&apos;s permissions.</source>
        <translation>Telvor nemůže pracovat ve složce %1. Zvolte jinou složku pomocí --workdir SLOŽKA, nebo opravte oprávnění složky.</translation>
    </message>
</context>
<context>
    <name>messages</name>
    <message>
        <source>Error</source>
        <translation>Chyba</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Varování</translation>
    </message>
    <message>
        <source>About Qt</source>
        <translation>O Qt</translation>
    </message>
</context>
<context>
    <name>moduleBackup</name>
    <message>
        <source>Cannot create the folder %1: %2</source>
        <translation>Nelze vytvořit složku %1: %2</translation>
    </message>
    <message>
        <source>Cannot create the backup file %1: %2</source>
        <translation>Nelze vytvořit záložní soubor %1: %2</translation>
    </message>
    <message>
        <source>Cannot write the backup file %1: %2</source>
        <translation>Nelze zapsat záložní soubor %1: %2</translation>
    </message>
    <message>
        <source>Cannot create the backup file %1: every name of that form is taken</source>
        <translation>Nelze vytvořit záložní soubor %1: všechna jména tohoto tvaru jsou obsazena</translation>
    </message>
</context>
<context>
    <name>nodefile</name>
    <message>
        <source>#telvor.conf - automatically generated by telvor, do not change...</source>
        <translation>#telvor.conf - vytvořeno automaticky programem telvor, neměňte...</translation>
    </message>
</context>
<context>
    <name>runoServis</name>
    <message>
        <source>The module closed the connection.</source>
        <translation>Modul ukončil spojení.</translation>
    </message>
    <message>
        <source>The connection to the module was lost: %1</source>
        <translation>Spojení s modulem bylo přerušeno: %1</translation>
    </message>
    <message>
        <source>The serial line was closed.</source>
        <translation>Sériová linka byla uzavřena.</translation>
    </message>
    <message>
        <source>Runo protocol error: the version reply is longer than %1 bytes.</source>
        <translation>Chyba protokolu Runo: odpověď s verzí je delší než %1 bajtů.</translation>
    </message>
    <message>
        <source>Transfering data from EEPROM: %1%</source>
        <translation>Přenos dat z EEPROM: %1 %</translation>
    </message>
    <message>
        <source>Error, cannot open temporary file for writing.</source>
        <translation>Chyba, dočasný soubor nelze otevřít pro zápis.</translation>
    </message>
    <message>
        <source>Runo protocol error.</source>
        <translation>Chyba protokolu Runo.</translation>
    </message>
    <message>
        <source>CRC error!</source>
        <translation>Chyba CRC!</translation>
    </message>
    <message>
        <source>Error, writing output file.</source>
        <translation>Chyba při zápisu výstupního souboru.</translation>
    </message>
    <message>
        <source>Transfering data from EEPROM: %1%, finished</source>
        <translation>Přenos dat z EEPROM: %1 %, dokončeno</translation>
    </message>
    <message>
        <source>Error, cannot open temporary file for reading.</source>
        <translation>Chyba, dočasný soubor nelze otevřít pro čtení.</translation>
    </message>
    <message>
        <source>Error, the image is too large for the module: %1 bytes, at most %2 can be written.</source>
        <translation>Chyba, obraz je pro modul příliš velký: %1 bajtů, zapsat lze nejvýše %2.</translation>
    </message>
    <message>
        <source>Transfering data into EEPROM: %1%</source>
        <translation>Přenos dat do EEPROM: %1 %</translation>
    </message>
    <message>
        <source>EEPROM not accepted by module.</source>
        <translation>Modul EEPROM nepřijal.</translation>
    </message>
    <message>
        <source>Error writing EEPROM.</source>
        <translation>Chyba při zápisu EEPROM.</translation>
    </message>
    <message>
        <source>Transfering data into EEPROM: 100%</source>
        <translation>Přenos dat do EEPROM: 100 %</translation>
    </message>
</context>
<context>
    <name>workingFolder</name>
    <message>
        <source>--workdir= needs a folder; give --workdir alone for your data folder.</source>
        <translation>--workdir= vyžaduje složku; samotné --workdir zvolí vaši datovou složku.</translation>
    </message>
    <message>
        <source>Unknown argument &quot;%1&quot;.</source>
        <translation>Neznámý argument „%1“.</translation>
    </message>
    <message>
        <source>Usage: telvor [--workdir [DIR]]

Configures, tests and exercises Runo GSM modules.

  --workdir DIR  keep the node file and the working files in DIR (created when missing)
  --workdir      the same in your data folder, %1
  --help         show this text

Without --workdir, Telvor works in the current directory.
</source>
        <translation>Použití: telvor [--workdir [SLOŽKA]]

Konfiguruje, zkouší a simuluje GSM moduly Runo.

  --workdir SLOŽKA  soubor uzlů a pracovní soubory ve SLOŽCE (chybějící se vytvoří)
  --workdir         totéž ve vaší datové složce, %1
  --help            zobrazí tento text

Bez --workdir pracuje Telvor v aktuálním adresáři.
</translation>
    </message>
    <message>
        <source>The folder could not be created.</source>
        <translation>Složku se nepodařilo vytvořit.</translation>
    </message>
    <message>
        <source>The folder was created, but it could not be made private to its owner.</source>
        <translation>Složka byla vytvořena, ale nepodařilo se ji zpřístupnit jen jejímu vlastníkovi.</translation>
    </message>
    <message>
        <source>It is a file, not a folder.</source>
        <translation>Je to soubor, ne složka.</translation>
    </message>
    <message>
        <source>Telvor may not enter the folder.</source>
        <translation>Telvor nemá přístup do složky.</translation>
    </message>
</context>
</TS>
