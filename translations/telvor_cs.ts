<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs_CZ">
<context>
    <name>BackupHistory</name>
    <message>
        <source>a symbolic link, not taken for a backup</source>
        <translation>symbolický odkaz, nepovažuje se za zálohu</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>není obyčejný soubor</translation>
    </message>
    <message>
        <source>a symbolic link, not taken for a backup folder</source>
        <translation>symbolický odkaz, nepovažuje se za složku záloh</translation>
    </message>
    <message>
        <source>an image</source>
        <translation>obraz</translation>
    </message>
    <message>
        <source>cannot be read</source>
        <translation>nelze přečíst</translation>
    </message>
    <message>
        <source>ostrel cannot decode it</source>
        <translation>ostrel jej nedokáže dekódovat</translation>
    </message>
</context>
<context>
    <name>CanonicalForm</name>
    <message>
        <source>G: cannot write a temporary file: %1</source>
        <translation>G: nelze zapsat dočasný soubor: %1</translation>
    </message>
    <message>
        <source>cannot read the decoded text: %1</source>
        <translation>nelze přečíst dekódovaný text: %1</translation>
    </message>
</context>
<context>
    <name>ChangeMarks</name>
    <message>
        <source>on</source>
        <translation>zapnuto</translation>
    </message>
    <message>
        <source>off</source>
        <translation>vypnuto</translation>
    </message>
    <message>
        <source>(empty)</source>
        <translation>(prázdné)</translation>
    </message>
    <message>
        <source>Module: %1</source>
        <translation>Modul: %1</translation>
    </message>
    <message>
        <source>File: %1</source>
        <translation>Soubor: %1</translation>
    </message>
    <message>
        <source>Default: %1</source>
        <translation>Výchozí: %1</translation>
    </message>
    <message numerus="yes">
        <source>%n change(s) since the module was read</source>
        <translation>
            <numerusform>%n změna od načtení modulu</numerusform>
            <numerusform>%n změny od načtení modulu</numerusform>
            <numerusform>%n změn od načtení modulu</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n change(s) since %1 was loaded</source>
        <translation>
            <numerusform>%n změna od načtení %1</numerusform>
            <numerusform>%n změny od načtení %1</numerusform>
            <numerusform>%n změn od načtení %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n change(s) from the defaults of %1</source>
        <translation>
            <numerusform>%n změna oproti výchozím hodnotám %1</numerusform>
            <numerusform>%n změny oproti výchozím hodnotám %1</numerusform>
            <numerusform>%n změn oproti výchozím hodnotám %1</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
</context>
<context>
    <name>ConfigurationSheet</name>
    <message>
        <source>Source</source>
        <translation>Zdroj</translation>
    </message>
    <message>
        <source>Station</source>
        <translation>Stanice</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Verze</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Načteno</translation>
    </message>
    <message>
        <source>Made %1. Passwords, the PIN, phone numbers, the operator and the APN are masked.</source>
        <translation>Vytvořeno %1. Hesla, PIN, telefonní čísla, operátor a APN jsou skryty.</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>Nastavení</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Klíč</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Stav</translation>
    </message>
    <message>
        <source>No setting to show.</source>
        <translation>Žádné nastavení k zobrazení.</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>Strana %1 z %2</translation>
    </message>
    <message>
        <source>the PDF could not be started</source>
        <translation>PDF nelze začít</translation>
    </message>
    <message>
        <source>the PDF could not be finished</source>
        <translation>PDF nelze dokončit</translation>
    </message>
    <message>
        <source>Export the configuration sheet</source>
        <translation>Export konfiguračního listu</translation>
    </message>
    <message>
        <source>PDF documents (*.pdf);;HTML pages (*.html *.htm)</source>
        <translation type="vanished">Dokumenty PDF (*.pdf);;Stránky HTML (*.html *.htm)</translation>
    </message>
    <message>
        <source>Cannot write the configuration sheet %1: %2. Choose another folder or file name.</source>
        <translation>Konfigurační list %1 nelze zapsat: %2. Zvolte jinou složku nebo jiný název souboru.</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Tisk</translation>
    </message>
    <message>
        <source>No printer is set up on this computer. Use &quot;Export sheet…&quot; to make a PDF and print it elsewhere.</source>
        <translation>Na tomto počítači není nastavena žádná tiskárna. Použijte „Exportovat list…“, vytvořte PDF a vytiskněte jej jinde.</translation>
    </message>
    <message>
        <source>Cannot print on %1. Check that the printer is ready, or export the sheet as a PDF.</source>
        <translation>Na %1 nelze tisknout. Zkontrolujte, zda je tiskárna připravena, nebo list exportujte jako PDF.</translation>
    </message>
    <message>
        <source>PDF documents (*.pdf)</source>
        <translation>Dokumenty PDF (*.pdf)</translation>
    </message>
    <message>
        <source>HTML pages (*.html *.htm)</source>
        <translation>Stránky HTML (*.html *.htm)</translation>
    </message>
    <message>
        <source>unknown</source>
        <comment>station</comment>
        <translation>neznámá</translation>
    </message>
    <message>
        <source>unknown</source>
        <comment>model</comment>
        <translation>neznámý</translation>
    </message>
    <message>
        <source>unknown</source>
        <comment>version</comment>
        <translation>neznámá</translation>
    </message>
    <message>
        <source>unknown</source>
        <comment>date</comment>
        <translation>neznámé</translation>
    </message>
</context>
<context>
    <name>ConvertDialog</name>
    <message>
        <source>kept</source>
        <translation>ponecháno</translation>
    </message>
    <message>
        <source>changed to fit</source>
        <translation>upraveno, aby se vešlo</translation>
    </message>
    <message>
        <source>new, set to its default</source>
        <translation>nové, nastaveno na výchozí hodnotu</translation>
    </message>
    <message>
        <source>dropped</source>
        <translation>vypuštěno</translation>
    </message>
    <message>
        <source>(secret)</source>
        <translation>(tajné)</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Převést</translation>
    </message>
    <message>
        <source>Convert to version</source>
        <translation>Převést na verzi</translation>
    </message>
    <message>
        <source>All settings</source>
        <translation>Všechna nastavení</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>Nastavení</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Výsledek</translation>
    </message>
    <message>
        <source>Old value</source>
        <translation>Stará hodnota</translation>
    </message>
    <message>
        <source>New value</source>
        <translation>Nová hodnota</translation>
    </message>
    <message>
        <source>From version %1 to version</source>
        <translation>Z verze %1 na verzi</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Zobrazit</translation>
    </message>
    <message>
        <source>Ostrel could not be started: %1. Reinstall Telvor.</source>
        <translation>Ostrel nelze spustit: %1. Přeinstalujte Telvor.</translation>
    </message>
    <message>
        <source>Ostrel lists no other EEPROM version with definition files. Reinstall Telvor.</source>
        <translation>Ostrel neuvádí žádnou jinou verzi EEPROM s definičními soubory. Přeinstalujte Telvor.</translation>
    </message>
    <message>
        <source>Cannot write the configuration for the conversion: %1. Check the temporary folder.</source>
        <translation>Nelze zapsat konfiguraci pro převod: %1. Zkontrolujte dočasnou složku.</translation>
    </message>
    <message>
        <source>Converting to version %1...</source>
        <translation>Převod na verzi %1...</translation>
    </message>
    <message>
        <source>Ostrel cannot convert the configuration to version %1. Correct what it names, then choose the version again.</source>
        <translation>Ostrel nemůže převést konfiguraci na verzi %1. Opravte, co uvádí, a vyberte verzi znovu.</translation>
    </message>
    <message>
        <source>%1 kept, %2 changed to fit, %3 new, %4 dropped. &quot;Convert&quot; changes the form; undo takes it back.</source>
        <translation>Ponecháno %1, upraveno %2, nových %3, vypuštěno %4. &quot;Převést&quot; změní formulář; vrácení akce změnu zruší.</translation>
    </message>
    <message>
        <source>Listing the EEPROM versions...</source>
        <translation>Zjišťují se verze EEPROM...</translation>
    </message>
    <message>
        <source>Ostrel could not list its EEPROM versions: %1. Reinstall Telvor.</source>
        <translation>Ostrel nevypsal své verze EEPROM: %1. Přeinstalujte Telvor.</translation>
    </message>
</context>
<context>
    <name>DisplayMessage</name>
    <message>
        <source>Delete</source>
        <translation>Smazat</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Podrobnosti</translation>
    </message>
</context>
<context>
    <name>EditActions</name>
    <message>
        <source>Revert field</source>
        <translation>Vrátit pole</translation>
    </message>
    <message>
        <source>Revert tab</source>
        <translation>Vrátit záložku</translation>
    </message>
    <message>
        <source>Revert everything</source>
        <translation>Vrátit vše</translation>
    </message>
    <message>
        <source>Revert %1</source>
        <translation>Vrátit %1</translation>
    </message>
    <message>
        <source>Revert tab %1</source>
        <translation>Vrátit záložku %1</translation>
    </message>
    <message>
        <source>Revert &amp;field</source>
        <translation>Vrátit &amp;pole</translation>
    </message>
    <message>
        <source>Revert &amp;tab</source>
        <translation>Vrátit zá&amp;ložku</translation>
    </message>
    <message>
        <source>Revert &amp;everything</source>
        <translation>Vrátit &amp;vše</translation>
    </message>
    <message>
        <source>&amp;Undo %1</source>
        <translation>&amp;Zpět: %1</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Zpět</translation>
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <translation>Z&amp;novu: %1</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>Z&amp;novu</translation>
    </message>
</context>
<context>
    <name>EditorHeader</name>
    <message>
        <source>Show c&amp;hanged only</source>
        <translation>&amp;Jen změněné</translation>
    </message>
    <message>
        <source>Search settings</source>
        <translation>Hledat v nastavení</translation>
    </message>
    <message>
        <source>Search (Ctrl+F)</source>
        <translation>Hledat (Ctrl+F)</translation>
    </message>
    <message>
        <source>none counted until a module is read or a file loaded</source>
        <translation>nepočítají se, dokud není načten modul nebo soubor</translation>
    </message>
    <message>
        <source>Changes: %1</source>
        <translation>Změny: %1</translation>
    </message>
</context>
<context>
    <name>FieldHelp</name>
    <message>
        <source> and </source>
        <translation> a </translation>
    </message>
    <message>
        <source>Key: %1</source>
        <translation>Klíč: %1</translation>
    </message>
    <message>
        <source>Range: %1 to %2 %3</source>
        <translation>Rozsah: %1 až %2 %3</translation>
    </message>
    <message>
        <source>Stored in steps of %1 s</source>
        <translation>Ukládá se po krocích %1 s</translation>
    </message>
    <message>
        <source>Values: 0 (off) or 1 (on)</source>
        <translation>Hodnoty: 0 (vypnuto) nebo 1 (zapnuto)</translation>
    </message>
    <message>
        <source>Range: %1 to %2</source>
        <translation>Rozsah: %1 až %2</translation>
    </message>
    <message>
        <source>A number; the module stores it rounded to the precision its format and range give</source>
        <translation>Číslo; modul je ukládá zaokrouhlené na přesnost danou jeho formátem a rozsahem</translation>
    </message>
    <message>
        <source>Units: %1</source>
        <translation>Jednotky: %1</translation>
    </message>
    <message>
        <source>Length: at most %1 bytes, charset %2</source>
        <translation>Délka: nejvýše %1 bajtů, znaková sada %2</translation>
    </message>
    <message>
        <source>Any number of entries, together at most %1 bytes, charset %2</source>
        <translation>Libovolný počet položek, dohromady nejvýše %1 bajtů, znaková sada %2</translation>
    </message>
    <message>
        <source>Length: all texts share %1 bytes, charset %2</source>
        <translation>Délka: všechny texty sdílejí %1 bajtů, znaková sada %2</translation>
    </message>
    <message>
        <source>Default: empty</source>
        <translation>Výchozí: prázdné</translation>
    </message>
    <message>
        <source>Default: not used</source>
        <translation>Výchozí: nepoužito</translation>
    </message>
    <message>
        <source>Default: %1</source>
        <translation>Výchozí: %1</translation>
    </message>
    <message>
        <source>Stored as %1 %2</source>
        <translation>Uloží se jako %1 %2</translation>
    </message>
    <message>
        <source>Stored as %1</source>
        <translation>Uloží se jako %1</translation>
    </message>
</context>
<context>
    <name>FieldSearch</name>
    <message>
        <source>Search results</source>
        <translation>Výsledky hledání</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>%1 · %2 (%3)</source>
        <translation>%1 · %2 (%3)</translation>
    </message>
    <message>
        <source>No field matches &quot;%1&quot;.</source>
        <translation>Hledanému &quot;%1&quot; neodpovídá žádné pole.</translation>
    </message>
