<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>TBoxTexts</name>
    <message>
        <source>… und %1 weiterer Fehler</source>
        <translation>… and %1 more error</translation>
    </message>
    <message>
        <source>… und %1 weitere Fehler</source>
        <translation>… and %1 more errors</translation>
    </message>
    <message>
        <source>… und %1 weitere Warnung</source>
        <translation>… and %1 more warning</translation>
    </message>
    <message>
        <source>… und %1 weitere Warnungen</source>
        <translation>… and %1 more warnings</translation>
    </message>
    <message>
        <source>… und %1 weitere Meldung</source>
        <translation>… and %1 more message</translation>
    </message>
    <message>
        <source>… und %1 weitere Meldungen</source>
        <translation>… and %1 more messages</translation>
    </message>
    <message>
        <source>Fehler: %1</source>
        <translation>Error: %1</translation>
    </message>
    <message>
        <source>Warnung: %1</source>
        <translation>Warning: %1</translation>
    </message>
    <message>
        <source>Meldung: %1</source>
        <translation>Message: %1</translation>
    </message>
</context>
<context>
    <name>TCallPresenter</name>
    <message>
        <source>Telefon Info</source>
        <translation>Phone info</translation>
    </message>
    <message>
        <source>Es ist ein Fehler aufgetreten.</source>
        <translation>An error occurred.</translation>
    </message>
</context>
<context>
    <name>TCallerInfo</name>
    <message>
        <source>Zeit:        %1</source>
        <translation>Time:        %1</translation>
    </message>
    <message>
        <source>Rufnummer: Ohne Nummer</source>
        <translation>Number: No number</translation>
    </message>
    <message>
        <source>Rufnummer:   %1</source>
        <translation>Number:      %1</translation>
    </message>
    <message>
        <source>Anschluss:   %1</source>
        <translation>Line:        %1</translation>
    </message>
    <message>
        <source>Nebenstelle: %1</source>
        <translation>Extension:   %1</translation>
    </message>
    <message>
        <source>Ausgehender Anruf</source>
        <translation>Outgoing call</translation>
    </message>
    <message>
        <source>Eingehender Anruf</source>
        <translation>Incoming call</translation>
    </message>
    <message>
        <source>Verbunden</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>Verbindung getrennt</source>
        <translation>Disconnected</translation>
    </message>
    <message>
        <source>Dauer:       %1 STD/MIN/SEK</source>
        <extracomment>the duration as hours:minutes:seconds</extracomment>
        <translation>Duration:    %1 HRS/MIN/SEC</translation>
    </message>
    <message>
        <source>Verbindung getrennt: Dauer: %1</source>
        <translation>Disconnected. Duration: %1</translation>
    </message>
    <message>
        <source>Ohne Nummer: %1</source>
        <translation>No number: %1</translation>
    </message>
    <message>
        <source>OHNE NUMMER<byte value="xd"/>
%1<byte value="xd"/>
%2</source>
        <translation>NO NUMBER<byte value="xd"/>
%1<byte value="xd"/>
%2</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Tonwacht %1 Kabel/DSL - Alle Rechte bei den Tonwacht-Entwicklern.</source>
        <translation>Tonwacht %1 cable/DSL - All rights reserved by the Tonwacht developers.</translation>
    </message>
    <message>
        <source>Verpasste Anrufe</source>
        <translation>Missed calls</translation>
    </message>
    <message>
        <source>Zurückrufen: der Router wählt %1; heben Sie ab, sobald Ihr Telefon klingelt.</source>
        <translation>Call back: the router is dialing %1; pick up as soon as your phone rings.</translation>
    </message>
    <message>
        <source>Zurückrufen von %1 ist nicht möglich: %2</source>
        <translation>Cannot call back %1: %2</translation>
    </message>
    <message>
        <source>%1<byte value="xd"/>
<byte value="xd"/>
Version %2<byte value="xd"/>
Freie Software unter der MIT-Lizenz.</source>
        <extracomment>the first line, then the version of the build</extracomment>
        <translation>%1<byte value="xd"/>
<byte value="xd"/>
Version %2<byte value="xd"/>
Free software under the MIT license.</translation>
    </message>
