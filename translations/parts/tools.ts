<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>TBoxCommand</name>
    <message>
        <source>der Router gibt keine Statusinformationen über UPnP; schalten Sie in seiner Oberfläche unter Heimnetz &gt; Netzwerk &gt; Netzwerkeinstellungen „Statusinformationen über UPnP übertragen“ ein</source>
        <extracomment>Goes after a colon into several messages. The menu path and the setting&apos;s name are those of the router&apos;s own interface: give them as the router shows them in the target language.</extracomment>
        <translation>the router gives no status information over UPnP; in its interface, switch on “Transmit status information over UPnP” under Home Network &gt; Network &gt; Network Settings</translation>
    </message>
    <message>
        <source>Aufruf: tonwacht-box [--host H] [--web-port N] [--soap-port N] [--user NAME]
                     [--password-file F] [--json] BEFEHL
        tonwacht-box --help | --version

Befehle:
  info                           Kennung, Gerätebeschreibung, Leitungsdaten
  status                         Verbindungszustand, Adressen, Datenzähler
  login                          anmelden, die Rechte zeigen, abmelden
  phonebook [--export DATEI] [--country CC]
                                 das Telefonbuch des Routers; --export trägt seine
                                 Nummern in das lokale Telefonbuch DATEI ein
  ringblock [on HH:MM HH:MM | off]
                                 die nächtliche Klingelsperre zeigen oder setzen
  reconnect                      neu mit dem Internet verbinden, die neue Adresse
                                 zeigen
  selftest                       die Berechnung der Anmeldeantwort prüfen
  dial NUMMER                    NUMMER über die Wählhilfe des Routers wählen
  hangup                         den Wählhilfe-Anruf beenden
  phonebooks                     Nummer und Name jedes Telefonbuchs des Routers
  calls [--missed] [--days N] [--save DATEI]
                                 die Anrufliste des Routers, neueste zuerst;
                                 --missed nur verpasste Anrufe, --days N nur die
                                 der letzten N Tage; --save schreibt die Liste,
                                 wie der Router sie gibt, nach DATEI und als
                                 Tabelle (CSV) nach DATEI mit .csv statt .xml
  config --save DATEI [--export-password-file F]
                                 die Einstellungen des Routers exportieren
                                 (verschlüsselt mit dem Exportpasswort aus
                                 TONWACHT_EXPORT_PASSWORD, der ersten Zeile von F
                                 oder der Eingabe am Terminal)
  log                            die Ereignisse des Routers
  trust                          das TLS-Zertifikat des Routers zeigen und ihm
                                 vertrauen (nach dem Neueinrichten des Routers)
  lookup NUMMER [--rating]       wer NUMMER ist: lokales Telefonbuch, dann die
                                 Telefonbücher des Routers; --rating fragt auch
                                 den Bewertungsdienst

Host und Ports kommen aus IP, webport und soapport in fritz_config.cfg im
Programmordner, sonst gelten fritz.box, 80 und 49000. Das Passwort kommt aus der
Umgebungsvariablen TONWACHT_PASSWORD, der ersten Zeile von --password-file oder,
wenn beide fehlen, aus dem Schlüsselbund der Sitzung, wo es die Einstellungen von
tonwacht für den Host ablegen. Der Benutzername kommt aus --user, TONWACHT_USER
oder benutzer in fritz_config.cfg.

--save legt nur neue Dateien an und überschreibt keine.

dial, hangup, phonebooks, calls, config und log gehen über TLS auf dem Port, den
der Router nennt. Dem Zertifikat des Routers wird beim ersten Mal vertraut
(tr64-trust.txt im Programmordner); ein geändertes lehnt tonwacht-box ab, bis
trust es annimmt.

Exit-Status: 0 erledigt, 1 Router nicht erreichbar oder Vorgang fehlgeschlagen,
2 Aufruffehler, 3 Anmeldung abgelehnt.
</source>
        <extracomment>The command and option names, TONWACHT_PASSWORD, TONWACHT_USER, TONWACHT_EXPORT_PASSWORD, IP, webport, soapport, benutzer, fritz_config.cfg and tr64-trust.txt stay as they are. Keep the description column at 33 characters and the lines within 80.</extracomment>
        <translation>Usage: tonwacht-box [--host H] [--web-port N] [--soap-port N] [--user NAME]
                    [--password-file F] [--json] COMMAND
       tonwacht-box --help | --version