</context>
<context>
    <name>FleetTableModel</name>
    <message>
        <source>waiting…</source>
        <translation>čeká…</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>%1 h</source>
        <translation>%1 h</translation>
    </message>
    <message>
        <source>%1 d</source>
        <translation>%1 d</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>ano</translation>
    </message>
    <message>
        <source>no</source>
        <translation>ne</translation>
    </message>
    <message>
        <source>%1 (expected %2)</source>
        <translation>%1 (očekávána %2)</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>nezjištěno</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Název</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresa</translation>
    </message>
    <message>
        <source>Tags</source>
        <translation>Štítky</translation>
    </message>
    <message>
        <source>Reachable</source>
        <translation>Dosažitelný</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation>Firmware</translation>
    </message>
    <message>
        <source>EEPROM version</source>
        <translation>Verze EEPROM</translation>
    </message>
    <message>
        <source>Matches plan</source>
        <translation>Odpovídá plánu</translation>
    </message>
    <message>
        <source>Last backup</source>
        <translation>Poslední záloha</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Výsledek</translation>
    </message>
</context>
<context>
    <name>IoRecord</name>
    <message>
        <source>UTC time</source>
        <translation>Čas UTC</translation>
    </message>
    <message>
        <source>DI%1</source>
        <translation>DI%1</translation>
    </message>
    <message>
        <source>DO%1</source>
        <translation>DO%1</translation>
    </message>
    <message>
        <source>AI%1 raw</source>
        <translation>AI%1 surová hodnota</translation>
    </message>
    <message>
        <source>AI%1</source>
        <translation>AI%1</translation>
    </message>
</context>
<context>
    <name>LinkHealth</name>
    <message>
        <source>Last successful poll at %1.</source>
        <translation>Poslední úspěšné dotazování v %1.</translation>
    </message>
    <message>
        <source>Waiting for the module&apos;s first answer.</source>
        <translation>Čeká se na první odpověď modulu.</translation>
    </message>
    <message>
        <source>Check the module&apos;s power and cable.</source>
        <translation>Zkontrolujte napájení a kabel modulu.</translation>
    </message>
    <message numerus="yes">
        <source>The module has not answered %n poll(s); none has succeeded yet.</source>
        <translation>
            <numerusform>Modul neodpověděl na %n dotaz; žádný zatím neuspěl.</numerusform>
            <numerusform>Modul neodpověděl na %n dotazy; žádný zatím neuspěl.</numerusform>
            <numerusform>Modul neodpověděl na %n dotazů; žádný zatím neuspěl.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The module has not answered the last %n poll(s); last successful poll at %1.</source>
        <translation>
            <numerusform>Modul neodpověděl na poslední %n dotaz; poslední úspěšný byl v %1.</numerusform>
            <numerusform>Modul neodpověděl na poslední %n dotazy; poslední úspěšný byl v %1.</numerusform>
            <numerusform>Modul neodpověděl na posledních %n dotazů; poslední úspěšný byl v %1.</numerusform>
        </translation>
    </message>
    <message>
        <source>Link lost at %1; last values shown (from %2).</source>
        <translation>Spojení ztraceno v %1; zobrazeny poslední hodnoty (z %2).</translation>
    </message>
    <message>
        <source>Link lost at %1; the module had sent no values.</source>
        <translation>Spojení ztraceno v %1; modul dosud neposlal žádné hodnoty.</translation>
    </message>
    <message>
        <source>Press Reconnect once the module is reachable again.</source>
        <translation>Až bude modul opět dostupný, stiskněte Znovu připojit.</translation>
    </message>
</context>
<context>
    <name>LinkLoan</name>
    <message>
        <source>No module is connected. Connect to the module from the main window first.</source>
        <translation>Není připojen žádný modul. Nejprve se k modulu připojte z hlavního okna.</translation>
    </message>
    <message>
        <source>The editor is still working with the module. Wait until it has finished.</source>
        <translation>Editor ještě pracuje s modulem. Počkejte, až skončí.</translation>
    </message>
</context>
<context>
    <name>ModuleSession</name>
    <message>
        <source>the module did not send its configuration</source>
        <translation>modul neposlal svou konfiguraci</translation>
    </message>
</context>
<context>
    <name>OperationResult</name>
    <message>
        <source>the module stopped answering</source>
        <translation>modul přestal odpovídat</translation>
    </message>
    <message>
        <source>at byte %1 of %2</source>
        <translation>na bajtu %1 z %2</translation>
    </message>
    <message>
        <source>before its first byte</source>
        <translation>před prvním bajtem</translation>
    </message>
    <message>
        <source>No backup of its previous configuration was kept.</source>
        <translation>Záloha jeho předchozí konfigurace nebyla uložena.</translation>
    </message>
    <message>
        <source>Its previous configuration is kept in %1.</source>
        <translation>Jeho předchozí konfigurace je uložena v %1.</translation>
    </message>
    <message>
        <source>Reading the module stopped %1: %2</source>
        <translation>Čtení modulu se zastavilo %1: %2</translation>
    </message>
    <message>
        <source>The form is unchanged, and so is the module.</source>
        <translation>Formulář se nezměnil, modul také ne.</translation>
    </message>
    <message>
        <source>The module was not read: %1</source>
        <translation>Modul nebyl načten: %1</translation>
    </message>
    <message>
        <source>Nothing was written: reading the module&apos;s current configuration for its backup stopped %1: %2</source>
        <translation>Nic nebylo zapsáno: čtení současné konfigurace modulu pro zálohu se zastavilo %1: %2</translation>
    </message>
    <message>
        <source>The module still holds its previous configuration.</source>
        <translation>Modul stále obsahuje svou předchozí konfiguraci.</translation>
    </message>
    <message>
        <source>at block %1 of %2 (byte %3 of %4)</source>
        <translation>na bloku %1 z %2 (bajt %3 z %4)</translation>
    </message>
    <message>
        <source>Writing the module stopped %1: %2</source>
        <translation>Zápis do modulu se zastavil %1: %2</translation>
    </message>
    <message>
        <source>The module may now hold a partial image: the first blocks of the new configuration and the rest of its previous one. Write a configuration again before using it.</source>
        <translation>Modul teď může obsahovat jen část obrazu: první bloky nové konfigurace a zbytek předchozí. Před použitím do něj znovu zapište konfiguraci.</translation>
    </message>
    <message>
        <source>The configuration was written, but reading it back stopped %1: %2</source>
        <translation>Konfigurace byla zapsána, ale její zpětné čtení se zastavilo %1: %2</translation>
    </message>
    <message>
        <source>The module holds the new configuration, not verified.</source>
        <translation>Modul obsahuje novou konfiguraci, neověřenou.</translation>
    </message>
    <message>
        <source>Nothing was written: %1</source>
        <translation>Nic nebylo zapsáno: %1</translation>
    </message>
</context>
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
    <name>SheetActions</name>
    <message>
        <source>Every setting of the form as a PDF or HTML sheet, secrets masked.</source>
        <translation>Všechna nastavení formuláře jako list PDF nebo HTML, tajné údaje skryty.</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Hodnota</translation>
    </message>
    <message>
        <source>The form</source>
        <translation>Formulář</translation>
    </message>
    <message>
        <source>The form, read from the module</source>
        <translation>Formulář, načtený z modulu</translation>
    </message>
    <message>
        <source>The form, loaded from %1</source>
        <translation>Formulář, načtený ze souboru %1</translation>
    </message>
    <message>
        <source>(with changes)</source>
        <translation>(se změnami)</translation>
    </message>
    <message>
        <source>Configuration sheet</source>
        <translation>Konfigurační list</translation>
    </message>
    <message>
        <source>Other settings</source>
        <translation>Ostatní nastavení</translation>
    </message>
    <message>
        <source>configuration.pdf</source>
        <translation>konfigurace.pdf</translation>
    </message>
    <message>
        <source>&amp;Export sheet…</source>
        <translation>&amp;Exportovat list…</translation>
    </message>
    <message>
        <source>&amp;Print…</source>
        <translation>&amp;Tisk…</translation>
    </message>
</context>
<context>
    <name>TransferProgress</name>
    <message>
        <source>Cancelling...</source>
        <translation>Ruší se...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Zrušit</translation>
    </message>
    <message>
        <source>Stop the transfer after the block on its way; the module stays ready for the next command.</source>
        <translation>Zastaví přenos po právě posílaném bloku; modul zůstane připraven na další příkaz.</translation>
    </message>
    <message>
        <source>%1 of %2 bytes</source>
        <translation>%1 z %2 bajtů</translation>
    </message>
    <message>
        <source>%1 left</source>
        <translation>zbývá %1</translation>
    </message>
</context>
<context>
    <name>TrendChart</name>
    <message>
        <source>AI%1</source>
        <translation>AI%1</translation>
    </message>
    <message>
        <source>-%1 min</source>
        <translation>-%1 min</translation>
    </message>
    <message>
        <source>now</source>
        <translation>nyní</translation>
    </message>
</context>
<context>
    <name>VersionChoice</name>
    <message>
        <source>New configuration</source>
        <translation>Nová konfigurace</translation>
    </message>
    <message>
        <source>EEPROM version</source>
        <translation>Verze EEPROM</translation>
    </message>
</context>
<context>
    <name>VersionSchema</name>
    <message>
        <source>the version &quot;%1&quot; is not a plain version text</source>
        <translation>verze „%1“ není prostý text verze</translation>
    </message>
    <message>
        <source>no settings in ostrel&apos;s description</source>
        <translation>popis od ostrelu neobsahuje žádná nastavení</translation>
    </message>
    <message>
        <source>%1: not a number</source>
        <translation>%1: není číslo</translation>
    </message>
    <message>
        <source>%1: not a whole number</source>
        <translation>%1: není celé číslo</translation>
    </message>
    <message>
        <source>%1: not between %2 and %3</source>
        <translation>%1: není mezi %2 a %3</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has letters outside %2</source>
        <translation>„%1“ obsahuje znaky mimo %2</translation>
    </message>
    <message>
        <source>and</source>
        <translation>a</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is too long: %2 bytes, at most %3 fit</source>
        <translation>„%1“ je příliš dlouhé: %2 bajtů, vejde se nejvýše %3</translation>
    </message>
    <message>
        <source>ostrel gave no reason</source>
        <translation>ostrel neuvedl důvod</translation>
    </message>
</context>
<context>
    <name>fleetpasswords</name>
    <message>
        <source>Module password</source>
        <translation>Heslo modulu</translation>
    </message>
    <message>
        <source>The environment variable %1 is not set. Enter the password of the modules that name it:</source>
        <translation>Proměnná prostředí %1 není nastavena. Zadejte heslo modulů, které ji uvádějí:</translation>
    </message>
    <message>
        <source>Keep the password of %1 in the system&apos;s keychain?</source>
        <translation>Uložit heslo pro %1 do systémové klíčenky?</translation>
    </message>
    <message>
        <source>The password of %1 could not be kept in the keychain.</source>
        <translation>Heslo pro %1 se nepodařilo uložit do klíčenky.</translation>
    </message>
</context>
<context>
    <name>frmCompare</name>
    <message>
        <source>The module did not answer in time. Check the connection and try again.</source>
        <translation>Modul neodpověděl včas. Zkontrolujte spojení a zkuste to znovu.</translation>
    </message>
    <message>
        <source>Ostrel cannot decode the module&apos;s configuration, so nothing was written.</source>
        <translation>Ostrel nemůže dekódovat konfiguraci modulu, proto nebylo nic zapsáno.</translation>
    </message>
    <message>
        <source>Ostrel refused the merged configuration, so nothing was written.</source>
        <translation>Ostrel odmítl sloučenou konfiguraci, proto nebylo nic zapsáno.</translation>
    </message>
    <message>
        <source>Cannot write the working file %1: %2. Check the working folder.</source>
        <translation>Nelze zapsat pracovní soubor %1: %2. Zkontrolujte pracovní složku.</translation>
    </message>
    <message>
        <source>Cannot read the encoded configuration %1: %2</source>
        <translation>Nelze přečíst zakódovanou konfiguraci %1: %2</translation>
    </message>
    <message>
        <source>Backup of the module kept in %1</source>
        <translation>Záloha modulu je uložena v %1</translation>
    </message>
    <message>
        <source>The module&apos;s current configuration could not be kept as a backup: %1.
Write the chosen settings without a backup?</source>
        <translation>Aktuální konfiguraci modulu nelze zálohovat: %1.