</context>
<context>
    <name>TFormSettings</name>
    <message>
        <source>kein Port (1–65535)</source>
        <translation>not a port (1–65535)</translation>
    </message>
    <message>
        <source>keine Minutenzahl (0–%1)</source>
        <translation>not a number of minutes (0–%1)</translation>
    </message>
    <message>
        <source>Einstellung %1=%2 nicht übernommen: %3; es gilt %4</source>
        <extracomment>the key, the value as the file has it, why it was refused, the value that holds instead</extracomment>
        <translation>Setting %1=%2 not applied: %3; using %4</translation>
    </message>
    <message>
        <source>keine ganze Zahl</source>
        <translation>not a whole number</translation>
    </message>
</context>
<context>
    <name>TMaintenance</name>
    <message>
        <source>Anrufliste ist im Verzeichnis logs zu finden</source>
        <translation>The call list is in the logs folder</translation>
    </message>
    <message>
        <source>Anrufliste gespeichert: %1</source>
        <translation>Call list saved: %1</translation>
    </message>
    <message>
        <source>Anrufliste nicht gespeichert: %1</source>
        <translation>Call list not saved: %1</translation>
    </message>
    <message>
        <source>Konfiguration ist im Verzeichnis logs zu finden</source>
        <translation>The configuration is in the logs folder</translation>
    </message>
    <message>
        <source>Konfiguration gespeichert: %1</source>
        <translation>Configuration saved: %1</translation>
    </message>
    <message>
        <source>Konfiguration nicht gespeichert: %1</source>
        <translation>Configuration not saved: %1</translation>
    </message>
    <message>
        <source>Logdatei ist im Verzeichnis logs zu finden</source>
        <translation>The log file is in the logs folder</translation>
    </message>
    <message>
        <source>Logdatei gespeichert: %1</source>
        <translation>Log file saved: %1</translation>
    </message>
    <message>
        <source>Logdatei nicht gespeichert: %1</source>
        <translation>Log file not saved: %1</translation>
    </message>
    <message>
        <source>Es ist ein Fehler aufgetreten</source>
        <translation>An error occurred</translation>
    </message>
    <message>
        <source>Konfiguration speichern</source>
        <translation>Save configuration</translation>
    </message>
    <message>
        <source>Kennwort für die Sicherung der Konfiguration (ohne dieses Kennwort lässt sie sich nicht wiederherstellen):</source>
        <translation>Password for the configuration backup (without this password it cannot be restored):</translation>
    </message>
    <message>
        <source>Konfiguration nicht gespeichert: kein Kennwort für die Sicherung angegeben</source>
        <translation>Configuration not saved: no password given for the backup</translation>
    </message>
</context>
<context>
    <name>TMonitorLink</name>
    <message>
        <source>Die Verbindung konnte nicht hergestellt werden.<byte value="xd"/>
Bitte prüfen Sie, ob die FRITZ!Box<byte value="xd"/>
richtig mit dem Computer verbunden ist<byte value="xd"/>
und ob der Port 1012 auf der FRITZ!Box<byte value="xd"/>
freigeschaltet ist.<byte value="xd"/>
<byte value="xd"/>
Der Port wird freigeschaltet, indem Sie<byte value="xd"/>
an einem Telefon, das an der FRITZ!Box<byte value="xd"/>
angeschlossen ist, #96*5* wählen.</source>
        <translation>The connection could not be made.<byte value="xd"/>
Please check that the FRITZ!Box<byte value="xd"/>
is properly connected to the computer<byte value="xd"/>
and that port 1012 on the FRITZ!Box<byte value="xd"/>
is enabled.<byte value="xd"/>
<byte value="xd"/>
To enable the port, dial #96*5*<byte value="xd"/>
on a telephone that is connected<byte value="xd"/>
to the FRITZ!Box.</translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Anrufmonitor: neue Adresse %1</source>
        <translation>Call monitor: new address %1</translation>
    </message>
    <message>
        <source>Anrufmonitor: verbunden mit %1</source>
        <translation>Call monitor: connected to %1</translation>
    </message>
    <message>
        <source>Anrufmonitor: keine Verbindung zu %1</source>
        <translation>Call monitor: no connection to %1</translation>
    </message>
    <message>
        <source>%1 – verbunden mit %2</source>
        <translation>%1 – connected to %2</translation>
    </message>
    <message>
        <source>%1 – keine Verbindung zu %2</source>
        <translation>%1 – no connection to %2</translation>
    </message>
    <message>
        <source>Anrufmonitor: Verbindung getrennt</source>
        <translation>Call monitor: connection lost</translation>
    </message>
    <message>
        <source>Keine Verbindung zu %1. Tonwacht verbindet sich wieder, sobald die FRITZ!Box antwortet.</source>
        <translation>No connection to %1. Tonwacht reconnects as soon as the FRITZ!Box answers.</translation>
    </message>
    <message>
        <source>Anrufmonitor: Verbindung wiederhergestellt</source>
        <translation>Call monitor: connection restored</translation>
    </message>
    <message>
        <source>Verbunden mit %1.</source>
        <translation>Connected to %1.</translation>
    </message>