Commands:
  info                           identification, device description, line data
  status                         connection state, addresses, data counters
  login                          log in, show the rights, log out
  phonebook [--export FILE] [--country CC]
                                 the router&apos;s phone book; --export adds its
                                 numbers to the local phone book FILE
  ringblock [on HH:MM HH:MM | off]
                                 show or set the nightly ring block
  reconnect                      reconnect to the internet, show the new
                                 address
  selftest                       check the computation of the login response
  dial NUMBER                    dial NUMBER through the router&apos;s dialing help
  hangup                         end the dialing help call
  phonebooks                     number and name of each router phone book
  calls [--missed] [--days N] [--save FILE]
                                 the router&apos;s call list, newest first;
                                 --missed only missed calls, --days N only
                                 those of the last N days; --save writes the
                                 list as the router gives it to FILE and as a
                                 table (CSV) to FILE with .csv instead of .xml
  config --save FILE [--export-password-file F]
                                 export the router&apos;s settings (encrypted with
                                 the export password from
                                 TONWACHT_EXPORT_PASSWORD, the first line of F
                                 or typed at the terminal)
  log                            the router&apos;s events
  trust                          show the router&apos;s TLS certificate and trust
                                 it (after the router was set up again)
  lookup NUMBER [--rating]       who NUMBER is: local phone book, then the
                                 router&apos;s phone books; --rating also asks the
                                 rating service

Host and ports come from IP, webport and soapport in fritz_config.cfg in the
program folder, else fritz.box, 80 and 49000 apply. The password comes from the
environment variable TONWACHT_PASSWORD, the first line of --password-file or,
when both are missing, from the session&apos;s keyring, where the settings of
tonwacht store it for the host. The user name comes from --user, TONWACHT_USER
or benutzer in fritz_config.cfg.

--save only creates new files and never overwrites one.

dial, hangup, phonebooks, calls, config and log go over TLS on the port the
router names. The router&apos;s certificate is trusted the first time
(tr64-trust.txt in the program folder); tonwacht-box refuses a changed one
until trust accepts it.