Zapsat vybraná nastavení bez zálohy?</translation>
    </message>
    <message>
        <source>the module&apos;s configuration could not be read</source>
        <translation>konfiguraci modulu nelze přečíst</translation>
    </message>
    <message>
        <source>Compare configurations</source>
        <translation>Porovnat konfigurace</translation>
    </message>
    <message>
        <source>Left:</source>
        <translation>Vlevo:</translation>
    </message>
    <message>
        <source>Right:</source>
        <translation>Vpravo:</translation>
    </message>
    <message>
        <source>The form</source>
        <translation>Formulář</translation>
    </message>
    <message>
        <source>The module (read now)</source>
        <translation>Modul (načíst nyní)</translation>
    </message>
    <message>
        <source>A file</source>
        <translation>Soubor</translation>
    </message>
    <message>
        <source>Browse…</source>
        <translation>Procházet…</translation>
    </message>
    <message>
        <source>An image (.qim) or a configuration text</source>
        <translation>Obraz (.qim) nebo konfigurační text</translation>
    </message>
    <message>
        <source>Differences only</source>
        <translation>Jen rozdíly</translation>
    </message>
    <message>
        <source>All settings</source>
        <translation>Všechna nastavení</translation>
    </message>
    <message>
        <source>Passwords, the PIN, phone numbers, the operator and the APN are masked until shown.</source>
        <translation>Hesla, PIN, telefonní čísla, operátor a APN jsou skryty, dokud je nezobrazíte.</translation>
    </message>
    <message>
        <source>The ticked settings of the other side become the form&apos;s values, as one step to undo.</source>
        <translation>Zaškrtnutá nastavení druhé strany se stanou hodnotami formuláře, jako jeden krok, který lze vrátit.</translation>
    </message>
    <message>
        <source>The ticked settings of the other side are written into the module&apos;s current configuration: a backup first, then the write and the read-back check.</source>
        <translation>Zaškrtnutá nastavení druhé strany se zapíší do aktuální konfigurace modulu: nejprve záloha, potom zápis a kontrola zpětným čtením.</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>Nastavení</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Klíč</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Vlevo</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Vpravo</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Stav</translation>
    </message>
    <message>
        <source>Tick every shown row of this tab</source>
        <translation>Zaškrtnout všechny zobrazené řádky této záložky</translation>
    </message>
    <message>
        <source>Wait until the module has answered, then close.</source>
        <translation>Počkejte, až modul odpoví, a pak zavřete.</translation>
    </message>
    <message>
        <source>Choose a configuration to compare</source>
        <translation>Vyberte konfiguraci k porovnání</translation>
    </message>
    <message>
        <source>EEPROM images (*.qim);;Configuration texts (*.txt *.cfg);;All files (*)</source>
        <translation>Obrazy EEPROM (*.qim);;Konfigurační texty (*.txt *.cfg);;Všechny soubory (*)</translation>
    </message>
    <message>
        <source>Choose the file to compare, or another source.</source>
        <translation>Vyberte soubor k porovnání nebo jiný zdroj.</translation>
    </message>
    <message>
        <source>Comparing…</source>
        <translation>Porovnává se…</translation>
    </message>
    <message>
        <source>The module&apos;s configuration could not be read.</source>
        <translation>Konfiguraci modulu nelze přečíst.</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>nelze přečíst %1: %2</translation>
    </message>
    <message>
        <source>the form</source>
        <translation>formulář</translation>
    </message>
    <message>
        <source>the module</source>
        <translation>modul</translation>
    </message>
    <message>
        <source>Ostrel cannot read %1, so it cannot be compared.</source>
        <translation>Ostrel nemůže přečíst %1, proto jej nelze porovnat.</translation>
    </message>
    <message>
        <source>Nothing compared.</source>
        <translation>Nic nebylo porovnáno.</translation>
    </message>
    <message numerus="yes">
        <source>%n setting(s) differ.</source>
        <translation>
            <numerusform>Liší se %n nastavení.</numerusform>
            <numerusform>Liší se %n nastavení.</numerusform>
            <numerusform>Liší se %n nastavení.</numerusform>
        </translation>
    </message>
    <message>
        <source>The versions differ: %1 and %2.</source>
        <translation>Verze se liší: %1 a %2.</translation>
    </message>
    <message>
        <source>same</source>
        <translation>stejné</translation>
    </message>
    <message>
        <source>differs</source>
        <translation>liší se</translation>
    </message>
    <message>
        <source>only left</source>
        <translation>jen vlevo</translation>
    </message>
    <message>
        <source>only right</source>
        <translation>jen vpravo</translation>
    </message>
    <message>
        <source>Other settings</source>
        <translation>Ostatní nastavení</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(žádné)</translation>
    </message>
    <message>
        <source>The module</source>
        <translation>Modul</translation>
    </message>
    <message>
        <source>%1: station %2, model %3, version %4, read %5</source>
        <translation>%1: stanice %2, model %3, verze %4, načteno %5</translation>
    </message>
    <message>
        <source>No ticked setting can be applied to the form.</source>
        <translation>Žádné zaškrtnuté nastavení nelze použít ve formuláři.</translation>
    </message>
    <message>
        <source>Apply compared settings</source>
        <translation>Použití porovnaných nastavení</translation>
    </message>
    <message numerus="yes">
        <source>%n setting(s) applied to the form.</source>
        <translation>
            <numerusform>Ve formuláři použito %n nastavení.</numerusform>
            <numerusform>Ve formuláři použita %n nastavení.</numerusform>
            <numerusform>Ve formuláři použito %n nastavení.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n ticked setting(s) are not part of the form&apos;s version.</source>
        <translation>
            <numerusform>%n zaškrtnuté nastavení nepatří do verze formuláře.</numerusform>
            <numerusform>%n zaškrtnutá nastavení nepatří do verze formuláře.</numerusform>
            <numerusform>%n zaškrtnutých nastavení nepatří do verze formuláře.</numerusform>
        </translation>
    </message>
    <message>
        <source>No setting is ticked.</source>
        <translation>Není zaškrtnuto žádné nastavení.</translation>
    </message>
    <message numerus="yes">
        <source>Write %n ticked setting(s) into the module? The module&apos;s other settings stay as they are; its current configuration is kept as a backup first.</source>
        <translation>
            <numerusform>Zapsat %n zaškrtnuté nastavení do modulu? Ostatní nastavení modulu zůstanou, jak jsou; jeho aktuální konfigurace se nejprve zálohuje.</numerusform>
            <numerusform>Zapsat %n zaškrtnutá nastavení do modulu? Ostatní nastavení modulu zůstanou, jak jsou; jeho aktuální konfigurace se nejprve zálohuje.</numerusform>
            <numerusform>Zapsat %n zaškrtnutých nastavení do modulu? Ostatní nastavení modulu zůstanou, jak jsou; jeho aktuální konfigurace se nejprve zálohuje.</numerusform>
        </translation>
    </message>
    <message>
        <source>Reading the module&apos;s current configuration…</source>
        <translation>Čte se aktuální konfigurace modulu…</translation>
    </message>
    <message>
        <source>The module&apos;s configuration could not be read; nothing was written.</source>
        <translation>Konfiguraci modulu nelze přečíst; nic nebylo zapsáno.</translation>
    </message>
    <message>
        <source>Writing the chosen settings into the module…</source>
        <translation>Vybraná nastavení se zapisují do modulu…</translation>
    </message>
    <message>
        <source>No backup was kept.</source>
        <translation>Žádná záloha nebyla uložena.</translation>
    </message>
    <message>
        <source>The module&apos;s previous configuration is in %1.</source>
        <translation>Předchozí konfigurace modulu je v %1.</translation>
    </message>
    <message>
        <source>Nothing was written.</source>
        <translation>Nic nebylo zapsáno.</translation>
    </message>
    <message>
        <source>The chosen settings were written and verified.</source>
        <translation>Vybraná nastavení byla zapsána a ověřena.</translation>
    </message>
    <message>
        <source>Written, but not verified.</source>
        <translation>Zapsáno, ale neověřeno.</translation>
    </message>
    <message>
        <source>The settings were written, but the module did not send its configuration back. Compare again to check what it holds.</source>
        <translation>Nastavení byla zapsána, ale modul neposlal svou konfiguraci zpět. Porovnejte znovu a zkontrolujte, co obsahuje.</translation>
    </message>
    <message>
        <source>Written, but the module holds a different configuration.</source>
        <translation>Zapsáno, ale modul obsahuje jinou konfiguraci.</translation>
    </message>
    <message numerus="yes">
        <source>The module&apos;s configuration differs from the one written: %n byte(s) differ.</source>
        <translation>
            <numerusform>Konfigurace modulu se liší od zapsané: liší se %n bajt.</numerusform>
            <numerusform>Konfigurace modulu se liší od zapsané: liší se %n bajty.</numerusform>
            <numerusform>Konfigurace modulu se liší od zapsané: liší se %n bajtů.</numerusform>
        </translation>
    </message>
    <message>
        <source>Settings whose values differ: %1.</source>
        <translation>Nastavení, jejichž hodnoty se liší: %1.</translation>
    </message>
    <message>
        <source>The shown rows as a PDF or HTML sheet, secrets masked.</source>
        <translation>Zobrazené řádky jako list PDF nebo HTML, tajné údaje skryty.</translation>
    </message>
    <message>
        <source>Comparison sheet</source>
        <translation>List porovnání</translation>
    </message>
    <message>
        <source>Compare first: the sheet lists the compared settings.</source>
        <translation>Nejprve porovnejte: list obsahuje porovnaná nastavení.</translation>
    </message>
    <message>
        <source>comparison.pdf</source>
        <translation>porovnani.pdf</translation>
    </message>
    <message>
        <source>Sheet written to %1.</source>
        <translation>List zapsán do %1.</translation>
    </message>
    <message>
        <source>Compared again with the module: %1</source>
        <translation>Znovu porovnáno s modulem: %1</translation>
    </message>
    <message>
        <source>unknown</source>
        <comment>station</comment>
        <translation>neznámá</translation>
    </message>
    <message>
        <source>unknown</source>
        <comment>model</comment>
        <translation>neznámý</translation>
    </message>
    <message>
        <source>unknown</source>
        <comment>version</comment>
        <translation>neznámá</translation>
    </message>
    <message>
        <source>&amp;Compare</source>
        <translation>&amp;Porovnat</translation>
    </message>
    <message>
        <source>&amp;Show secrets</source>
        <translation>&amp;Zobrazit tajné údaje</translation>
    </message>
    <message>
        <source>Apply to the &amp;form</source>
        <translation>Použít ve &amp;formuláři</translation>
    </message>
    <message>
        <source>Apply to the &amp;module</source>
        <translation>Použít v &amp;modulu</translation>
    </message>
    <message>
        <source>C&amp;lose</source>
        <translation>Za&amp;vřít</translation>
    </message>
    <message>
        <source>&amp;Print…</source>
        <translation>&amp;Tisk…</translation>
    </message>
    <message>
        <source>&amp;Export sheet…</source>
        <translation>&amp;Exportovat list…</translation>
    </message>
    <message>
        <source>Left file</source>
        <translation>Soubor vlevo</translation>
    </message>
    <message>
        <source>Right file</source>
        <translation>Soubor vpravo</translation>
    </message>
</context>
<context>
    <name>frmDetails</name>
    <message>
        <source>Details</source>
        <translation>Podrobnosti</translation>
    </message>
    <message>
        <source>Phone Number:</source>
        <translation>Telefonní číslo:</translation>
    </message>
    <message>
        <source>Time and Date:</source>
        <translation>Čas a datum:</translation>
    </message>
    <message>
        <source>Message Text:</source>
        <translation>Text zprávy:</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