</context>
<context>
    <name>TQtWindow</name>
    <message>
        <source>&amp;Anruflisten abrufen</source>
        <translation>&amp;Fetch call lists</translation>
    </message>
    <message>
        <source>&amp;Konfiguration speichern</source>
        <translation>Save &amp;configuration</translation>
    </message>
    <message>
        <source>&amp;Logdatei</source>
        <translation>&amp;Log file</translation>
    </message>
    <message>
        <source>Anzeigen</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>Anrufliste</source>
        <translation>Call list</translation>
    </message>
    <message>
        <source>Telefonbücher aktualisieren</source>
        <translation>Update phone books</translation>
    </message>
    <message>
        <source>Einstellungen…</source>
        <translation>Settings…</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TRouterPanel</name>
    <message>
        <source>das Hilfsprogramm hat nach %1 s nicht geendet</source>
        <translation>the helper program did not end after %1 s</translation>
    </message>
    <message>
        <source>Externe IP: %1</source>
        <translation>External IP: %1</translation>
    </message>
    <message>
        <source>Die Datei %1 kann nicht geladen werden: %2</source>
        <translation>Cannot load the file %1: %2</translation>
    </message>
    <message>
        <source>jason_boxinfo.xml von %1</source>
        <extracomment>names the router&apos;s file in a message about its XML</extracomment>
        <translation>jason_boxinfo.xml from %1</translation>
    </message>
    <message>
        <source>Fritzbox Infos</source>
        <translation>FRITZ!Box info</translation>
    </message>
    <message>
        <source>WANAccessType: %1</source>
        <translation>WAN access type: %1</translation>
    </message>
    <message>
        <source>Status %1</source>
        <translation>exit status %1</translation>
    </message>
    <message>
        <source>das Hilfsprogramm startet nicht</source>
        <translation>the helper program does not start</translation>
    </message>
    <message>
        <source>Datenverbrauch nicht gelesen: %1</source>
        <translation>Data usage not read: %1</translation>
    </message>