Exit status: 0 done, 1 router not reachable or operation failed, 2 usage error,
3 login refused.
</translation>
    </message>
    <message>
        <source>%1 braucht einen Wert</source>
        <translation>%1 needs a value</translation>
    </message>
    <message>
        <source>--days erwartet eine ganze Zahl größer als 0, nicht „%1“</source>
        <translation>--days expects a whole number greater than 0, not “%1”</translation>
    </message>
    <message>
        <source>ungültiger Wert für %1: %2</source>
        <translation>invalid value for %1: %2</translation>
    </message>
    <message>
        <source>unbekannte Option %1</source>
        <translation>unknown option %1</translation>
    </message>
    <message>
        <source>kein Befehl angegeben (tonwacht-box --help zeigt alle Befehle)</source>
        <translation>no command given (tonwacht-box --help shows all commands)</translation>
    </message>
    <message>
        <source>unbekannter Befehl %1 (tonwacht-box --help zeigt alle Befehle)</source>
        <translation>unknown command %1 (tonwacht-box --help shows all commands)</translation>
    </message>
    <message>
        <source>unerwartete Argumente für %1</source>
        <translation>unexpected arguments for %1</translation>
    </message>
    <message>
        <source>%1 erwartet eine Nummer aus Ziffern, * und # (höchstens %2 Zeichen)</source>
        <translation>%1 expects a number of digits, * and # (at most %2 characters)</translation>
    </message>
    <message>
        <source>die Passwortdatei %1 ist nicht lesbar: %2</source>
        <translation>the password file %1 cannot be read: %2</translation>
    </message>
    <message>
        <source>%1 braucht ein Passwort: setzen Sie %2 oder geben Sie --password-file an</source>
        <translation>%1 needs a password: set %2 or give --password-file</translation>
    </message>
    <message>
        <source>%1 braucht ein Passwort: setzen Sie %2 oder geben Sie --password-file an. %3</source>
        <extracomment>%3 says why the keyring gave no password.</extracomment>
        <translation>%1 needs a password: set %2 or give --password-file. %3</translation>
    </message>
    <message>
        <source>ringblock erwartet &quot;on HH:MM HH:MM&quot; oder &quot;off&quot;</source>
        <translation>ringblock expects &quot;on HH:MM HH:MM&quot; or &quot;off&quot;</translation>
    </message>
    <message>
        <source>Router nicht erreichbar: %1:%2</source>
        <extracomment>%1 is the router&apos;s host, %2 its web port.</extracomment>
        <translation>Router not reachable: %1:%2</translation>
    </message>
    <message>
        <source>die Anmeldeseite des Routers antwortet nicht</source>
        <translation>the router&apos;s login page does not answer</translation>
    </message>
    <message>
        <source>die Anmeldeseite des Routers antwortet nicht: %1</source>
        <translation>the router&apos;s login page does not answer: %1</translation>
    </message>
    <message>
        <source>Anmeldung abgelehnt: falscher Benutzername oder falsches Passwort (das Passwort kam aus dem Schlüsselbund)</source>
        <translation>Login refused: wrong user name or wrong password (the password came from the keyring)</translation>
    </message>
    <message>
        <source>Anmeldung abgelehnt: falscher Benutzername oder falsches Passwort</source>
        <translation>Login refused: wrong user name or wrong password</translation>
    </message>
    <message>
        <source>Anmeldung abgelehnt: falscher Benutzername oder falsches Passwort (das Passwort kam aus dem Schlüsselbund); der Router sperrt Anmeldungen für %1 s</source>
        <extracomment>%1 is the number of seconds the router blocks further logins.</extracomment>
        <translation>Login refused: wrong user name or wrong password (the password came from the keyring); the router blocks logins for %1 s</translation>
    </message>
    <message>
        <source>Anmeldung abgelehnt: falscher Benutzername oder falsches Passwort; der Router sperrt Anmeldungen für %1 s</source>
        <extracomment>%1 is the number of seconds the router blocks further logins.</extracomment>
        <translation>Login refused: wrong user name or wrong password; the router blocks logins for %1 s</translation>
    </message>
    <message>
        <source>keine Angaben vom Router: %1</source>
        <extracomment>%1 is why the router gives no status information over UPnP.</extracomment>
        <translation>no information from the router: %1</translation>
    </message>
    <message>
        <source>der Router beantwortet weder die Box-Information noch die Gerätebeschreibung noch eine Leitungsabfrage</source>
        <translation>the router answers neither the box information nor the device description nor any line query</translation>
    </message>
    <message>
        <source>der Router beantwortet keine Statusabfrage auf Port %1</source>
        <translation>the router answers no status query on port %1</translation>
    </message>
    <message>
        <source>keine Statuswerte vom Router: %1</source>
        <extracomment>%1 is why the router gives no status information over UPnP.</extracomment>
        <translation>no status values from the router: %1</translation>
    </message>
    <message>
        <source>nicht verfügbar: %1; %2</source>
        <extracomment>%1 lists the values that did not come (names of the report), %2 says why.</extracomment>
        <translation>not available: %1; %2</translation>
    </message>
    <message>
        <source>nicht verfügbar: %1</source>
        <extracomment>%1 lists the values that did not come (names of the report).</extracomment>
        <translation>not available: %1</translation>
    </message>
    <message>
        <source>der Router hat die Sitzung nicht beendet</source>
        <translation>the router did not end the session</translation>
    </message>
    <message>
        <source>der Router nennt %1 Einträge; gelesen wurden nur die ersten %2</source>
        <translation>the router names %1 entries; only the first %2 were read</translation>
    </message>
    <message>
        <source>das Telefonbuch des Routers konnte nicht gelesen werden</source>
        <translation>the router&apos;s phone book could not be read</translation>
    </message>
    <message>
        <source>das Telefonbuch des Routers konnte nicht gelesen werden: %1</source>
        <translation>the router&apos;s phone book could not be read: %1</translation>
    </message>
    <message>
        <source>der Router hat die Neuverbindung abgelehnt</source>
        <translation>the router refused to reconnect</translation>
    </message>
    <message>
        <source>keine neue externe Adresse innerhalb von %1 s</source>
        <translation>no new external address within %1 s</translation>
    </message>
    <message>
        <source>die Berechnung der Anmeldeantwort ist falsch</source>
        <translation>the computation of the login response is wrong</translation>
    </message>
    <message>
        <source>die Datei %1 gibt es schon; tonwacht-box überschreibt keine Datei, wählen Sie einen anderen Namen</source>
        <translation>the file %1 already exists; tonwacht-box overwrites no file, choose another name</translation>
    </message>
    <message>
        <source>es gibt kein Terminal, an dem es eingegeben werden könnte</source>
        <extracomment>Why a secret could not be typed; &quot;es&quot; is the secret asked for.</extracomment>
        <translation>there is no terminal to type it at</translation>
    </message>
    <message>
        <source>keine Eingabe am Terminal</source>
        <translation>nothing was typed at the terminal</translation>
    </message>
    <message>
        <source>keine Eingabe am Terminal innerhalb von %1 s</source>
        <translation>nothing was typed at the terminal within %1 s</translation>
    </message>
    <message>
        <source>config braucht --save DATEI</source>
        <extracomment>DATEI is the placeholder of the usage text (FILE).</extracomment>
        <translation>config needs --save FILE</translation>
    </message>
    <message>
        <source>die Datei des Exportpassworts %1 ist nicht lesbar: %2</source>
        <translation>the export password file %1 cannot be read: %2</translation>
    </message>
    <message>
        <source>es gibt keine Eingabe am Terminal</source>
        <translation>there is no input from a terminal</translation>
    </message>
    <message>
        <source>Exportpasswort für die Einstellungen des Routers: </source>
        <extracomment>The prompt on the terminal; keep the colon and the blank at its end.</extracomment>
        <translation>Export password for the router&apos;s settings: </translation>
    </message>
    <message>
        <source>config braucht ein Exportpasswort: setzen Sie %1 oder geben Sie --export-password-file an (%2)</source>
        <extracomment>%1 is the environment variable&apos;s name, %2 why no password could be typed.</extracomment>
        <translation>config needs an export password: set %1 or give --export-password-file (%2)</translation>
    </message>
    <message>
        <source>das Exportpasswort ist leer; der Router exportiert seine Einstellungen nur mit einem</source>
        <translation>the export password is empty; the router exports its settings only with one</translation>
    </message>