</context>
<context>
    <name>frmEmulation</name>
    <message>
        <source>Emulation</source>
        <translation>Emulace</translation>
    </message>
    <message>
        <source>Emulation, </source>
        <translation>Emulace, </translation>
    </message>
    <message>
        <source>Digital Inputs</source>
        <translation>Digitální vstupy</translation>
    </message>
    <message>
        <source>Digital Outputs</source>
        <translation>Digitální výstupy</translation>
    </message>
    <message>
        <source>Switch OFF</source>
        <translation>Vypnout</translation>
    </message>
    <message>
        <source>Switch ON</source>
        <translation>Zapnout</translation>
    </message>
    <message>
        <source>Analog Inputs</source>
        <translation>Analogové vstupy</translation>
    </message>
    <message>
        <source>Communication</source>
        <translation>Komunikace</translation>
    </message>
    <message>
        <source>Show the analog inputs of the last minutes as a chart</source>
        <translation>Zobrazit analogové vstupy za posledních několik minut jako graf</translation>
    </message>
    <message>
        <source>Write every poll of the module to a CSV file until the window closes</source>
        <translation>Zapisovat každé dotazování modulu do souboru CSV, dokud se okno nezavře</translation>
    </message>
    <message>
        <source>Communication in progress</source>
        <translation>Probíhá komunikace</translation>
    </message>
    <message>
        <source>Switched Off</source>
        <translation>Vypnuto</translation>
    </message>
    <message>
        <source>Switched On</source>
        <translation>Zapnuto</translation>
    </message>
    <message>
        <source>Voltage</source>
        <translation>Napětí</translation>
    </message>
    <message>
        <source>User&apos;s units</source>
        <translation>Uživatelské jednotky</translation>
    </message>
    <message>
        <source>Log 0</source>
        <translation>Log 0</translation>
    </message>
    <message>
        <source>Log 1</source>
        <translation>Log 1</translation>
    </message>
    <message>
        <source>Cannot create the file %1 in the working folder, so the inputs and outputs are shown by number. Check that the folder is writable.</source>
        <translation>Soubor %1 nelze v pracovní složce vytvořit, proto jsou vstupy a výstupy zobrazeny čísly. Zkontrolujte, zda lze do složky zapisovat.</translation>
    </message>
    <message>
        <source>Internal error starting Ostrel, please reinstall Telvor.</source>
        <translation>Vnitřní chyba při spuštění programu Ostrel, přeinstalujte prosím Telvor.</translation>
    </message>
    <message>
        <source>The module&apos;s configuration could not be decoded, so the inputs and outputs are shown by number (%1).</source>
        <translation>Konfiguraci modulu se nepodařilo dekódovat, proto jsou vstupy a výstupy zobrazeny čísly (%1).</translation>
    </message>
    <message>
        <source>no reason given</source>
        <translation>důvod neuveden</translation>
    </message>
    <message>
        <source>The decoded configuration %1 cannot be read, so the inputs and outputs are shown by number.</source>
        <translation>Dekódovanou konfiguraci %1 nelze přečíst, proto jsou vstupy a výstupy zobrazeny čísly.</translation>
    </message>
    <message>
        <source>Recording to %1 stopped: the file cannot be written (%2). Free some space or record to another file.</source>
        <translation>Záznam do %1 byl zastaven: do souboru nelze zapisovat (%2). Uvolněte místo nebo zaznamenávejte do jiného souboru.</translation>
    </message>
    <message>
        <source>You have no sufficent rights to set outputs.</source>
        <translation>Nemáte dostatečná práva k nastavení výstupů.</translation>
    </message>
    <message>
        <source>Timeout error.</source>
        <translation>Vypršel časový limit.</translation>
    </message>
    <message>
        <source>Connection finished.</source>
        <translation type="vanished">Spojení bylo ukončeno.</translation>
    </message>
    <message>
        <source>Record the inputs and outputs</source>
        <translation>Záznam vstupů a výstupů</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>Soubory CSV (*.csv)</translation>
    </message>
    <message>
        <source>Cannot record to %1: %2. Choose a file in a folder you may write to.</source>
        <translation>Do %1 nelze zaznamenávat: %2. Zvolte soubor ve složce, do které smíte zapisovat.</translation>
    </message>
    <message>
        <source>Setting the outputs</source>
        <translation>Nastavení výstupů</translation>
    </message>
    <message>
        <source>&amp;Reconnect</source>
        <translation>Znovu &amp;připojit</translation>
    </message>
    <message>
        <source>Connecting to %1 again…</source>
        <translation>Znovu se připojuji k %1…</translation>
    </message>
    <message>
        <source>no answer within %1 s</source>
        <translation>žádná odpověď do %1 s</translation>
    </message>
    <message>
        <source>the module did not accept the login as before</source>
        <translation>modul nepřijal přihlášení jako předtím</translation>
    </message>
    <message>
        <source>Reconnecting to %1 failed: %2. Check the module and press Reconnect again.</source>
        <translation>Opětovné připojení k %1 selhalo: %2. Zkontrolujte modul a stiskněte znovu Znovu připojit.</translation>
    </message>
    <message>
        <source>Connected again.</source>
        <translation>Znovu připojeno.</translation>
    </message>
    <message>
        <source>&amp;Trend</source>
        <translation>&amp;Trend</translation>
    </message>
    <message>
        <source>&amp;Record…</source>
        <translation>&amp;Záznam…</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Konec</translation>
    </message>
    <message>
        <source>Stop &amp;recording</source>
        <translation>Zastavit &amp;záznam</translation>
    </message>
</context>
<context>
    <name>frmFleet</name>
    <message>
        <source>Fleet – %1</source>
        <translation>Flotila – %1</translation>
    </message>
    <message numerus="yes">
        <source>Inventory: %1 (%n module(s))</source>
        <translation>
            <numerusform>Inventář: %1 (%n modul)</numerusform>
            <numerusform>Inventář: %1 (%n moduly)</numerusform>
            <numerusform>Inventář: %1 (%n modulů)</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Tag:</source>
        <translation>Ští&amp;tek:</translation>
    </message>
    <message>
        <source>Fi&amp;lter:</source>
        <translation>&amp;Filtr:</translation>
    </message>
    <message>
        <source>name, address, model or result</source>
        <translation>název, adresa, model nebo výsledek</translation>
    </message>
    <message>
        <source>&amp;Planned changes (dry run of Apply):</source>
        <translation>Plá&amp;nované změny (zkouška před zápisem):</translation>
    </message>
    <message>
        <source>Module / setting</source>
        <translation>Modul / nastavení</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Klíč</translation>
    </message>
    <message>
        <source>In the module</source>
        <translation>V modulu</translation>
    </message>
    <message>
        <source>Planned</source>
        <translation>Plánováno</translation>
    </message>
    <message>
        <source>&amp;Status</source>
        <translation>&amp;Stav</translation>
    </message>
    <message>
        <source>&amp;Back up</source>
        <translation>&amp;Zálohovat</translation>
    </message>
    <message>
        <source>&amp;Apply…</source>
        <translation>&amp;Použít…</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Otevřít</translation>
    </message>
    <message>
        <source>Backup fol&amp;der…</source>
        <translation>Složka zá&amp;loh…</translation>
    </message>
    <message>
        <source>No backup folder chosen yet.</source>
        <translation>Složka záloh zatím není zvolena.</translation>
    </message>
    <message>
        <source>&amp;Modules at once:</source>
        <translation>&amp;Modulů současně:</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>Z&amp;rušit</translation>
    </message>
    <message>
        <source>Clos&amp;e</source>
        <translation>Za&amp;vřít</translation>
    </message>
    <message>
        <source>All tags</source>
        <translation>Všechny štítky</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>Štítek</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filtr</translation>
    </message>
    <message>
        <source>Modules</source>
        <translation>Moduly</translation>
    </message>
    <message>
        <source>Planned changes</source>
        <translation>Plánované změny</translation>
    </message>
    <message>
        <source>Modules at once</source>
        <translation>Modulů současně</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Průběh</translation>
    </message>
    <message>
        <source>Read the status of the selected modules</source>
        <translation>Přečíst stav vybraných modulů</translation>
    </message>
    <message>
        <source>Save the image and the text of the selected modules in the backup folder</source>
        <translation>Uložit obraz a text vybraných modulů do složky záloh</translation>
    </message>
    <message>
        <source>Show what the plan changes in the selected modules, then write it</source>
        <translation>Ukázat, co plán ve vybraných modulech změní, a pak jej zapsat</translation>
    </message>
    <message>
        <source>Open the editor on the selected module</source>
        <translation>Otevřít editor na vybraném modulu</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n module(s) selected</source>
        <translation>
            <numerusform>vybráno %1 z %n modulu</numerusform>
            <numerusform>vybráno %1 ze %n modulů</numerusform>
            <numerusform>vybráno %1 z %n modulů</numerusform>
        </translation>
    </message>
    <message>
        <source>Backup folder of the fleet</source>
        <translation>Složka záloh flotily</translation>
    </message>
    <message>
        <source>The backup folder cannot be used.</source>
        <translation>Složku záloh nelze použít.</translation>
    </message>
    <message>
        <source>The selected modules cannot be written.</source>
        <translation>Vybrané moduly nelze zapsat.</translation>
    </message>
    <message>
        <source>These modules have no template, so there is nothing to apply: %1. Give template in the module or in [defaults] of the inventory.</source>
        <translation>Tyto moduly nemají šablonu, takže není co použít: %1. Uveďte template u modulu nebo v [defaults] inventáře.</translation>
    </message>
    <message>
        <source>The state file %1 is a symbolic link; it is not written through.</source>
        <translation>Stavový soubor %1 je symbolický odkaz; přes něj se nezapisuje.</translation>
    </message>
    <message>
        <source>no password: set the environment variable %1 or enter its password</source>
        <translation>chybí heslo: nastavte proměnnou prostředí %1 nebo zadejte její heslo</translation>
    </message>
    <message>
        <source>failed: %1</source>
        <translation>selhalo: %1</translation>
    </message>
    <message>
        <source>Reading the status</source>
        <translation>Čtení stavu</translation>
    </message>
    <message>
        <source>Backing up</source>
        <translation>Zálohování</translation>
    </message>
    <message>
        <source>Comparing with the plan</source>
        <translation>Porovnání s plánem</translation>
    </message>
    <message>
        <source>Writing the plan</source>
        <translation>Zápis plánu</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n module(s)…</source>
        <translation>
            <numerusform>%1 – %n modul…</numerusform>
            <numerusform>%1 – %n moduly…</numerusform>
            <numerusform>%1 – %n modulů…</numerusform>
        </translation>
    </message>
    <message>
        <source>The inventory&apos;s plans cannot be used.</source>
        <translation>Plány inventáře nelze použít.</translation>
    </message>
    <message>
        <source>status read</source>
        <translation>stav přečten</translation>
    </message>
    <message>
        <source>status read; holds its plan</source>
        <translation>stav přečten; odpovídá plánu</translation>
    </message>
    <message>
        <source>status read; differs from its plan</source>
        <translation>stav přečten; liší se od plánu</translation>
    </message>
    <message>
        <source>backed up (first backup)</source>
        <translation>zálohováno (první záloha)</translation>
    </message>
    <message>
        <source>backed up (the image changed)</source>
        <translation>zálohováno (obraz se změnil)</translation>
    </message>
    <message>
        <source>backed up (unchanged since the last backup)</source>
        <translation>zálohováno (beze změny od poslední zálohy)</translation>
    </message>
    <message>
        <source>backed up (%1)</source>
        <translation>zálohováno (%1)</translation>
    </message>
    <message>
        <source>up to date</source>
        <translation>aktuální</translation>
    </message>
    <message numerus="yes">
        <source>would change %n setting(s)</source>
        <translation>
            <numerusform>změnilo by se %n nastavení</numerusform>
            <numerusform>změnila by se %n nastavení</numerusform>
            <numerusform>změnilo by se %n nastavení</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n setting(s)</source>
        <translation>
            <numerusform>%n nastavení</numerusform>
            <numerusform>%n nastavení</numerusform>
            <numerusform>%n nastavení</numerusform>
        </translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(žádné)</translation>
    </message>
    <message>
        <source>%1 done, %2 failed</source>
        <translation>hotovo %1, selhalo %2</translation>
    </message>
    <message>
        <source>Cancelled after the modules in flight: %1</source>
        <translation>Zrušeno po dokončení rozpracovaných modulů: %1</translation>
    </message>
    <message>
        <source>No module needs a change: every module that answered holds its plan.</source>
        <translation>Žádný modul nepotřebuje změnu: každý modul, který odpověděl, odpovídá svému plánu.</translation>
    </message>
    <message numerus="yes">
        <source>Write the planned changes into %n module(s)? Each is backed up first and read back after the write.</source>
        <translation>
            <numerusform>Zapsat plánované změny do %n modulu? Každý se nejdřív zazálohuje a po zápisu se přečte zpět.</numerusform>
            <numerusform>Zapsat plánované změny do %n modulů? Každý se nejdřív zazálohuje a po zápisu se přečte zpět.</numerusform>
            <numerusform>Zapsat plánované změny do %n modulů? Každý se nejdřív zazálohuje a po zápisu se přečte zpět.</numerusform>
        </translation>
    </message>
    <message>
        <source>not written (declined); %1</source>
        <translation>nezapsáno (odmítnuto); %1</translation>
    </message>
    <message>
        <source>Cancelling: the modules in flight finish…</source>
        <translation>Ruší se: rozpracované moduly se dokončují…</translation>
    </message>
    <message>
        <source>Modules are being worked on. Stop after the modules in flight and close the window?</source>
        <translation>Na modulech se pracuje. Zastavit po dokončení rozpracovaných modulů a zavřít okno?</translation>
    </message>
    <message>
        <source>not started: the inventory&apos;s plans cannot be used</source>
        <translation>nezahájeno: plány inventáře nelze použít</translation>
    </message>
    <message>
        <source>not started (cancelled)</source>
        <translation>nezahájeno (zrušeno)</translation>
    </message>
    <message>
        <source>&amp;History…</source>
        <translation>&amp;Historie…</translation>
    </message>
    <message>
        <source>The backups of the selected module, to compare or restore</source>
        <translation>Zálohy vybraného modulu k porovnání nebo obnovení</translation>
    </message>
</context>
<context>
    <name>frmHistory</name>
    <message>
        <source>The module did not answer in time. Check the connection and try again.</source>
        <translation>Modul neodpověděl včas. Zkontrolujte spojení a zkuste to znovu.</translation>
    </message>
    <message>
        <source>Cannot read the backup %1: %2. Nothing was written.</source>
        <translation>Zálohu %1 nelze přečíst: %2. Nic nebylo zapsáno.</translation>
    </message>
    <message>
        <source>Backup of the module kept in %1</source>
        <translation>Záloha modulu uložena v %1</translation>
    </message>
    <message>
        <source>The module&apos;s current configuration could not be kept as a backup: %1.