</context>
<context>
    <name>TSettingsDialog</name>
    <message>
        <source>Den Anrufmonitor der FRITZ!Box schalten Sie einmal ein, indem Sie an einem Telefon, das an der FRITZ!Box angeschlossen ist, #96*5* wählen.</source>
        <translation>To switch the FRITZ!Box call monitor on once, dial #96*5* on a telephone that is connected to the FRITZ!Box.</translation>
    </message>
    <message>
        <source>Von %1 kam innerhalb von %2 Millisekunden keine Antwort. Stimmen Router-Adresse und Anrufmonitor-Port?</source>
        <translation>No answer from %1 within %2 milliseconds. Are the router address and the call monitor port right?</translation>
    </message>
    <message>
        <source>Von %1 kam innerhalb von einer Sekunde keine Antwort. Stimmen Router-Adresse und Anrufmonitor-Port?</source>
        <translation>No answer from %1 within one second. Are the router address and the call monitor port right?</translation>
    </message>
    <message>
        <source>Von %1 kam innerhalb von %2 Sekunden keine Antwort. Stimmen Router-Adresse und Anrufmonitor-Port?</source>
        <translation>No answer from %1 within %2 seconds. Are the router address and the call monitor port right?</translation>
    </message>
    <message>
        <source>gespeichert</source>
        <extracomment>the placeholder of the password field when the keyring holds one</extracomment>
        <translation>stored</translation>
    </message>
    <message>
        <source>Der Anrufmonitor antwortet auf %1.</source>
        <translation>The call monitor answers at %1.</translation>
    </message>
    <message>
        <source>Die Router-Adresse „%1“ ist nicht bekannt. Prüfen Sie die Schreibweise, zum Beispiel fritz.box oder 192.168.178.1.</source>
        <translation>The router address “%1” is not known. Check the spelling, for example fritz.box or 192.168.178.1.</translation>
    </message>
    <message>
        <source>Auf %1 nimmt niemand die Verbindung an. Meist ist der Anrufmonitor der FRITZ!Box ausgeschaltet: Wählen Sie an einem Telefon, das an der FRITZ!Box angeschlossen ist, #96*5*, um ihn einzuschalten.</source>
        <translation>Nobody accepts the connection at %1. Usually the FRITZ!Box call monitor is switched off: to switch it on, dial #96*5* on a telephone that is connected to the FRITZ!Box.</translation>
    </message>
    <message>
        <source>%1. Stimmt die Router-Adresse?</source>
        <extracomment>the system&apos;s reason why the connection failed</extracomment>
        <translation>%1. Is the router address right?</translation>
    </message>
    <message>
        <source>Tonwacht – Einstellungen</source>
        <translation>Tonwacht – Settings</translation>
    </message>
    <message>
        <source>Verbindung prüfen</source>
        <translation>Test connection</translation>
    </message>
    <message>
        <source>nur wenn der Router Benutzernamen verlangt</source>
        <translation>only if the router asks for user names</translation>
    </message>
    <message>
        <source>Gespeichertes Passwort ent&amp;fernen</source>
        <translation>Re&amp;move stored password</translation>
    </message>
    <message>
        <source>Anrufer beim &amp;Bewertungsdienst nachschlagen</source>
        <translation>&amp;Look up callers at the rating service</translation>
    </message>
    <message>
        <source>Eine Adresse, ein Dokument oder ein Programm; %s steht für die Rufnummer des Anrufers. Leer: keine Aktion.</source>
        <extracomment>%s stays as it is: the action&apos;s template holds it in the place of the number</extracomment>
        <translation>An address, a document or a program; %s stands for the caller&apos;s number. Empty: no action.</translation>
    </message>
    <message>
        <source>&amp;Desktop-Benachrichtigungen</source>
        <translation>&amp;Desktop notifications</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&amp;Router-Adresse:</source>
        <translation>&amp;Router address:</translation>
    </message>
    <message>
        <source>Anrufmonitor-P&amp;ort:</source>
        <translation>Call monitor p&amp;ort:</translation>
    </message>
    <message>
        <source>&amp;Web-Port:</source>
        <translation>&amp;Web port:</translation>
    </message>
    <message>
        <source>&amp;SOAP-Port:</source>
        <translation>&amp;SOAP port:</translation>
    </message>
    <message>
        <source>Ben&amp;utzer:</source>
        <translation>&amp;User name:</translation>
    </message>
    <message>
        <source>Router-&amp;Passwort:</source>
        <translation>Router &amp;password:</translation>
    </message>
    <message>
        <source>&amp;Vorwahl:</source>
        <translation>Area &amp;code:</translation>
    </message>
    <message>
        <source>&amp;Aktion bei eingehenden Anrufen:</source>
        <translation>&amp;Action for incoming calls:</translation>
    </message>
    <message>
        <source>Im Schlüsselbund wird nachgesehen …</source>
        <translation>Looking in the keyring …</translation>
    </message>
    <message>
        <source>Das Passwort liegt im Schlüsselbund. Leer lassen, um es zu behalten.</source>
        <translation>The password is in the keyring. Leave the field empty to keep it.</translation>
    </message>
    <message>
        <source>Noch kein Passwort im Schlüsselbund.</source>
        <translation>No password in the keyring yet.</translation>
    </message>
    <message>
        <source>Der Anrufmonitor-Port muss eine Zahl von 1 bis 65535 sein.</source>
        <translation>The call monitor port must be a number from 1 to 65535.</translation>
    </message>
    <message>
        <source>Bitte geben Sie die Router-Adresse ein.</source>
        <translation>Please enter the router address.</translation>
    </message>
    <message>
        <source>Die Verbindung zu %1 wird geprüft …</source>
        <translation>Testing the connection to %1 …</translation>
    </message>
    <message>
        <source>Der Web-Port muss eine Zahl von 1 bis 65535 sein.</source>
        <translation>The web port must be a number from 1 to 65535.</translation>
    </message>
    <message>
        <source>Der SOAP-Port muss eine Zahl von 1 bis 65535 sein.</source>
        <translation>The SOAP port must be a number from 1 to 65535.</translation>
    </message>
    <message>
        <source>Die Einstellungen wurden nicht gespeichert: %1</source>
        <translation>The settings were not saved: %1</translation>
    </message>
    <message>
        <source>Der Schlüsselbund wird geändert …</source>
        <translation>Updating the keyring …</translation>
    </message>
    <message>
        <source>%1 Die übrigen Einstellungen sind gespeichert.</source>
        <extracomment>the keyring&apos;s reason, then that the file was saved</extracomment>
        <translation>%1 The other settings are saved.</translation>
    </message>