</context>
<context>
    <name>TBoxReports</name>
    <message>
        <source>unterdrückt</source>
        <extracomment>The number column of the call list for a caller who withheld the number.</extracomment>
        <translation>withheld</translation>
    </message>
</context>
<context>
    <name>TCommandLine</name>
    <message>
        <source>Aufruf: tonwacht [/tray] [--headless] [--verbose [--log-personal-data]]
        tonwacht --help | --version

Tonwacht zeigt die Anrufe, die der Anrufmonitor der FRITZ!Box meldet.

  /tray        startet im Infobereich (nur als erstes Argument)
  --headless   ohne Fenster: jede Fensteroperation als eine JSON-Zeile auf der
               Standardausgabe; braucht keinen Bildschirm und endet mit
               SIGINT oder SIGTERM
  --verbose    schreibt das Entwicklerprotokoll auf die Standardfehlerausgabe;
               Rufnummern und Namen darin gekürzt
  --log-personal-data
               Rufnummern und Namen im Protokoll vollständig
  --help       zeigt diese Hilfe
  --version    zeigt die Version

Die Einstellungen stehen in fritz_config.cfg im Programmordner (TONWACHT_HOME,
wenn gesetzt).

Exit-Status: 0 beendet, 1 kein Bildschirm gefunden, 2 unbekannte Option.
</source>
        <extracomment>The usage of tonwacht. The options, SIGINT, SIGTERM, JSON, fritz_config.cfg and TONWACHT_HOME stay as they are; keep the description column at 15 characters and the lines within 80.</extracomment>
        <translation>Usage: tonwacht [/tray] [--headless] [--verbose [--log-personal-data]]
       tonwacht --help | --version

Tonwacht shows the calls that the call monitor of the FRITZ!Box reports.

  /tray        starts in the system tray (only as the first argument)
  --headless   without a window: every window operation as one JSON line on
               standard output; needs no display and ends on SIGINT or
               SIGTERM
  --verbose    writes the developer log to standard error; phone numbers and
               names in it shortened
  --log-personal-data
               phone numbers and names in the log in full
  --help       shows this help
  --version    shows the version

The settings are in fritz_config.cfg in the program folder (TONWACHT_HOME,
if set).

Exit status: 0 ended, 1 no display found, 2 unknown option.
</translation>
    </message>
    <message>
        <source>Kein Bildschirm gefunden: starten Sie Tonwacht mit --headless oder setzen Sie DISPLAY.</source>
        <translation>No display found: start Tonwacht with --headless or set DISPLAY.</translation>
    </message>
</context>
<context>
    <name>TLookupCommand</name>
    <message>
        <source>Telefonbücher des Routers nicht gelesen: %1 Die gespeicherten werden genommen.</source>
        <extracomment>%1 says why the router&apos;s phone books could not be read (one or more sentences).</extracomment>
        <translation>Router&apos;s phone books not read: %1 The saved ones are used.</translation>
    </message>
    <message>
        <source>Bewertung nicht abgefragt: %1</source>
        <translation>Rating not requested: %1</translation>
    </message>
    <message>
        <source>Bewertung nicht gelesen: %1</source>
        <translation>Rating not read: %1</translation>
    </message>
    <message>
        <source>keine Quelle kennt die Nummer %1</source>
        <translation>no source knows the number %1</translation>
    </message>
    <message>
        <source>Telefonbücher des Routers: %1</source>
        <translation>Router&apos;s phone books: %1</translation>
    </message>
    <message>
        <source>Gespeicherte Telefonbücher des Routers: %1</source>
        <translation>Saved phone books of the router: %1</translation>
    </message>