Restore the chosen backup anyway? The module&apos;s present configuration is then lost.</source>
        <translation>Současnou konfiguraci modulu nelze uložit jako zálohu: %1.
Přesto obnovit vybranou zálohu? Současná konfigurace modulu se tím ztratí.</translation>
    </message>
    <message>
        <source>Nothing was written: the module still holds its present configuration.</source>
        <translation>Nic nebylo zapsáno: modul stále obsahuje svou současnou konfiguraci.</translation>
    </message>
    <message>
        <source>History of %1</source>
        <translation>Historie stanice %1</translation>
    </message>
    <message>
        <source>&amp;Backups, newest first:</source>
        <translation>&amp;Zálohy, nejnovější první:</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Čas</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Soubor</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Verze</translation>
    </message>
    <message>
        <source>Changes</source>
        <translation>Změny</translation>
    </message>
    <message>
        <source>Backups</source>
        <translation>Zálohy</translation>
    </message>
    <message>
        <source>C&amp;hanges since the backup before:</source>
        <translation>Změny od př&amp;edchozí zálohy:</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>Nastavení</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Klíč</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Předtím</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Potom</translation>
    </message>
    <message>
        <source>Changes since the backup before</source>
        <translation>Změny od předchozí zálohy</translation>
    </message>
    <message>
        <source>Decoding the backups</source>
        <translation>Dekódování záloh</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Stav</translation>
    </message>
    <message>
        <source>Compare with &amp;module</source>
        <translation>Porovnat s &amp;modulem</translation>
    </message>
    <message>
        <source>The chosen backup beside the module&apos;s present configuration.</source>
        <translation>Vybraná záloha vedle současné konfigurace modulu.</translation>
    </message>
    <message>
        <source>Compare with &amp;another backup</source>
        <translation>Porovnat s &amp;jinou zálohou</translation>
    </message>
    <message>
        <source>Two chosen backups side by side; with one chosen, it and the backup before it.</source>
        <translation>Dvě vybrané zálohy vedle sebe; při jedné vybrané ona a záloha před ní.</translation>
    </message>
    <message>
        <source>&amp;Restore…</source>
        <translation>&amp;Obnovit…</translation>
    </message>
    <message>
        <source>Writes the chosen backup back into the module: a backup of what the module holds now first, then the write and the read-back check.</source>
        <translation>Zapíše vybranou zálohu zpět do modulu: nejprve záloha toho, co modul obsahuje nyní, pak zápis a kontrola zpětným čtením.</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>Za&amp;vřít</translation>
    </message>
    <message>
        <source>decoding…</source>
        <translation>dekóduje se…</translation>
    </message>
    <message>
        <source>cannot be read</source>
        <translation>nelze přečíst</translation>
    </message>
    <message>
        <source>the oldest backup</source>
        <translation>nejstarší záloha</translation>
    </message>
    <message numerus="yes">
        <source>%n setting(s) changed</source>
        <translation>
            <numerusform>%n nastavení změněno</numerusform>
            <numerusform>%n nastavení změněna</numerusform>
            <numerusform>%n nastavení změněno</numerusform>
        </translation>
    </message>
    <message>
        <source>(not in this version)</source>
        <translation>(v této verzi není)</translation>
    </message>
    <message>
        <source>(not in the version before)</source>
        <translation>(v předchozí verzi není)</translation>
    </message>
    <message>
        <source>A secret setting: its values are masked.</source>
        <translation>Tajné nastavení: jeho hodnoty jsou skryty.</translation>
    </message>
    <message>
        <source>This backup cannot be read: %1</source>
        <translation>Tuto zálohu nelze přečíst: %1</translation>
    </message>
    <message>
        <source>The oldest backup: nothing before it to compare with.</source>
        <translation>Nejstarší záloha: není s čím ji porovnat.</translation>
    </message>
    <message>
        <source>Compared with %1.</source>
        <translation>Porovnáno s %1.</translation>
    </message>
    <message>
        <source>No backup of %1 was found in: %2</source>
        <translation>Žádná záloha stanice %1 nebyla nalezena v: %2</translation>
    </message>
    <message>
        <source>Decoding the backups…</source>
        <translation>Dekódují se zálohy…</translation>
    </message>
    <message numerus="yes">
        <source>%n backup(s).</source>
        <translation>
            <numerusform>%n záloha.</numerusform>
            <numerusform>%n zálohy.</numerusform>
            <numerusform>%n záloh.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n entry(ies) named like a backup were passed over:</source>
        <translation>
            <numerusform>%n položka pojmenovaná jako záloha byla vynechána:</numerusform>
            <numerusform>%n položky pojmenované jako záloha byly vynechány:</numerusform>
            <numerusform>%n položek pojmenovaných jako záloha bylo vynecháno:</numerusform>
        </translation>
    </message>
    <message>
        <source>This is the oldest backup. Choose two backups to compare (Ctrl+click).</source>
        <translation>Toto je nejstarší záloha. Vyberte dvě zálohy k porovnání (Ctrl+klepnutí).</translation>
    </message>
    <message>
        <source>Choose one backup, or two to compare with each other (Ctrl+click).</source>
        <translation>Vyberte jednu zálohu, nebo dvě k vzájemnému porovnání (Ctrl+klepnutí).</translation>
    </message>
    <message>
        <source>The backup %1 cannot be read, so it cannot be restored: %2</source>
        <translation>Zálohu %1 nelze přečíst, a proto ji nelze obnovit: %2</translation>
    </message>
    <message>
        <source>The backup is still being decoded. Restore it once its changes are shown.</source>
        <translation>Záloha se ještě dekóduje. Obnovte ji, až se zobrazí její změny.</translation>
    </message>
    <message>
        <source>Restore a backup</source>
        <translation>Obnovení zálohy</translation>
    </message>
    <message>
        <source>Write the backup of %1 (%2) back into the module %3?
What the module holds now is kept as a backup first; then the backup is written and read back.</source>
        <translation>Zapsat zálohu z %1 (%2) zpět do modulu %3?
To, co modul obsahuje nyní, se nejprve uloží jako záloha; potom se záloha zapíše a zpětně přečte.</translation>
    </message>
    <message>
        <source>The module did not answer; nothing was written.</source>
        <translation>Modul neodpověděl; nic nebylo zapsáno.</translation>
    </message>
    <message>
        <source>The backup holds EEPROM version %1, the module has version %2: written as it is, the module would read it wrongly. Nothing was written. Open the backup in the editor and convert it to %2 to restore its settings.</source>
        <translation>Záloha má verzi EEPROM %1, modul má verzi %2: zapsanou beze změny by ji modul četl chybně. Nic nebylo zapsáno. Otevřete zálohu v editoru a převeďte ji na %2, chcete-li obnovit její nastavení.</translation>
    </message>
    <message>
        <source>No backup of what the module held before was kept.</source>
        <translation>Záloha předchozího obsahu modulu nebyla uložena.</translation>
    </message>
    <message>
        <source>What the module held before is kept in %1.</source>
        <translation>Předchozí obsah modulu je uložen v %1.</translation>
    </message>
    <message>
        <source>The module holds the backup %1 again: written and read back equal.</source>
        <translation>Modul opět obsahuje zálohu %1: zapsáno a zpětně přečteno beze rozdílu.</translation>
    </message>
    <message>
        <source>The backup %1 was written, but the module did not send it back, so the write is not checked. Compare the backup with the module to check it.</source>
        <translation>Záloha %1 byla zapsána, ale modul ji neposlal zpět, takže zápis není ověřen. Ověřte jej porovnáním zálohy s modulem.</translation>
    </message>
    <message numerus="yes">
        <source>The backup %1 was written, but the module holds a different image (%n byte(s) differ). Write it again, or check the module.</source>
        <translation>
            <numerusform>Záloha %1 byla zapsána, ale modul obsahuje jiný obraz (liší se %n bajt). Zapište ji znovu nebo zkontrolujte modul.</numerusform>
            <numerusform>Záloha %1 byla zapsána, ale modul obsahuje jiný obraz (liší se %n bajty). Zapište ji znovu nebo zkontrolujte modul.</numerusform>
            <numerusform>Záloha %1 byla zapsána, ale modul obsahuje jiný obraz (liší se %n bajtů). Zapište ji znovu nebo zkontrolujte modul.</numerusform>
        </translation>
    </message>
    <message>
        <source>Writing the backup %1 stopped part-way: the module may hold a partial image. Restore again before using the module.</source>
        <translation>Zápis zálohy %1 se zastavil v půli: modul může obsahovat jen část obrazu. Před použitím modulu zálohu obnovte znovu.</translation>
    </message>
    <message>
        <source>The backup %1 was not written: the module still holds its present configuration.</source>
        <translation>Záloha %1 nebyla zapsána: modul stále obsahuje svou současnou konfiguraci.</translation>
    </message>
    <message>
        <source>Wait until the module has answered, then close.</source>
        <translation>Počkejte, až modul odpoví, a pak okno zavřete.</translation>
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
    <message>
        <source>&amp;View</source>
        <translation>&amp;Zobrazit</translation>
    </message>
    <message>
        <source>&amp;Traffic log</source>
        <translation>&amp;Záznam komunikace</translation>
    </message>
    <message>
        <source>&amp;Direct connection (eg. serial port)</source>
        <translation>Pří&amp;mé spojení (např. sériový port)</translation>
    </message>
    <message>
        <source>&amp;GPRS (choose the node below)</source>
        <translation>&amp;GPRS (zvolte uzel níže)</translation>
    </message>
    <message>
        <source>Si&amp;mulation</source>
        <translation>&amp;Simulace</translation>
    </message>
    <message>
        <source>&amp;Project</source>
        <translation>&amp;Projekt</translation>
    </message>
    <message>
        <source>&amp;Emulation</source>
        <translation>&amp;Emulace</translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation>Nas&amp;tavení</translation>
    </message>
    <message>
        <source>&amp;About Telvor</source>
        <translation>&amp;O programu Telvor</translation>
    </message>
    <message>
        <source>About &amp;Qt</source>
        <translation>O &amp;Qt</translation>
    </message>
    <message>
        <source>&amp;Preferences</source>
        <translation>&amp;Předvolby</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>S&amp;oubor</translation>
    </message>
    <message>
        <source>Open &amp;inventory…</source>
        <translation>Otevřít &amp;inventář…</translation>
    </message>
    <message>
        <source>Open inventory</source>
        <translation>Otevřít inventář</translation>
    </message>
    <message>
        <source>Inventories (*.toml);;All files (*)</source>
        <translation>Inventáře (*.toml);;Všechny soubory (*)</translation>
    </message>
    <message>
        <source>The inventory cannot be opened.</source>
        <translation>Inventář nelze otevřít.</translation>
    </message>
</context>
<context>
    <name>frmNewSMS</name>
    <message>
        <source>New SMS Message</source>
        <translation>Nová zpráva SMS</translation>
    </message>
    <message>
        <source>Phone Number:</source>
        <translation>Telefonní číslo:</translation>
    </message>
    <message>
        <source>Text:</source>
        <translation>Text:</translation>
    </message>
    <message>
        <source>Adds &quot;#&quot; to the text</source>
        <translation>Připojí k textu „#“</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Zrušit</translation>
    </message>
    <message>
        <source>The sender &quot;%1&quot; does not fit in an SMS: a phone number has at most 20 digits and a name at most 11 characters. Shorten it.</source>
        <translation>Odesílatel &quot;%1&quot; se do SMS nevejde: telefonní číslo má nejvýše 20 číslic a jméno nejvýše 11 znaků. Zkraťte jej.</translation>
    </message>
    <message>
        <source>GSM 7-bit</source>
        <translation>GSM 7bitová abeceda</translation>
    </message>
    <message>
        <source>UCS2: characters outside the GSM alphabet</source>
        <translation>UCS2: znaky mimo abecedu GSM</translation>
    </message>
    <message>
        <source>%1 characters (%2): more than one SMS holds (%3)</source>
        <translation>%1 znaků (%2): víc, než pojme jedna SMS (%3)</translation>
    </message>
    <message>
        <source>%1 of %2 characters (%3)</source>
        <translation>%1 z %2 znaků (%3)</translation>
    </message>
    <message>
        <source>Characters outside the GSM alphabet</source>
        <translation>Znaky mimo abecedu GSM</translation>
    </message>
    <message>
        <source>The text holds characters the GSM alphabet lacks: %1.

Send it in UCS2? One SMS then holds 70 characters instead of 160. Choose No to change the text.</source>
        <translation>Text obsahuje znaky, které abeceda GSM nemá: %1.

Odeslat jej v kódování UCS2? Jedna SMS pak pojme 70 znaků místo 160. Volbou Ne se vrátíte k úpravě textu.</translation>
    </message>
    <message>
        <source>The text has %1 characters, but one SMS holds %2 (%3). The module reads single messages only: shorten the text.</source>
        <translation>Text má %1 znaků, ale jedna SMS pojme %2 (%3). Modul čte jen jednotlivé zprávy: zkraťte text.</translation>
    </message>
    <message>
        <source>UCS2</source>
        <translation>UCS2</translation>
    </message>