</context>
<context>
    <name>TSettingsWatcher</name>
    <message>
        <source>Die Datei %1 hat keinen Abschnitt [%2]</source>
        <translation>The file %1 has no section [%2]</translation>
    </message>
    <message>
        <source>Einstellungen nicht gelesen: %1; es gelten die Voreinstellungen</source>
        <translation>Settings not read: %1; using the defaults</translation>
    </message>
    <message>
        <source>Einstellungen nicht übernommen</source>
        <translation>Settings not applied</translation>
    </message>
    <message>
        <source>Einstellungen nicht übernommen: %1</source>
        <translation>Settings not applied: %1</translation>
    </message>
    <message>
        <source>Einstellungen übernommen</source>
        <translation>Settings applied</translation>
    </message>
    <message>
        <source>Einstellung nicht übernommen</source>
        <translation>Setting not applied</translation>
    </message>
</context>
<context>
    <name>TSingleInstance</name>
    <message>
        <source>Der Ordner %1 kann nicht angelegt werden: %2</source>
        <translation>Cannot create the folder %1: %2</translation>
    </message>
    <message>
        <source>Der Ordner %1 gehört nicht allein diesem Benutzer</source>
        <translation>The folder %1 does not belong to this user alone</translation>
    </message>
    <message>
        <source>Der Programmordner kann nicht untersucht werden</source>
        <translation>Cannot examine the program folder</translation>
    </message>
    <message>
        <source>Die Sperrdatei %1 kann nicht benutzt werden: %2</source>
        <translation>Cannot use the lock file %1: %2</translation>
    </message>
    <message>
        <source>Tonwacht startet nicht, denn ein zweiter Start für den Programmordner %1 wäre nicht zu erkennen. %2; die Sperre %3 kann nicht benutzt werden: %4</source>
        <extracomment>the program folder, why the lock file cannot be used, the second lock and why it cannot be used</extracomment>
        <translation>Tonwacht does not start, because a second start for the program folder %1 could not be recognized. %2; cannot use the lock %3 either: %4</translation>
    </message>
    <message>
        <source>%1; gesperrt wird stattdessen über %2</source>
        <translation>%1; locking through %2 instead</translation>
    </message>
    <message>
        <source>Tonwacht läuft bereits für den Programmordner %1, antwortet aber nicht</source>
        <translation>Tonwacht is already running for the program folder %1, but does not answer</translation>
    </message>
    <message>
        <source>Tonwacht läuft bereits für den Programmordner %1</source>
        <translation>Tonwacht is already running for the program folder %1</translation>
    </message>
    <message>
        <source>Die Übergabestelle %1 kann nicht eingerichtet werden: %2</source>
        <translation>Cannot set up the hand-over socket %1: %2</translation>
    </message>
</context>
<context>
    <name>TStatusTexts</name>
    <message>
        <source>Ungültige Zahl in der Statusseite der FRITZ!Box: &apos;%1&apos;</source>
        <translation>Invalid number in the FRITZ!Box status page: &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Laufzeit der Box<byte value="xd"/>
%1 J. %2 Mon. %3 Tag %4 Std </source>
        <extracomment>years, months, days and hours the router has been running, as its status page gives them</extracomment>
        <translation>Router uptime<byte value="xd"/>
%1 yr %2 mo %3 day %4 hr </translation>
    </message>
    <message>
        <source>Laufzeit der Box<byte value="xd"/>
%1 J. %2 Mon. %3 Tage %4 Std </source>
        <translation>Router uptime<byte value="xd"/>
%1 yr %2 mo %3 days %4 hr </translation>
    </message>
    <message>
        <source>Boxneustarts: %1</source>
        <translation>Router restarts: %1</translation>
    </message>
    <message>
        <source>Modell: %1</source>
        <translation>Model: %1</translation>
    </message>
    <message>
        <source>Firmware: %1 OEM: %2 LANG: %3 Annex: %4 Country: %5 Flag: %6</source>
        <translation>Firmware: %1 OEM: %2 LANG: %3 Annex: %4 Country: %5 Flag: %6</translation>
    </message>
    <message>
        <source>Seriennummer: %1</source>
        <translation>Serial number: %1</translation>
    </message>
    <message>
        <source>Ungültiger Zählerstand in %1, %2: &apos;%3&apos;</source>
        <translation>Invalid counter in %1, %2: &apos;%3&apos;</translation>
    </message>