</context>
<context>
    <name>TPegelwerk</name>
    <message>
        <source>Aufruf: Pegelwerk [BEFEHLSTEXT ...]
        Pegelwerk --help | --version

Pegelwerk fragt den Router nach seinen Datenzählern (GetAddonInfos des Dienstes
WANCommonInterfaceConfig) und schreibt die Antwort nach fritz_test.txt im
aktuellen Ordner, ganz oder gar nicht. Tonwacht startet es mit dem Befehlstext
des Verkehrsskripts; diese Parameter werden nicht ausgewertet. --help und
--version gelten nur als erstes Argument, so löst ein Befehlstext sie nie aus.

Router und SOAP-Port kommen aus IP und soapport in fritz_config.cfg im
Programmordner (TONWACHT_HOME, wenn gesetzt), sonst fritz.box und 49000.

Exit-Status: 0 Datei geschrieben, 1 nicht geschrieben (der Grund auf der
Standardfehlerausgabe).
</source>
        <extracomment>The usage of Pegelwerk. GetAddonInfos, WANCommonInterfaceConfig, fritz_test.txt, IP, soapport, fritz_config.cfg and TONWACHT_HOME stay as they are; keep the lines within 80 characters.</extracomment>
        <translation>Usage: Pegelwerk [COMMAND TEXT ...]
       Pegelwerk --help | --version

Pegelwerk asks the router for its traffic counters (GetAddonInfos of the
service WANCommonInterfaceConfig) and writes the answer to fritz_test.txt in
the current folder, whole or not at all. Tonwacht starts it with the command
text of the traffic script; these parameters are not evaluated. --help and
--version count only as the first argument, so a command text never triggers
them.

Router and SOAP port come from IP and soapport in fritz_config.cfg in the
program folder (TONWACHT_HOME, if set), else fritz.box and 49000.

Exit status: 0 file written, 1 not written (the reason on standard error).
</translation>
    </message>
    <message>
        <source>Kein Router angegeben: die Einstellung IP ist leer</source>
        <extracomment>IP is the setting&apos;s name in fritz_config.cfg.</extracomment>
        <translation>No router given: the setting IP is empty</translation>
    </message>
    <message>
        <source>Keine Antwort von %1</source>
        <translation>No answer from %1</translation>
    </message>
    <message>
        <source>%1 beantwortete %2 mit Status %3</source>
        <extracomment>%1 is the address asked, %2 the action&apos;s name, %3 the HTTP status.</extracomment>
        <translation>%1 answered %2 with status %3</translation>
    </message>
    <message>
        <source>%1 beantwortete %2 mit Status %3, UPnP-Fehler %4 (%5)</source>
        <extracomment>%1 is the address asked, %2 the action&apos;s name, %3 the HTTP status, %4 and %5 the router&apos;s error code and its description.</extracomment>
        <translation>%1 answered %2 with status %3, UPnP error %4 (%5)</translation>
    </message>
    <message>
        <source>%1 beantwortete %2 ohne Inhalt</source>
        <translation>%1 answered %2 without content</translation>
    </message>
    <message>
        <source>der Antwort von %1</source>
        <extracomment>Where an XML error was found, put into the XML error message (&quot;XML-Fehler in %1, …&quot;).</extracomment>
        <translation>the answer from %1</translation>
    </message>
</context>
<context>
    <name>TPhoneBookExport</name>
    <message>
        <source>Das Telefonbuch kann nicht gelesen werden: %1 (%2)</source>
        <extracomment>%1 is the phone book&apos;s path, %2 why it cannot be read.</extracomment>
        <translation>The phone book cannot be read: %1 (%2)</translation>
    </message>
</context>
<context>
    <name>TonwachtMain</name>
    <message>
        <source>unbekannte Option %1</source>
        <translation>unknown option %1</translation>
    </message>
    <message>
        <source>keine Übergabe von weiteren Starts: %1</source>
        <extracomment>%1 says why later starts of the program cannot hand their arguments to this one.</extracomment>
        <translation>no hand-over from later starts: %1</translation>
    </message>
</context>
</TS>