</context>
<context>
    <name>frmProject</name>
    <message>
        <source>Project</source>
        <translation>Projekt</translation>
    </message>
    <message>
        <source>Project, </source>
        <translation>Projekt, </translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Spojení</translation>
    </message>
    <message>
        <source>EEPROM</source>
        <translation>EEPROM</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Obecné</translation>
    </message>
    <message>
        <source>SIM card and module</source>
        <translation>SIM karta a modul</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Heslo</translation>
    </message>
    <message>
        <source>PIN</source>
        <translation>PIN</translation>
    </message>
    <message>
        <source>SMS Center</source>
        <translation>SMS centrum</translation>
    </message>
    <message>
        <source>GSM Provider</source>
        <translation>GSM operátor</translation>
    </message>
    <message>
        <source>Messages</source>
        <translation>Zprávy</translation>
    </message>
    <message>
        <source>Send low battery</source>
        <translation>Hlásit slabou baterii</translation>
    </message>
    <message>
        <source>Send power failure</source>
        <translation>Hlásit výpadek napájení</translation>
    </message>
    <message>
        <source>Command acknowledge</source>
        <translation>Potvrzovat příkazy</translation>
    </message>
    <message>
        <source>Alarm phone numbers</source>
        <translation>Telefonní čísla pro alarmy</translation>
    </message>
    <message>
        <source>Prefixes</source>
        <translation>Předpony</translation>
    </message>
    <message>
        <source>Voice alarm call</source>
        <translation>Hlasové volání při alarmu</translation>
    </message>
    <message>
        <source>Exclusive access</source>
        <translation>Výhradní přístup</translation>
    </message>
    <message>
        <source>Digital Inputs</source>
        <translation>Digitální vstupy</translation>
    </message>
    <message>
        <source>not acive</source>
        <translation>neaktivní</translation>
    </message>
    <message>
        <source>active</source>
        <translation>aktivní</translation>
    </message>
    <message>
        <source>Alarm recipients</source>
        <translation>Příjemci alarmů</translation>
    </message>
    <message>
        <source>Input time response</source>
        <translation>Doba odezvy vstupu</translation>
    </message>
    <message>
        <source>Lock Time-out</source>
        <translation>Doba blokování</translation>
    </message>
    <message>
        <source>Counter</source>
        <translation>Čítač</translation>
    </message>
    <message>
        <source>Digital Outputs</source>
        <translation>Digitální výstupy</translation>
    </message>
    <message>
        <source>switch off</source>
        <translation>vypnout</translation>
    </message>
    <message>
        <source>switch on</source>
        <translation>zapnout</translation>
    </message>
    <message>
        <source>Analog Inputs</source>
        <translation>Analogové vstupy</translation>
    </message>
    <message>
        <source>General Settings</source>
        <translation>Obecná nastavení</translation>
    </message>
    <message>
        <source>Alarm Recipients</source>
        <translation>Příjemci alarmů</translation>
    </message>
    <message>
        <source>Alarm AI</source>
        <translation>Alarmy AI</translation>
    </message>
    <message>
        <source>low alarm value</source>
        <translation>dolní mez alarmu</translation>
    </message>
    <message>
        <source>high alarm value</source>
        <translation>horní mez alarmu</translation>
    </message>
    <message>
        <source>AI 0</source>
        <translation>AI 0</translation>
    </message>
    <message>
        <source>AI 1</source>
        <translation>AI 1</translation>
    </message>
    <message>
        <source>AI 2</source>
        <translation>AI 2</translation>
    </message>
    <message>
        <source>AI 3</source>
        <translation>AI 3</translation>
    </message>
    <message>
        <source>Shared range</source>
        <translation>Společný rozsah</translation>
    </message>
    <message>
        <source>Analog output</source>
        <translation>Analogový výstup</translation>
    </message>
    <message>
        <source>PLC settings</source>
        <translation>Nastavení PLC</translation>
    </message>
    <message>
        <source>Write to PLC</source>
        <translation>Zápis do PLC</translation>
    </message>
    <message>
        <source>Max. length of SMS</source>
        <translation>Max. délka SMS</translation>
    </message>
    <message>
        <source>N file number</source>
        <translation>Číslo souboru N</translation>
    </message>
    <message>
        <source>N data field</source>
        <translation>Datové pole N</translation>
    </message>
    <message>
        <source>write sender ID into PLC</source>
        <translation>zapisovat číslo odesílatele do PLC</translation>
    </message>
    <message>
        <source>Read from PLC</source>
        <translation>Čtení z PLC</translation>
    </message>
    <message>
        <source>Debug mode</source>
        <translation>Ladicí režim</translation>
    </message>
    <message>
        <source>Master number</source>
        <translation>Hlavní číslo</translation>
    </message>
    <message>
        <source>DF1 addresses</source>
        <translation>Adresy DF1</translation>
    </message>
    <message>
        <source>PLC</source>
        <translation>PLC</translation>
    </message>
    <message>
        <source>Module</source>
        <translation>Modul</translation>
    </message>
    <message>
        <source>Allowed phone numbers</source>
        <translation>Povolená telefonní čísla</translation>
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
        <source>Remove all</source>
        <translation>Odebrat vše</translation>
    </message>
    <message>
        <source>Water Counter Settings</source>
        <translation>Nastavení vodoměrů</translation>
    </message>
    <message>
        <source>Counter Settings</source>
        <translation>Nastavení čítačů</translation>
    </message>
    <message>
        <source>RDS Address:</source>
        <translation>Adresa RDS:</translation>
    </message>
    <message>
        <source>Time Window [ms]:</source>
        <translation>Časové okno [ms]:</translation>
    </message>
    <message>
        <source>Second water counter</source>
        <translation>Druhý vodoměr</translation>
    </message>
    <message>
        <source>Pulse Meter</source>
        <translation>Pulzní měřič</translation>
    </message>
    <message>
        <source>Output frequency pulse width [ms]</source>
        <translation>Šířka pulzu výstupní frekvence [ms]</translation>
    </message>
    <message>
        <source>Pulse length multiplier</source>
        <translation>Násobitel délky pulzu</translation>
    </message>
    <message>
        <source>GPRS Settings</source>
        <translation>Nastavení GPRS</translation>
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
        <source>IP Mask</source>
        <translation>IP maska</translation>
    </message>
    <message>
        <source>APN Name</source>
        <translation>Název APN</translation>
    </message>
    <message>
        <source>TCP Port</source>
        <translation>TCP port</translation>
    </message>
    <message>
        <source>sec</source>
        <translation>s</translation>
    </message>
    <message>
        <source>min</source>
        <translation>min</translation>
    </message>
    <message>
        <source>hours</source>
        <translation>hod</translation>
    </message>
    <message>
        <source>1st</source>
        <translation>1.</translation>
    </message>
    <message>
        <source>2nd</source>
        <translation>2.</translation>
    </message>
    <message>
        <source>3rd</source>
        <translation>3.</translation>
    </message>
    <message>
        <source>4th</source>
        <translation>4.</translation>
    </message>
    <message>
        <source>5th</source>
        <translation>5.</translation>
    </message>
    <message>
        <source>Communication in progress, please wait.</source>
        <translation>Probíhá komunikace, čekejte prosím.</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Načíst</translation>
    </message>
    <message>
        <source>%1 recipient</source>
        <translation>%1 příjemce</translation>
    </message>
    <message>
        <source>AI </source>
        <translation>AI </translation>
    </message>
    <message>
        <source>Error searching in the edf file, unknown value &apos;%1&apos;.</source>
        <translation>Chyba při hledání v souboru edf, neznámá hodnota &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Error in the tdf file, incorrect TAB_BAR value</source>
        <translation>Chyba v souboru tdf, nesprávná hodnota TAB_BAR</translation>
    </message>
    <message>
        <source>Internal error, cannot find the eeprom definition file &apos;%1&apos;</source>
        <translation>Vnitřní chyba, nelze najít definiční soubor EEPROM &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Model: </source>
        <translation>Model: </translation>
    </message>
    <message>
        <source>Firmware version: </source>
        <translation>Verze firmwaru: </translation>
    </message>
    <message>
        <source>EEPROM version: </source>
        <translation>Verze EEPROM: </translation>
    </message>
    <message>
        <source>Minimum active time needed to trigger alarm message.</source>
        <translation>Nejkratší doba aktivity vstupu, po které se odešle alarmová zpráva.</translation>
    </message>
    <message>
        <source>During this time (after the first alarm event) are additional alarms ignored.</source>
        <translation>Po tuto dobu (od prvního alarmu) jsou další alarmy přehlíženy.</translation>
    </message>
    <message>
        <source>Enter the PIN number of the SIM card.</source>
        <translation>Zadejte PIN SIM karty.</translation>
    </message>
    <message>
        <source>Enter password, 3-7 characters long.</source>
        <translation>Zadejte heslo dlouhé 3 až 7 znaků.</translation>
    </message>
    <message>
        <source>Enter the number of the message center. If nothing is entered, default SMS center will be used.</source>
        <translation>Zadejte číslo střediska zpráv. Když nic nezadáte, použije se výchozí SMS centrum.</translation>
    </message>
    <message>
        <source>Enter the number of the provider&apos;s information service to forward the message to the first receipient.</source>
        <translation>Zadejte číslo informační služby operátora, přes kterou se zpráva předá prvnímu příjemci.</translation>
    </message>
    <message>
        <source>Select to enable low battery alarm.</source>
        <translation>Zaškrtněte pro alarm při slabé baterii.</translation>
    </message>
    <message>
        <source>Select to enable main power failure alarm.</source>
        <translation>Zaškrtněte pro alarm při výpadku napájení.</translation>
    </message>
    <message>
        <source>Select to enable acknowledge of commands.</source>
        <translation>Zaškrtněte pro potvrzování příkazů.</translation>
    </message>
    <message>
        <source>Enter the administrator password.</source>
        <translation>Zadejte heslo správce.</translation>
    </message>
    <message>
        <source>Enter the user password.</source>
        <translation>Zadejte heslo uživatele.</translation>
    </message>
    <message>
        <source>Enter the TCP port to be used for communication.</source>
        <translation>Zadejte TCP port pro komunikaci.</translation>
    </message>
    <message>
        <source>Enter the IP mask to filter incoming TCP requests.</source>
        <translation>Zadejte IP masku pro filtrování příchozích TCP požadavků.</translation>
    </message>
    <message>
        <source>Enter the Access Point Name.</source>
        <translation>Zadejte název přístupového bodu (APN).</translation>
    </message>
    <message>
        <source>Enter the phone number of the %1 receipient in the international format (+xxx).</source>
        <translation>Zadejte telefonní číslo %1 příjemce v mezinárodním tvaru (+xxx).</translation>
    </message>
    <message>
        <source>Select the exclusive user for additional security.</source>
        <translation>Vyberte výhradního uživatele pro vyšší bezpečnost.</translation>
    </message>
    <message>
        <source>Prefix will be added at the beginning of the alarm message.</source>
        <translation>Předpona se přidá na začátek alarmové zprávy.</translation>
    </message>
    <message>
        <source>Selected user will be informed of the alarm message by voice call.</source>
        <translation>Vybraný uživatel bude o alarmu informován hlasovým voláním.</translation>
    </message>
    <message>
        <source>The range shared by all analog inputs.</source>
        <translation>Rozsah společný všem analogovým vstupům.</translation>
    </message>
    <message>
        <source>Leave empty when the analog output is not used.</source>
        <translation>Nechte prázdné, když se analogový výstup nepoužívá.</translation>
    </message>
    <message>
        <source>name</source>
        <translation>název</translation>
    </message>
    <message>
        <source>alarm</source>
        <translation>alarm</translation>
    </message>
    <message>
        <source>used</source>
        <translation>použit</translation>
    </message>
    <message>
        <source>range</source>
        <translation>rozsah</translation>
    </message>
    <message>
        <source>format</source>
        <translation>formát</translation>
    </message>
    <message>
        <source>units</source>
        <translation>jednotky</translation>
    </message>
    <message>
        <source>Uof</source>
        <translation>Uof</translation>
    </message>
    <message>
        <source>kor</source>
        <translation>kor</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Hodnota</translation>
    </message>
    <message>
        <source>Counter Delay [ms]</source>
        <translation>Zpoždění čítače [ms]</translation>
    </message>
    <message>
        <source>range of all inputs</source>
        <translation>rozsah všech vstupů</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Velikost</translation>
    </message>
    <message>
        <source>Second counter</source>
        <translation>Druhý čítač</translation>
    </message>
    <message>
        <source>Error, unknown unit &apos;%1&apos;.</source>
        <translation>Chyba, neznámá jednotka &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Cannot write the configuration text &apos;%1&apos;. Check that the working folder is writable and not full.</source>
        <translation>Nelze zapsat konfigurační text &apos;%1&apos;. Zkontrolujte, že do pracovní složky lze zapisovat a že disk není plný.</translation>
    </message>
    <message>
        <source>Data format doesn&apos;t match with the version of the EEPROM supported by the module.