</context>
<context>
    <name>TTelephony</name>
    <message>
        <source>%1 verpasster Anruf</source>
        <translation>%1 missed call</translation>
    </message>
    <message>
        <source>%1 verpasste Anrufe</source>
        <translation>%1 missed calls</translation>
    </message>
    <message>
        <source>%1 verpasster Anruf seit %2</source>
        <extracomment>the number of calls, then the date and time of the first one</extracomment>
        <translation>%1 missed call since %2</translation>
    </message>
    <message>
        <source>%1 verpasste Anrufe seit %2</source>
        <translation>%1 missed calls since %2</translation>
    </message>
    <message>
        <source>unbekannter Fehler</source>
        <translation>unknown error</translation>
    </message>
    <message>
        <source>Gespeicherte Telefonbücher des Routers: %1</source>
        <translation>Router&apos;s kept phone books: %1</translation>
    </message>
    <message>
        <source>Telefonbücher des Routers nicht gelesen: %1</source>
        <translation>Router&apos;s phone books not read: %1</translation>
    </message>
    <message>
        <source>Telefonbücher des Routers: %1</source>
        <translation>Router&apos;s phone books: %1</translation>
    </message>
    <message>
        <source>Telefonbücher des Routers gelesen: %1 Kontakte in %2 Buch</source>
        <translation>Router&apos;s phone books read: %1 contacts in %2 book</translation>
    </message>
    <message>
        <source>Telefonbücher des Routers gelesen: %1 Kontakte in %2 Büchern</source>
        <translation>Router&apos;s phone books read: %1 contacts in %2 books</translation>
    </message>
    <message>
        <source>Telefonbücher des Routers nicht gelesen: %1 Die zuletzt gelesenen bleiben in Gebrauch.</source>
        <translation>Router&apos;s phone books not read: %1 The ones read last stay in use.</translation>
    </message>
    <message>
        <source>Keine Routeradresse eingestellt.</source>
        <translation>No router address set.</translation>
    </message>
    <message>
        <source>Der Schlüsselbund hat nicht geantwortet.</source>
        <translation>The keyring did not answer.</translation>
    </message>
    <message>
        <source>Für den Router %1 ist kein Passwort gespeichert; es wird in den Einstellungen eingegeben.</source>
        <translation>No password is stored for the router %1; enter it in the settings.</translation>
    </message>
    <message>
        <source>Verpasste Anrufe nicht abgefragt: %1</source>
        <translation>Missed calls not checked: %1</translation>
    </message>
    <message>
        <source>Datenverbrauch über TR-064 nicht gelesen: %1</source>
        <translation>Data usage over TR-064 not read: %1</translation>
    </message>
</context>
<context>
    <name>TWindowLayout</name>
    <message>
        <source>RemoteHost</source>
        <translation>RemoteHost</translation>
    </message>
    <message>
        <source>RemoteIP</source>
        <translation>RemoteIP</translation>
    </message>
    <message>
        <source>RemotePort</source>
        <translation>RemotePort</translation>
    </message>
    <message>
        <source>DNSServer 1</source>
        <translation>DNSServer 1</translation>
    </message>
    <message>
        <source>DNSServer 2</source>
        <translation>DNSServer 2</translation>
    </message>
    <message>
        <source>Empfangen</source>
        <translation>Received</translation>
    </message>
    <message>
        <source>n/a</source>
        <translation>n/a</translation>
    </message>
    <message>
        <source>Gesendet</source>
        <translation>Sent</translation>
    </message>
    <message>
        <source>Laufzeit</source>
        <translation>Uptime</translation>
    </message>
    <message>
        <source>&amp;Schließen</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>&amp;Über</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>IP:</source>
        <translation>IP:</translation>
    </message>
    <message>
        <source>&amp;Scripte</source>
        <translation>&amp;Scripts</translation>
    </message>
    <message>
        <source>&amp;Einstellungen…</source>
        <translation>&amp;Settings…</translation>
    </message>
    <message>
        <source>&amp;Anrufliste</source>
        <translation>Call &amp;list</translation>
    </message>
    <message>
        <source>Tonwacht %1 für Kabel und DSL</source>
        <translation>Tonwacht %1 for cable and DSL</translation>
    </message>
</context>
</TS>