This could happen when old configuration is stored in the new module. After the upload it will be OK.</source>
        <translation>Formát dat neodpovídá verzi EEPROM, kterou modul podporuje.
To se stává, když se do nového modulu ukládá stará konfigurace. Po nahrání do modulu bude vše v pořádku.</translation>
    </message>
    <message>
        <source>Ostrel is still converting; try again when it has finished.</source>
        <translation>Ostrel ještě převádí; zkuste to znovu, až skončí.</translation>
    </message>
    <message>
        <source>Creating the EEPROM image...</source>
        <translation>Vytváří se obraz EEPROM...</translation>
    </message>
    <message>
        <source>Reading the EEPROM image...</source>
        <translation>Čte se obraz EEPROM...</translation>
    </message>
    <message>
        <source>Internal error starting Ostrel, please reinstall Telvor.</source>
        <translation>Vnitřní chyba při spouštění Ostrelu, přeinstalujte prosím Telvor.</translation>
    </message>
    <message>
        <source>Saved to %1</source>
        <translation>Uloženo do %1</translation>
    </message>
    <message>
        <source>Unexpected error: non-correct widget is not QLineEdit, please contact the author.</source>
        <translation>Neočekávaná chyba: chybný prvek není QLineEdit, kontaktujte prosím autora.</translation>
    </message>
    <message>
        <source>Error creating EEPROM data, non-correct values are displayed in red colour.
%1</source>
        <translation>Chyba při vytváření dat EEPROM, nesprávné hodnoty jsou zobrazeny červeně.
%1</translation>
    </message>
    <message>
        <source>Unexpected error: %1
Please contact the author.</source>
        <translation>Neočekávaná chyba: %1
Kontaktujte prosím autora.</translation>
    </message>
    <message>
        <source>Unexpected error: widget is not cmbGain nor cmbAIFormat, please contact the author.</source>
        <translation>Neočekávaná chyba: prvek není cmbGain ani cmbAIFormat, kontaktujte prosím autora.</translation>
    </message>
    <message>
        <source>Cannot save the EEPROM image to &apos;%1&apos;; the file is unchanged. Choose another file or folder.</source>
        <translation>Obraz EEPROM nelze uložit do &apos;%1&apos;; soubor zůstal beze změny. Zvolte jiný soubor nebo složku.</translation>
    </message>
    <message>
        <source>Ostrel cannot read the EEPROM image &apos;%1&apos;; the fields are unchanged. Choose an image saved by Telvor or read from a module.</source>
        <translation>Ostrel nedokáže přečíst obraz EEPROM &apos;%1&apos;; pole zůstala beze změny. Zvolte obraz uložený Telvorem nebo načtený z modulu.</translation>
    </message>
    <message>
        <source>Choose a file to save</source>
        <translation>Zvolte soubor pro uložení</translation>
    </message>
    <message>
        <source>EEPROM files (*.qim)</source>
        <translation>Soubory EEPROM (*.qim)</translation>
    </message>
    <message>
        <source>Connection finished.</source>
        <translation>Spojení ukončeno.</translation>
    </message>
    <message>
        <source>Writing is disabled: the module&apos;s EEPROM version is unknown.</source>
        <translation>Zápis je zakázán: verze EEPROM modulu je neznámá.</translation>
    </message>
    <message>
        <source>The module reports the EEPROM version &quot;%1&quot;, which is not a version Telvor knows. Writing to this module is disabled; reading and testing stay available.</source>
        <translation>Modul hlásí verzi EEPROM „%1“, kterou Telvor nezná. Zápis do tohoto modulu je zakázán; čtení a test zůstávají dostupné.</translation>
    </message>
    <message>
        <source>Password needed</source>
        <translation>Je třeba heslo</translation>
    </message>
    <message>
        <source>Please select the password (3 characters at least).</source>
        <translation>Zvolte prosím heslo (alespoň 3 znaky).</translation>
    </message>
    <message>
        <source>Cannot read the encoded configuration %1: %2</source>
        <translation>Nelze přečíst zakódovanou konfiguraci %1: %2</translation>
    </message>
    <message>
        <source>The configuration was written, but it could not be verified.</source>
        <translation>Konfigurace byla zapsána, ale nebylo možné ji ověřit.</translation>
    </message>
    <message>
        <source>The configuration was written, but it could not be verified: the module did not send it back. Read the module to check what it holds.</source>
        <translation>Konfigurace byla zapsána, ale nebylo možné ji ověřit: modul ji neposlal zpět. Přečtěte modul a zkontrolujte, co obsahuje.</translation>
    </message>
    <message>
        <source>The configuration was written and verified.</source>
        <translation>Konfigurace byla zapsána a ověřena.</translation>
    </message>
    <message>
        <source>The configuration was written, but the module holds a different one.</source>
        <translation>Konfigurace byla zapsána, ale modul obsahuje jinou.</translation>
    </message>
    <message numerus="yes">
        <source>The module&apos;s configuration differs from the one written: %n byte(s) differ, the first at offset %1.</source>
        <translation>
            <numerusform>Konfigurace modulu se liší od zapsané: liší se %n bajt, první na pozici %1.</numerusform>
            <numerusform>Konfigurace modulu se liší od zapsané: liší se %n bajty, první na pozici %1.</numerusform>
            <numerusform>Konfigurace modulu se liší od zapsané: liší se %n bajtů, první na pozici %1.</numerusform>
        </translation>
    </message>
    <message>
        <source>Ostrel cannot decode the module&apos;s copy, so the settings concerned cannot be named.</source>
        <translation>Ostrel nedokáže dekódovat kopii z modulu, takže dotčená nastavení nelze vyjmenovat.</translation>
    </message>
    <message>
        <source>Settings whose values differ: %1.</source>
        <translation>Nastavení s odlišnými hodnotami: %1.</translation>
    </message>
    <message>
        <source>The module&apos;s current configuration could not be kept as a backup: %1.
Write the new configuration anyway? The module&apos;s previous configuration is then lost.</source>
        <translation>Současnou konfiguraci modulu nebylo možné uložit jako zálohu: %1.
Přesto zapsat novou konfiguraci? Předchozí konfigurace modulu se tím ztratí.</translation>
    </message>
    <message>
        <source>Backup of the previous configuration: %1</source>
        <translation>Záloha předchozí konfigurace: %1</translation>
    </message>
    <message>
        <source>No backup of the module&apos;s previous configuration was kept.</source>
        <translation>Záloha předchozí konfigurace modulu nebyla uložena.</translation>
    </message>
    <message>
        <source>The module&apos;s previous configuration is kept in %1; write it back to restore the module.</source>
        <translation>Předchozí konfigurace modulu je uložena v %1; jejím zapsáním modul obnovíte.</translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation>Kalibrace</translation>
    </message>
    <message>
        <source>Please connect input 0 to GND and press OK.</source>
        <translation>Připojte prosím vstup 0 na GND a stiskněte OK.</translation>
    </message>
    <message>
        <source>Calibration failed.</source>
        <translation>Kalibrace selhala.</translation>
    </message>
    <message>
        <source>Please connect all analog inputs to 8V power source and press OK.</source>
        <translation>Připojte prosím všechny analogové vstupy ke zdroji 8 V a stiskněte OK.</translation>
    </message>
    <message>
        <source>Calibration successful.</source>
        <translation>Kalibrace proběhla úspěšně.</translation>
    </message>
    <message>
        <source>No module is connected. Open the editor from the main window with a connection.</source>
        <translation>Není připojen žádný modul. Otevřete editor z hlavního okna s připojením.</translation>
    </message>
    <message>
        <source>Another operation on the module is still running. Wait for it to finish.</source>
        <translation>S modulem stále probíhá jiná operace. Počkejte na její dokončení.</translation>
    </message>
    <message>
        <source>Ostrel is still converting the configuration. Wait for it to finish, then try again.</source>
        <translation>Ostrel stále převádí konfiguraci. Počkejte na dokončení a zkuste to znovu.</translation>
    </message>
    <message>
        <source>Timeout error.</source>
        <translation>Chyba: vypršel časový limit.</translation>
    </message>
    <message>
        <source>Choose a file to open</source>
        <translation>Zvolte soubor k otevření</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Verze %1</translation>
    </message>
    <message>
        <source>Edit %1</source>
        <translation>Úprava %1</translation>
    </message>
    <message>
        <source>Read %1</source>
        <translation>Načtení %1</translation>
    </message>
    <message>
        <source>Unsaved changes</source>
        <translation>Neuložené změny</translation>
    </message>
    <message>
        <source>The form holds changes that were not written into the module. Save them to a file before the editor closes?</source>
        <translation>Formulář obsahuje změny, které nebyly zapsány do modulu. Uložit je do souboru, než se editor zavře?</translation>
    </message>
    <message>
        <source>The form holds a configuration of EEPROM version %1, but the module uses version %2. Read the module, or load a configuration of version %2, before writing.</source>
        <translation>Formulář obsahuje konfiguraci verze EEPROM %1, ale modul používá verzi %2. Před zápisem načtěte modul nebo otevřete konfiguraci verze %2.</translation>
    </message>
    <message>
        <source>Read the module</source>
        <translation>Načtení modulu</translation>
    </message>
    <message>
        <source>Module operation running</source>
        <translation type="vanished">Probíhá operace s modulem</translation>
    </message>
    <message>
        <source>The module is still being read or written. The editor closes when that has finished and shows its result.</source>
        <translation type="vanished">Modul se stále čte nebo zapisuje. Editor se zavře, až operace skončí, a ukáže její výsledek.</translation>
    </message>
    <message>
        <source>Ostrel cannot give the defaults of EEPROM version %1; the form is unchanged. Reinstall Telvor.</source>
        <translation>Ostrel nemůže poskytnout výchozí hodnoty verze EEPROM %1; formulář se nezměnil. Přeinstalujte Telvor.</translation>
    </message>
    <message>
        <source>New configuration %1</source>
        <translation>Nová konfigurace %1</translation>
    </message>
    <message>
        <source>Convert to %1</source>
        <translation>Převod na %1</translation>
    </message>
    <message>
        <source>Another EEPROM version</source>
        <translation>Jiná verze EEPROM</translation>
    </message>
    <message>
        <source>The form holds a configuration of EEPROM version %1, but the module uses version %2. Convert the form to version %2 first? Nothing is written now; check the converted form, then write again.</source>
        <translation>Formulář obsahuje konfiguraci verze EEPROM %1, ale modul používá verzi %2. Převést nejprve formulář na verzi %2? Nyní se nic nezapíše; zkontrolujte převedený formulář a pak zapište znovu.</translation>
    </message>
    <message>
        <source>The form holds changes since the last read, load or save. Save them before the editor closes?</source>
        <translation>Formulář obsahuje změny od posledního načtení nebo uložení. Uložit je, než se editor zavře?</translation>
    </message>
    <message>
        <source>The form holds changes since the last read, load or save, and the read replaces them. Save them first?</source>
        <translation>Formulář obsahuje změny od posledního načtení nebo uložení a čtení je nahradí. Uložit je nejprve?</translation>
    </message>
    <message>
        <source>Reading the module was cancelled; the form is unchanged.</source>
        <translation>Čtení modulu bylo zrušeno; formulář se nezměnil.</translation>
    </message>
    <message>
        <source>Writing the module was cancelled; the module was not changed.</source>
        <translation>Zápis do modulu byl zrušen; modul se nezměnil.</translation>
    </message>
    <message>
        <source>The configuration was written, but its check was cancelled. Read the module to check what it holds.</source>
        <translation>Konfigurace byla zapsána, ale její kontrola byla zrušena. Načtěte modul a zkontrolujte, co obsahuje.</translation>
    </message>
    <message>
        <source>Writing the module was cancelled; the module may hold a partial image.</source>
        <translation>Zápis do modulu byl zrušen; modul může obsahovat jen část obrazu.</translation>
    </message>
    <message>
        <source>On a serial line the module waits for the rest of the image until its own time-out; give it a moment before the next operation.</source>
        <translation>Na sériové lince modul čeká na zbytek obrazu až do vlastního vypršení času; před další operací chvíli počkejte.</translation>
    </message>
    <message>
        <source>Write a configuration again before using the module.</source>
        <translation>Před použitím modulu do něj znovu zapište konfiguraci.</translation>
    </message>
    <message>
        <source>Writing cancelled</source>
        <translation>Zápis zrušen</translation>
    </message>
    <message>
        <source>The module&apos;s previous configuration is kept in %1. Write it back into the module now?</source>
        <translation>Předchozí konfigurace modulu je uložena v %1. Zapsat ji nyní zpět do modulu?</translation>
    </message>
    <message>
        <source>Writing the module</source>
        <translation>Zápis do modulu</translation>
    </message>
    <message>
        <source>%1%2 - %3</source>
        <translation>%1%2 - %3</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(žádné)</translation>
    </message>
    <message>
        <source>The file %1 no longer exists; it is taken off the recent files. Use File &gt; Read to choose another.</source>
        <translation>Soubor %1 již neexistuje; byl odebrán z posledních souborů. Jiný zvolte přes Soubor &gt; Načíst.</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>It is the field &quot;%1&quot; on the %2 tab.</source>
        <translation>Jde o pole „%1“ na kartě %2.</translation>
    </message>
    <message>
        <source>Write the backup back</source>
        <translation>Zapsat zálohu zpět</translation>
    </message>
    <message>
        <source>Write the module&apos;s previous configuration back into it now?</source>
        <translation>Zapsat nyní předchozí konfiguraci modulu zpět do něj?</translation>
    </message>
    <message>
        <source>Nothing was written: the module still holds its previous configuration.</source>
        <translation>Nic nebylo zapsáno: modul stále obsahuje svou předchozí konfiguraci.</translation>
    </message>
    <message>
        <source>The editor closes when the module operation has ended and its result is shown.</source>
        <translation>Editor se zavře, až operace s modulem skončí a ukáže se její výsledek.</translation>
    </message>
    <message>
        <source>&amp;Test</source>
        <translation>&amp;Test</translation>
    </message>
    <message>
        <source>&amp;read EEPROM</source>
        <translation>číst &amp;EEPROM</translation>
    </message>
    <message>
        <source>&amp;write EEPROM</source>
        <translation>&amp;zapsat EEPROM</translation>
    </message>
    <message>
        <source>&amp;Calibrate AI</source>
        <translation>&amp;Kalibrovat AI</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Soubor</translation>
    </message>
    <message>
        <source>&amp;Read</source>
        <translation>&amp;Načíst</translation>
    </message>
    <message>
        <source>Save &amp;as</source>
        <translation>Uložit j&amp;ako</translation>
    </message>
    <message>
        <source>&amp;Compare…</source>
        <translation>P&amp;orovnat…</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Konec</translation>
    </message>
    <message>
        <source>&amp;New…</source>
        <translation>No&amp;vá…</translation>
    </message>
    <message>
        <source>Con&amp;vert to version…</source>
        <translation>&amp;Převést na verzi…</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>Ú&amp;pravy</translation>
    </message>
    <message>
        <source>&amp;Search</source>
        <translation>&amp;Hledat</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Uložit</translation>
    </message>
    <message>
        <source>Recent &amp;files</source>
        <translation>Poslední &amp;soubory</translation>
    </message>
    <message>
        <source>Show the module password</source>
        <translation>Zobrazit heslo modulu</translation>
    </message>
    <message>
        <source>Show the PIN</source>
        <translation>Zobrazit PIN</translation>
    </message>
    <message>
        <source>Show the administrator password</source>
        <translation>Zobrazit heslo správce</translation>
    </message>
    <message>
        <source>Show the user password</source>
        <translation>Zobrazit heslo uživatele</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Zobrazit</translation>
    </message>
    <message>
        <source>Module status</source>
        <translation>Stav modulu</translation>
    </message>
    <message>
        <source>Phone number to add</source>
        <translation>Telefonní číslo k přidání</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>The module cannot store these values; correct the fields shown in red:
%1</source>
        <translation>Modul tyto hodnoty nemůže uložit; opravte pole označená červeně:
%1</translation>
    </message>
    <message>
        <source>&amp;History…</source>
        <translation>&amp;Historie…</translation>
    </message>
    <message>
        <source>Every backup of the connected module, what changed in each, compare and restore.</source>
        <translation>Všechny zálohy připojeného modulu, co se v které změnilo, porovnání a obnovení.</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Historie</translation>
    </message>
    <message>
        <source>The history lists the backups of the module the editor is connected to. Connect to the module from the main window first; the backups are kept in the folder &quot;backups&quot; of the working folder.</source>
        <translation>Historie uvádí zálohy modulu, ke kterému je editor připojen. Nejprve se k modulu připojte z hlavního okna; zálohy jsou uloženy ve složce &quot;backups&quot; pracovní složky.</translation>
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
    <message>
        <source>No serial port was found. Type the device&apos;s path, for example /dev/ttyUSB0.</source>
        <translation>Nebyl nalezen žádný sériový port. Zadejte cestu k zařízení, například /dev/ttyUSB0.</translation>
    </message>
    <message>
        <source>Choose a serial port or type the device&apos;s path.</source>
        <translation>Vyberte sériový port nebo zadejte cestu k zařízení.</translation>
    </message>
    <message>
        <source>Not among the serial ports found now; Telvor will still try to open it.</source>
        <translation>Není mezi nyní nalezenými sériovými porty; Telvor se jej přesto pokusí otevřít.</translation>
    </message>
    <message>
        <source>No description from the system.</source>
        <translation>Systém neposkytl žádný popis.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is neither an IP address nor a host name, so Telvor will not be able to connect to it. Remove the node and add it again with the right address.</source>
        <translation>&quot;%1&quot; není IP adresa ani název hostitele, Telvor se k němu nebude moci připojit. Odeberte uzel a přidejte jej znovu se správnou adresou.</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Přidat</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Odebrat</translation>
    </message>
    <message>
        <source>A&amp;pply</source>
        <translation>Po&amp;užít</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Zrušit</translation>
    </message>
    <message>
        <source>Serial device</source>
        <translation>Sériový port</translation>
    </message>
</context>
<context>
    <name>frmSimulation</name>
    <message>
        <source>Simulation</source>
        <translation>Simulace</translation>
    </message>
    <message>
        <source>Received Messages</source>
        <translation>Přijaté zprávy</translation>
    </message>
    <message>
        <source>SIM card</source>
        <translation>SIM karta</translation>
    </message>
    <message>
        <source>Communication</source>
        <translation>Komunikace</translation>
    </message>
    <message>
        <source>Answer as a standard GSM modem does, so that SMS software such as Gammu accepts the simulator. Leave it off for a Runo module.</source>
        <translation>Odpovídat jako běžný modem GSM, aby simulátor přijaly programy pro SMS, například Gammu. Pro modul Runo nechte vypnuté.</translation>
    </message>
    <message>
        <source>SMS message composition</source>
        <translation>Psaní zpráv SMS</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Phone Number</source>
        <translation>Telefonní číslo</translation>
    </message>
    <message>
        <source>Communication in progress.</source>
        <translation>Probíhá komunikace.</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Smazat</translation>
    </message>
    <message numerus="yes">
        <source>%n byte(s) outside the module&apos;s character set (CP437), shown as &lt;hex&gt;.</source>
        <translation>
            <numerusform>%n bajt mimo znakovou sadu modulu (CP437), zobrazen jako &lt;hex&gt;.</numerusform>
            <numerusform>%n bajty mimo znakovou sadu modulu (CP437), zobrazeny jako &lt;hex&gt;.</numerusform>
            <numerusform>%n bajtů mimo znakovou sadu modulu (CP437), zobrazeno jako &lt;hex&gt;.</numerusform>
        </translation>
    </message>
    <message>
        <source>Message of %1 characters refused (%2)</source>
        <translation>Zpráva o %1 znacích odmítnuta (%2)</translation>
    </message>
    <message>
        <source>Refused, to %1</source>
        <translation>Odmítnuto, pro %1</translation>
    </message>
    <message>
        <source>To %1</source>
        <translation>Pro %1</translation>
    </message>
    <message>
        <source>The SIM card is full (10 messages): nothing was put on it. The module frees a slot when it deletes a message it has read.</source>
        <translation>SIM karta je plná (10 zpráv): nic na ni nebylo uloženo. Modul uvolní místo, až smaže zprávu, kterou přečetl.</translation>
    </message>
    <message>
        <source>Message from %1 put on the SIM card in slot %2.</source>
        <translation>Zpráva od %1 uložena na SIM kartu na pozici %2.</translation>
    </message>
    <message>
        <source>There is no message to send yet. Compose one with &quot;New SMS&quot; first.</source>
        <translation>Zatím není co odeslat. Nejprve vytvořte zprávu tlačítkem „Nová SMS“.</translation>
    </message>
    <message>
        <source>Choose the message to put on the SIM card: click its row in &quot;SMS message composition&quot;, then press &quot;Send SMS&quot;.</source>
        <translation>Vyberte zprávu, kterou chcete uložit na SIM kartu: klepněte na její řádek v části „Psaní zpráv SMS“ a stiskněte „Odeslat SMS“.</translation>
    </message>
    <message>
        <source>S&amp;tandard modem replies</source>
        <translation>&amp;Standardní odpovědi modemu</translation>
    </message>
    <message>
        <source>&amp;New SMS</source>
        <translation>&amp;Nová SMS</translation>
    </message>
    <message>
        <source>&amp;Send SMS</source>
        <translation>&amp;Odeslat SMS</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Konec</translation>
    </message>
    <message>
        <source>SMS messages on the SIM card</source>
        <translation>Zprávy SMS na SIM kartě</translation>
    </message>
    <message>
        <source>Send SMS</source>
        <translation>Odeslat SMS</translation>
    </message>
</context>
<context>
    <name>frmTrafficLog</name>
    <message>
        <source>Traffic log</source>
        <translation>Záznam komunikace</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pozastavit</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Vymazat</translation>
    </message>
    <message>
        <source>Save...</source>
        <translation>Uložit...</translation>
    </message>
    <message>
        <source>Both directions</source>
        <translation>Oba směry</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>Odeslané</translation>
    </message>
    <message>
        <source>Received</source>
        <translation>Přijaté</translation>
    </message>
    <message>
        <source>All kinds</source>
        <translation>Všechny druhy</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Hledat</translation>
    </message>
    <message>
        <source>Save the traffic log</source>
        <translation>Uložit záznam komunikace</translation>
    </message>
    <message>
        <source>Traffic logs (*.trace);;All files (*)</source>
        <translation>Záznamy komunikace (*.trace);;Všechny soubory (*)</translation>
    </message>
    <message>
        <source>The traffic log could not be saved to %1. Choose another folder.</source>
        <translation>Záznam komunikace nelze uložit do %1. Vyberte jinou složku.</translation>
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
        <source>more than %1 salt bytes</source>
        <translation>více než %1 bajtů soli</translation>
    </message>
    <message>
        <source>access level 0x%1 is not a digit</source>
        <translation>úroveň přístupu 0x%1 není číslice</translation>
    </message>
    <message>
        <source>the reply %1 is not a login verdict</source>
        <translation>odpověď %1 není výsledek přihlášení</translation>
    </message>
    <message>
        <source>not a Runo module (protocol error at login: %1)</source>
        <translation>není to modul Runo (chyba protokolu při přihlášení: %1)</translation>
    </message>
    <message>
        <source>Runo protocol error: the module announces an image of %1 bytes; no EEPROM holds more than %2 bytes.</source>
        <translation>Chyba protokolu Runo: modul ohlašuje obraz o %1 bajtech; žádná EEPROM nepojme víc než %2 bajtů.</translation>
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
    <name>serialports</name>
    <message>
        <source>serial number %1</source>
        <translation>sériové číslo %1</translation>
    </message>
</context>
<context>
    <name>sessionrights</name>
    <message>
        <source>Rights: administrator</source>
        <translation>Práva: správce</translation>
    </message>
    <message>
        <source>Rights: user (read only)</source>
        <translation>Práva: uživatel (jen čtení)</translation>
    </message>
    <message>
        <source>Rights: level %1 (read only)</source>
        <translation>Práva: úroveň %1 (jen čtení)</translation>
    </message>
    <message>
        <source>%1 needs administrator rights; this session logged in with the user password. Connect again with the administrator password.</source>
        <translation>%1 vyžaduje práva správce; toto spojení je přihlášeno uživatelským heslem. Připojte se znovu s heslem správce.</translation>
    </message>
</context>
<context>
    <name>simulateThread</name>
    <message>
        <source>Communication in progress.</source>
        <translation>Probíhá komunikace.</translation>
    </message>
    <message>
        <source>Initializing modem</source>
        <translation>Inicializace modemu</translation>
    </message>
    <message>
        <source>PIN inserted, initializing modem</source>
        <translation>PIN zadán, inicializace modemu</translation>
    </message>
    <message>
        <source>Registration status request. Registrated in the network.</source>
        <translation>Dotaz na stav registrace. Přihlášen do sítě.</translation>
    </message>
    <message>
        <source>Message deleted.</source>
        <translation>Zpráva smazána.</translation>
    </message>
    <message>
        <source>Message received.</source>
        <translation>Zpráva přijata.</translation>
    </message>
    <message>
        <source>Message could not be decoded.</source>
        <translation>Zprávu nelze dekódovat.</translation>
    </message>
    <message>
        <source>The serial line failed: %1. Close the window and check the connection to the module.</source>
        <translation>Sériová linka selhala: %1. Zavřete okno a zkontrolujte připojení k modulu.</translation>
    </message>
    <message>
        <source>Message longer than 160 characters refused.</source>
        <translation>Zpráva delší než 160 znaků byla odmítnuta.</translation>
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
