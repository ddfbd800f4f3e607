<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>TAnsweringMachine</name>
    <message>
        <source>Das Dokument ist keine Liste der Anrufbeantworter: sein Wurzelelement heißt „%1“ statt „List“.</source>
        <translation>The document is no list of answering machines: its root element is &quot;%1&quot; instead of &quot;List&quot;.</translation>
    </message>
    <message>
        <source>Anrufbeantworter Nr. %1 der Liste ausgelassen: der Index „%2“ ist keine Zahl.</source>
        <translation>Answering machine no. %1 of the list left out: the index &quot;%2&quot; is no number.</translation>
    </message>
    <message>
        <source>Der Router nennt %1 Anrufbeantworter; gelesen wurden nur die ersten %2.</source>
        <translation>The router names %1 answering machines; only the first %2 were read.</translation>
    </message>
    <message>
        <source>Das Dokument ist keine Nachrichtenliste: sein Wurzelelement heißt „%1“ statt „Root“.</source>
        <translation>The document is no message list: its root element is &quot;%1&quot; instead of &quot;Root&quot;.</translation>
    </message>
    <message>
        <source>Nachricht Nr. %1 der Liste ausgelassen: der Index „%2“ ist keine Zahl.</source>
        <translation>Message no. %1 of the list left out: the index &quot;%2&quot; is no number.</translation>
    </message>
    <message>
        <source>Nachricht %1: das Datum „%2“ hat nicht die Form TT.MM.JJ hh:mm; sie steht ohne Datum in der Liste.</source>
        <translation>Message %1: the date &quot;%2&quot; is not of the form DD.MM.YY hh:mm; it is listed without a date.</translation>
    </message>
    <message>
        <source>Nachricht %1: die Dauer „%2“ hat nicht die Form h:mm; sie steht ohne Dauer in der Liste.</source>
        <translation>Message %1: the length &quot;%2&quot; is not of the form h:mm; it is listed without a length.</translation>
    </message>
    <message>
        <source>… und %1 weitere Hinweise.</source>
        <translation>… and %1 more notes.</translation>
    </message>
    <message>
        <source>der Liste der Anrufbeantworter des Routers</source>
        <extracomment>names the document in &quot;XML-Fehler in %1&quot;</extracomment>
        <translation>the router&apos;s list of answering machines</translation>
    </message>
    <message>
        <source>Der Router nennt keine Adresse der Nachrichtenliste von Anrufbeantworter %1</source>
        <translation>The router names no address for the message list of answering machine %1</translation>
    </message>
    <message>
        <source>der Nachrichtenliste von Anrufbeantworter %1</source>
        <extracomment>names the document in &quot;XML-Fehler in %1&quot;; %1 is the machine&apos;s index</extracomment>
        <translation>the message list of answering machine %1</translation>
    </message>
    <message>
        <source>Die Anrufbeantworter halten %1 Nachrichten; gezeigt werden nur die %2 neuesten, %3 sind ausgelassen.</source>
        <translation>The answering machines hold %1 messages; only the %2 newest are shown, %3 are left out.</translation>
    </message>
    <message>
        <source>Der Router nennt für die Nachricht %1 keine Aufnahme</source>
        <translation>The router names no recording for message %1</translation>
    </message>
    <message>
        <source>Die Aufnahme der Nachricht %1 ist keine WAV-Datei (sie beginnt nicht mit „RIFF“…„WAVE“); sie wird nicht gespeichert</source>
        <translation>The recording of message %1 is no WAV file (it does not begin with &quot;RIFF&quot;…&quot;WAVE&quot;); it is not saved</translation>
    </message>
</context>
<context>
    <name>TBoxCommand</name>
    <message>
        <source>der Router gibt keine Statusinformationen über UPnP; schalten Sie in seiner Oberfläche unter Heimnetz &gt; Netzwerk &gt; Netzwerkeinstellungen „Statusinformationen über UPnP übertragen“ ein</source>
        <extracomment>Goes after a colon into several messages. The menu path and the setting&apos;s name are those of the router&apos;s own interface: give them as the router shows them in the target language.</extracomment>
        <translation>the router gives no status information over UPnP; in its interface, switch on “Transmit status information over UPnP” under Home Network &gt; Network &gt; Network Settings</translation>
    </message>
    <message>
        <source>%1 braucht einen Wert</source>
        <translation>%1 needs a value</translation>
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
    <message>
        <source>%1 steht schon auf der Sperrliste des Routers: %2</source>
        <extracomment>%1 is the number, %2 the name of its entry on the list.</extracomment>
        <translation>%1 is already on the router&apos;s barring list: %2</translation>
    </message>
    <message>
        <source>%1 gesperrt: %2</source>
        <extracomment>%1 is the number, %2 the name it was put on the list under.</extracomment>
        <translation>%1 blocked: %2</translation>
    </message>
    <message>
        <source>%1 entsperrt: %2</source>
        <extracomment>%1 lists the numbers of the entry taken off the list, %2 is its name.</extracomment>
        <translation>%1 unblocked: %2</translation>
    </message>
    <message>
        <source>%1 steht nicht auf der Sperrliste des Routers</source>
        <translation>%1 is not on the router&apos;s barring list</translation>
    </message>
    <message>
        <source>%1 erwartet eine ganze Zahl größer als 0, nicht „%2“</source>
        <extracomment>%1 is the option (--days, --limit), %2 the value given.</extracomment>
        <translation>%1 expects a whole number above 0, not &quot;%2&quot;</translation>
    </message>
    <message>
        <source>--name braucht einen Namen</source>
        <extracomment>NAME is the placeholder of the usage text.</extracomment>
        <translation>--name needs a name</translation>
    </message>
    <message>
        <source>calls nimmt nur eine von --incoming, --outgoing und --missed</source>
        <translation>calls takes only one of --incoming, --outgoing and --missed</translation>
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
                                 das Telefonbuch des Routers; --export trägt
                                 seine Nummern ins lokale Telefonbuch DATEI ein
  ringblock [on HH:MM HH:MM | off]
                                 die nächtliche Klingelsperre zeigen oder setzen
  reconnect                      neu mit dem Internet verbinden, die neue
                                 Adresse zeigen
  selftest                       die Berechnung der Anmeldeantwort prüfen
  dial NUMMER                    NUMMER über die Wählhilfe des Routers wählen
  hangup                         den Wählhilfe-Anruf beenden
  phonebooks [--contacts]        Nummer und Name jedes Telefonbuchs des Routers;
                                 --contacts zeigt auch seine Kontakte mit ihren
                                 Nummern (Art, * für die Hauptnummer)
  calls [--incoming | --outgoing | --missed] [--days N] [--limit N]
                                 die Anrufliste des Routers, neueste zuerst;
                                 --incoming nur hereingekommene Anrufe (auch
                                 verpasste und abgewiesene), --outgoing nur
                                 ausgehende, --missed nur verpasste, --days N
                                 nur die der letzten N Tage, --limit N nur die
                                 N neuesten
  calls --save DATEI [--days N]  die Anrufliste, wie der Router sie gibt, nach
                                 DATEI und als Tabelle (CSV) nach DATEI mit .csv
                                 statt .xml schreiben
  config --save DATEI [--export-password-file F]
                                 die Einstellungen des Routers exportieren
                                 (verschlüsselt mit dem Exportpasswort aus der
                                 ersten Zeile von F, TONWACHT_EXPORT_PASSWORD
                                 oder der Eingabe am Terminal)
  log                            die Ereignisse des Routers
  trust                          das TLS-Zertifikat des Routers zeigen und ihm
                                 vertrauen (nach dem Neueinrichten des Routers)
  lookup NUMMER [--rating]       wer NUMMER ist: lokales Telefonbuch, dann die
                                 Telefonbücher des Routers; --rating fragt auch
                                 den Bewertungsdienst
  block NUMMER [--name NAME]     NUMMER auf die Sperrliste des Routers setzen,
                                 unter NAME, sonst dem Namen aus den
                                 Telefonbüchern wie bei lookup, sonst
                                 „Gesperrt mit Tonwacht“
  unblock NUMMER                 NUMMER in jeder Schreibweise von der Sperrliste
                                 des Routers nehmen
  blocklist                      die Sperrliste des Routers
  tam [--new]                    die Nachrichten der eingeschalteten
                                 Anrufbeantworter, neueste zuerst; --new nur
                                 die noch nicht gehörten
  tam --save INDEX DATEI         die Aufnahme der Nachricht INDEX (WAV) nach
                                 DATEI schreiben
  tam --mark INDEX               die Nachricht INDEX als gehört markieren
  tam --delete INDEX             die Nachricht INDEX löschen, am Terminal nach
                                 Rückfrage

Host und Ports kommen aus IP, webport und soapport in fritz_config.cfg im
Programmordner, sonst gelten fritz.box, 80 und 49000. Das Passwort kommt aus der
Umgebungsvariablen TONWACHT_PASSWORD, der ersten Zeile von --password-file oder,
wenn beide fehlen, aus dem Schlüsselbund der Sitzung, wo es die Einstellungen
von tonwacht für den Host ablegen. Der Benutzername kommt aus --user,
TONWACHT_USER oder benutzer in fritz_config.cfg. unblock gleicht Nummern mit
vorwahl aus fritz_config.cfg ab.

--save legt nur neue Dateien an und überschreibt keine. INDEX ist der Index
einer Nachricht, wie tam ihn zeigt: N auf Anrufbeantworter 0, T:N auf
Anrufbeantworter T. tam --delete fragt nur, wenn die Standardeingabe ein
Terminal ist, und löscht sonst ohne Rückfrage.

dial, hangup, phonebooks, calls, config, log, block, unblock, blocklist und tam
gehen über TLS auf dem Port, den der Router nennt, ebenso lookup, wenn es die
Telefonbücher des Routers liest. Dem Zertifikat des Routers wird beim ersten
Mal vertraut (tr64-trust.txt im Programmordner); ein geändertes lehnt
tonwacht-box ab, bis trust es annimmt.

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
  phonebooks [--contacts]        number and name of each router phone book;
                                 --contacts also shows its contacts with their
                                 numbers (type, * for the main number)
  calls [--incoming | --outgoing | --missed] [--days N] [--limit N]
                                 the router&apos;s call list, newest first;
                                 --incoming only calls that came in (missed
                                 and rejected ones too), --outgoing only
                                 outgoing ones, --missed only missed ones,
                                 --days N only those of the last N days,
                                 --limit N only the N newest
  calls --save FILE [--days N]   write the call list as the router gives it
                                 to FILE and as a table (CSV) to FILE with
                                 .csv instead of .xml
  config --save FILE [--export-password-file F]
                                 export the router&apos;s settings (encrypted with
                                 the export password from the first line of
                                 F, TONWACHT_EXPORT_PASSWORD or typed at the
                                 terminal)
  log                            the router&apos;s events
  trust                          show the router&apos;s TLS certificate and trust
                                 it (after the router was set up again)
  lookup NUMBER [--rating]       who NUMBER is: local phone book, then the
                                 router&apos;s phone books; --rating also asks the
                                 rating service
  block NUMBER [--name NAME]     put NUMBER on the router&apos;s barring list,
                                 under NAME, else the name from the phone
                                 books as with lookup, else &quot;Blocked with
                                 Tonwacht&quot;
  unblock NUMBER                 take NUMBER off the router&apos;s barring list,
                                 however it is written
  blocklist                      the router&apos;s barring list
  tam [--new]                    the messages of the answering machines that
                                 are switched on, newest first; --new only
                                 those not heard yet
  tam --save INDEX FILE          write the recording of message INDEX (WAV) to
                                 FILE
  tam --mark INDEX               mark message INDEX as heard
  tam --delete INDEX             delete message INDEX, after asking at a
                                 terminal

Host and ports come from IP, webport and soapport in fritz_config.cfg in the
program folder, else fritz.box, 80 and 49000 apply. The password comes from the
environment variable TONWACHT_PASSWORD, the first line of --password-file or,
when both are missing, from the session&apos;s keyring, where the settings of
tonwacht store it for the host. The user name comes from --user, TONWACHT_USER
or benutzer in fritz_config.cfg. unblock matches numbers with vorwahl from
fritz_config.cfg.

--save only creates new files and never overwrites one. INDEX is a message&apos;s
index as tam shows it: N on answering machine 0, T:N on answering machine T.
tam --delete asks only when standard input is a terminal, and deletes without
asking otherwise.

dial, hangup, phonebooks, calls, config, log, block, unblock, blocklist and tam
go over TLS on the port the router names, and so does lookup when it reads the
router&apos;s phone books. The router&apos;s certificate is trusted the first time
(tr64-trust.txt in the program folder); tonwacht-box refuses a changed one
until trust accepts it.

Exit status: 0 done, 1 router not reachable or operation failed, 2 usage error,
3 login refused.
</translation>
    </message>
    <message>
        <source>tam nimmt nur eine von --new, --save, --mark und --delete</source>
        <translation>tam takes only one of --new, --save, --mark and --delete</translation>
    </message>
    <message>
        <source>tam --save braucht INDEX und DATEI</source>
        <extracomment>INDEX and DATEI are the placeholders of the usage text.</extracomment>
        <translation>tam --save needs INDEX and FILE</translation>
    </message>
    <message>
        <source>ungültiger Index einer Nachricht: „%1“ (N oder T:N, wie tam sie zeigt)</source>
        <extracomment>%1 is the value given; N and T:N stay as they are.</extracomment>
        <translation>invalid index of a message: &quot;%1&quot; (N or T:N, as tam shows it)</translation>
    </message>
    <message>
        <source>keine Nachricht %1 auf einem eingeschalteten Anrufbeantworter</source>
        <extracomment>%1 is the message&apos;s index as tam shows it.</extracomment>
        <translation>no message %1 on an answering machine that is switched on</translation>
    </message>
    <message>
        <source>unterdrückter Nummer</source>
        <translation>a withheld number</translation>
    </message>
    <message>
        <source>Nachricht %1 vom %2 von %3 löschen? [j/N] </source>
        <extracomment>The question before a message is deleted; %1 is its index, %2 its date, %3 the caller&apos;s number. The program takes j, ja, y and yes for yes: &quot;[y/N]&quot; in English.</extracomment>
        <translation>Delete message %1 of %2 from %3? [y/N] </translation>
    </message>
    <message>
        <source>nichts gelöscht</source>
        <translation>nothing deleted</translation>
    </message>
    <message>
        <source>neu</source>
        <extracomment>The states of a message on the answering machine: not heard yet, heard.</extracomment>
        <translation>new</translation>
    </message>
    <message>
        <source>gehört</source>
        <translation>heard</translation>
    </message>
</context>
<context>
    <name>TBoxReports</name>
    <message>
        <source>unterdrückt</source>
        <extracomment>The number column of the call list for a caller who withheld the number.
----------
The number column for a caller who withheld the number.</extracomment>
        <translation>withheld</translation>
    </message>
</context>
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
    <name>TCallActions</name>
    <message>
        <source>Zurückrufen: der Router wählt %1; heben Sie ab, sobald Ihr Telefon klingelt.</source>
        <translation>Call back: the router is dialing %1; pick up as soon as your phone rings.</translation>
    </message>
    <message>
        <source>Zurückrufen</source>
        <translation>Call back</translation>
    </message>
    <message>
        <source>Der Router wählt %1; heben Sie ab, sobald Ihr Telefon klingelt.</source>
        <translation>The router is dialing %1; pick up as soon as your phone rings.</translation>
    </message>
    <message>
        <source>Zurückrufen von %1 ist nicht möglich: %2</source>
        <translation>Cannot call back %1: %2</translation>
    </message>
    <message>
        <source>Anrufliste</source>
        <translation>Call list</translation>
    </message>
    <message>
        <source>Verpasste Anrufe</source>
        <translation>Missed calls</translation>
    </message>
    <message>
        <source>unbekannter Anrufer</source>
        <translation>unknown caller</translation>
    </message>
    <message>
        <source>Nummer sperren</source>
        <translation>Block number</translation>
    </message>
    <message>
        <source>%1 (%2) auf die Sperrliste der FRITZ!Box setzen? Anrufe von dieser Nummer weist der Router dann ab, ohne dass ein Telefon klingelt.</source>
        <translation>Put %1 (%2) on the FRITZ!Box barring list? The router then turns calls from this number away without any phone ringing.</translation>
    </message>
    <message>
        <source>Sperren</source>
        <translation>Block</translation>
    </message>
    <message>
        <source>%1 gesperrt</source>
        <translation>%1 blocked</translation>
    </message>
    <message>
        <source>%1 nicht gesperrt: %2</source>
        <translation>%1 not blocked: %2</translation>
    </message>
    <message>
        <source>Gesperrt</source>
        <translation>Blocked</translation>
    </message>
    <message>
        <source>%1 steht schon auf der Sperrliste des Routers</source>
        <translation>%1 is already on the router&apos;s barring list</translation>
    </message>
    <message>
        <source>%1 nicht freigegeben: %2</source>
        <translation>%1 not unblocked: %2</translation>
    </message>
    <message>
        <source>%1 steht nicht auf der Sperrliste des Routers</source>
        <translation>%1 is not on the router&apos;s barring list</translation>
    </message>
    <message>
        <source>%1 freigegeben</source>
        <translation>%1 unblocked</translation>
    </message>
    <message>
        <source>Freigegeben</source>
        <translation>Unblocked</translation>
    </message>
    <message>
        <source>Sperren…</source>
        <translation>Block…</translation>
    </message>
    <message>
        <source>%1 gesperrt: Bewertung %2</source>
        <extracomment>%1 is the number, %2 the rating&apos;s score (1–9)</extracomment>
        <translation>%1 blocked: rating %2</translation>
    </message>
    <message>
        <source>Rückgängig</source>
        <translation>Undo</translation>
    </message>
</context>
<context>
    <name>TCallBarring</name>
    <message>
        <source>dem Eintrag der Sperrliste</source>
        <extracomment>names the document in &quot;XML-Fehler in %1&quot;</extracomment>
        <translation>the barring list entry</translation>
    </message>
    <message>
        <source>Der Router nennt keine Adresse seiner Sperrliste</source>
        <translation>The router names no address for its barring list</translation>
    </message>
    <message>
        <source>der Sperrliste des Routers</source>
        <extracomment>names the document in &quot;XML-Fehler in %1&quot;</extracomment>
        <translation>the router&apos;s barring list</translation>
    </message>
    <message>
        <source>Der Router nennt für einen Eintrag der Sperrliste keine Kennung; er lässt sich nicht löschen</source>
        <translation>The router names no id for an entry of its barring list; it cannot be deleted</translation>
    </message>
    <message>
        <source>Gesperrt mit Tonwacht</source>
        <translation>Blocked with Tonwacht</translation>
    </message>
</context>
<context>
    <name>TCallList</name>
    <message>
        <source>eingehend</source>
        <translation>incoming</translation>
    </message>
    <message>
        <source>verpasst</source>
        <translation>missed</translation>
    </message>
    <message>
        <source>ausgehend</source>
        <translation>outgoing</translation>
    </message>
    <message>
        <source>aktiv eingehend</source>
        <translation>active incoming</translation>
    </message>
    <message>
        <source>abgewiesen</source>
        <translation>rejected</translation>
    </message>
    <message>
        <source>aktiv ausgehend</source>
        <translation>active outgoing</translation>
    </message>
    <message>
        <source>unbekannt</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>… und %1 weitere Hinweise.</source>
        <translation>… and %1 more notes.</translation>
    </message>
    <message>
        <source>Anruf Nr. %1 der Liste ausgelassen: die Id fehlt.</source>
        <translation>Call no. %1 of the list left out: the Id is missing.</translation>
    </message>
    <message>
        <source>Anruf Nr. %1 der Liste ausgelassen: die Id „%2“ ist keine ganze Zahl.</source>
        <translation>Call no. %1 of the list left out: the Id “%2” is not a whole number.</translation>
    </message>
    <message>
        <source>Anruf Nr. %1 der Liste ausgelassen: der Typ fehlt.</source>
        <translation>Call no. %1 of the list left out: the type is missing.</translation>
    </message>
    <message>
        <source>Anruf Nr. %1 der Liste ausgelassen: der Typ „%2“ ist keine ganze Zahl.</source>
        <translation>Call no. %1 of the list left out: the type “%2” is not a whole number.</translation>
    </message>
    <message>
        <source>Anruf %1: das Datum fehlt; der Anruf steht ohne Datum in der Liste.</source>
        <translation>Call %1: the date is missing; the call is listed without a date.</translation>
    </message>
    <message>
        <source>Anruf %1: das Datum „%2“ hat nicht die Form TT.MM.JJ hh:mm; der Anruf steht ohne Datum in der Liste.</source>
        <translation>Call %1: the date “%2” is not in the form DD.MM.YY hh:mm; the call is listed without a date.</translation>
    </message>
    <message>
        <source>Anruf %1: die Dauer „%2“ hat nicht die Form h:mm; der Anruf steht ohne Dauer in der Liste.</source>
        <translation>Call %1: the duration “%2” is not in the form h:mm; the call is listed without a duration.</translation>
    </message>
    <message>
        <source>Das Dokument ist keine Anrufliste: sein Wurzelelement heißt „%1“ statt „root“.</source>
        <translation>The document is not a call list: its root element is “%1” instead of “root”.</translation>
    </message>
    <message>
        <source>Die Anrufliste hält %1 Anrufe; gelesen wurden nur die ersten %2.</source>
        <translation>The call list holds %1 calls; only the first %2 were read.</translation>
    </message>
</context>
<context>
    <name>TCallListDialog</name>
    <message>
        <source>Anrufliste</source>
        <translation>Call list</translation>
    </message>
    <message>
        <source>Nur &amp;verpasste Anrufe</source>
        <translation>Only &amp;missed calls</translation>
    </message>
    <message>
        <source>Datum</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Art</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Nummer</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>Dauer</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>&amp;Zurückrufen</source>
        <translation>Call &amp;back</translation>
    </message>
    <message>
        <source>&amp;Aktualisieren</source>
        <translation>&amp;Refresh</translation>
    </message>
    <message>
        <source>&amp;Schließen</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Die Anrufliste wird vom Router gelesen …</source>
        <translation>Reading the call list from the router …</translation>
    </message>
    <message>
        <source>Die Anrufliste kann nicht gelesen werden: %1</source>
        <translation>The call list cannot be read: %1</translation>
    </message>
    <message>
        <source>S&amp;perren…</source>
        <translation>Bl&amp;ock…</translation>
    </message>
    <message>
        <source>&amp;Freigeben</source>
        <translation>&amp;Unblock</translation>
    </message>
</context>
<context>
    <name>TCallListTexts</name>
    <message>
        <source>%1 min</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation>%1 h %2 min</translation>
    </message>
    <message>
        <source>eingehend, Gespräch läuft noch</source>
        <translation>incoming, still in progress</translation>
    </message>
    <message>
        <source>ausgehend, Gespräch läuft noch</source>
        <translation>outgoing, still in progress</translation>
    </message>
    <message>
        <source>%1 von 1 Anruf</source>
        <translation>%1 of 1 call</translation>
    </message>
    <message>
        <source>%1 von %2 Anrufen, die neuesten zuerst</source>
        <translation>%1 of %2 calls, newest first</translation>
    </message>
    <message>
        <source>1 Anruf</source>
        <translation>1 call</translation>
    </message>
    <message>
        <source>%1 Anrufe, die neuesten zuerst</source>
        <translation>%1 calls, newest first</translation>
    </message>
    <message>
        <source>unterdrückt</source>
        <translation>withheld</translation>
    </message>
    <message>
        <source>(gesperrt)</source>
        <extracomment>marks a caller whose number is on the router&apos;s barring list</extracomment>
        <translation>(blocked)</translation>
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
    <message>
        <source>Auf der Sperrliste des Routers</source>
        <translation>On the router&apos;s barring list</translation>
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
    <name>TClient</name>
    <message>
        <source>Port %1 liegt nicht im Bereich 0..65535</source>
        <translation>Port %1 is not in the range 0..65535</translation>
    </message>
    <message>
        <source>Keine Verbindung zum Router</source>
        <translation>No connection to the router</translation>
    </message>
    <message>
        <source>Die Anfrage wurde abgebrochen</source>
        <translation>The request was canceled</translation>
    </message>
    <message>
        <source>Zeitüberschreitung: der Router hat nicht rechtzeitig geantwortet</source>
        <translation>Timed out: the router did not answer in time</translation>
    </message>
    <message>
        <source>Übertragungsfehler: %1</source>
        <translation>Transfer error: %1</translation>
    </message>
    <message>
        <source>Zeile der Stückelung</source>
        <extracomment>the part of an HTTP answer that grew too large: a line of its chunked transfer coding</extracomment>
        <translation>chunk line</translation>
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
    <name>TConnect</name>
    <message>
        <source>Die Adresse %1 ist nicht bekannt</source>
        <translation>The address %1 is unknown</translation>
    </message>
    <message>
        <source>Kein Socket: %1</source>
        <translation>No socket: %1</translation>
    </message>
    <message>
        <source>Der Socket lässt sich nicht einstellen: %1</source>
        <translation>The socket cannot be set up: %1</translation>
    </message>
    <message>
        <source>Keine Verbindung zu %1: %2</source>
        <translation>No connection to %1: %2</translation>
    </message>
    <message>
        <source>Keine Verbindung zu %1 innerhalb von %2 ms</source>
        <translation>No connection to %1 within %2 ms</translation>
    </message>
</context>
<context>
    <name>TError</name>
    <message>
        <source>XML-Fehler in %1, Zeile %2, Spalte %3: %4</source>
        <translation>XML error in %1, line %2, column %3: %4</translation>
    </message>
    <message>
        <source>Die Datei %1 kann nicht geschrieben werden: %2</source>
        <translation>The file %1 cannot be written: %2</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Telefonbücher</source>
        <translation>Phone books</translation>
    </message>
    <message>
        <source>Neues Zertifikat des Routers</source>
        <translation>New router certificate</translation>
    </message>
    <message>
        <source>Der Router %1 zeigt ein anderes Zertifikat als das, dem Tonwacht bisher vertraut.<byte value="xd"/>
<byte value="xd"/>
Bisheriger Fingerabdruck (SHA-256):<byte value="xd"/>
%2<byte value="xd"/>
<byte value="xd"/>
Neuer Fingerabdruck (SHA-256):<byte value="xd"/>
%3<byte value="xd"/>
<byte value="xd"/>
Wurde der Router neu eingerichtet oder sein Zertifikat erneuert, können Sie dem neuen Zertifikat vertrauen. Sonst könnte sich ein anderes Gerät als Ihr Router ausgeben: Dann vertrauen Sie ihm nicht.<byte value="xd"/>
<byte value="xd"/>
Dem neuen Zertifikat vertrauen?</source>
        <translation>The router %1 shows a different certificate from the one Tonwacht has trusted so far.<byte value="xd"/>
<byte value="xd"/>
Previous fingerprint (SHA-256):<byte value="xd"/>
%2<byte value="xd"/>
<byte value="xd"/>
New fingerprint (SHA-256):<byte value="xd"/>
%3<byte value="xd"/>
<byte value="xd"/>
If the router was set up again or its certificate was renewed, you can trust the new certificate. Otherwise another device may be posing as your router: then don&apos;t trust it.<byte value="xd"/>
<byte value="xd"/>
Trust the new certificate?</translation>
    </message>
    <message>
        <source>Dem neuen Zertifikat des Routers %1 wird nicht vertraut; Tonwacht fragt bis zum nächsten Start nicht wieder danach.</source>
        <translation>The new certificate of the router %1 is not trusted; Tonwacht won&apos;t ask about it again until the next start.</translation>
    </message>
    <message>
        <source>Dem neuen Zertifikat des Routers %1 wird vertraut (SHA-256 %2).</source>
        <translation>The new certificate of the router %1 is now trusted (SHA-256 %2).</translation>
    </message>
    <message>
        <source>Tonwacht %1 Kabel/DSL<byte value="xd"/>
<byte value="xd"/>
Freie Software unter der MIT-Lizenz.</source>
        <translation>Tonwacht %1 Cable/DSL<byte value="xd"/>
<byte value="xd"/>
Free software under the MIT License.</translation>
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
    <message>
        <source>keine Bewertung (0–%1)</source>
        <translation>no rating (0–%1)</translation>
    </message>
</context>
<context>
    <name>TFritzBox</name>
    <message>
        <source>der Antwort von %1</source>
        <extracomment>names the document in &quot;XML-Fehler in %1&quot;; %1 is the page&apos;s address</extracomment>
        <translation>the answer from %1</translation>
    </message>
</context>
<context>
    <name>THTTPRequest</name>
    <message>
        <source>Der Router hat die Verbindung ohne Antwort geschlossen</source>
        <translation>The router closed the connection without an answer</translation>
    </message>
    <message>
        <source>der Antwort von %1</source>
        <extracomment>names the document in &quot;XML-Fehler in %1&quot;; %1 is host:port/path</extracomment>
        <translation>the answer from %1</translation>
    </message>
</context>
<context>
    <name>THttpGet</name>
    <message>
        <source>Zeitüberschreitung: keine Verbindung zum Server in der vorgesehenen Zeit</source>
        <translation>Timed out: no connection to the server within the allowed time</translation>
    </message>
    <message>
        <source>Zeitüberschreitung: der Server hat nicht rechtzeitig geantwortet</source>
        <translation>Timed out: the server did not answer in time</translation>
    </message>
    <message>
        <source>Der Server hat die Verbindung abgelehnt</source>
        <translation>The server refused the connection</translation>
    </message>
    <message>
        <source>Der Server ist nicht erreichbar</source>
        <translation>The server cannot be reached</translation>
    </message>
    <message>
        <source>Keine Verbindung zum Server möglich</source>
        <translation>Cannot connect to the server</translation>
    </message>
    <message>
        <source>Der Rechnername ist unbekannt</source>
        <translation>The host name is unknown</translation>
    </message>
    <message>
        <source>Der Rechnername %1 ist unbekannt</source>
        <translation>The host name %1 is unknown</translation>
    </message>
    <message>
        <source>Der Name des Proxys ist unbekannt</source>
        <translation>The proxy name is unknown</translation>
    </message>
    <message>
        <source>Das Zertifikat des Servers ist nicht vertrauenswürdig</source>
        <translation>The server’s certificate is not trusted</translation>
    </message>
    <message>
        <source>Die verschlüsselte Verbindung (TLS) kam nicht zustande</source>
        <translation>The encrypted connection (TLS) could not be set up</translation>
    </message>
    <message>
        <source>Übertragungsfehler: %1 (%2)</source>
        <translation>Transfer error: %1 (%2)</translation>
    </message>
    <message>
        <source>Übertragungsfehler: %1</source>
        <translation>Transfer error: %1</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 MB</translation>
    </message>
    <message>
        <source>%1 KB</source>
        <translation>%1 KB</translation>
    </message>
    <message>
        <source>%1 Byte</source>
        <translation>%1 byte</translation>
    </message>
    <message>
        <source>%1 Bytes</source>
        <translation>%1 bytes</translation>
    </message>
    <message>
        <source>Antwort des Routers zu groß (mehr als %1)</source>
        <translation>Router’s answer too large (more than %1)</translation>
    </message>
    <message>
        <source>Antwort zu groß (mehr als %1)</source>
        <translation>Answer too large (more than %1)</translation>
    </message>
    <message>
        <source>Antwort des Routers zu groß (%1 mehr als %2)</source>
        <extracomment>%1 names the part of the answer that grew past the bound %2, e.g. a header line</extracomment>
        <translation>Router’s answer too large (%1 more than %2)</translation>
    </message>
    <message>
        <source>Antwort zu groß (%1 mehr als %2)</source>
        <extracomment>%1 names the part of the answer that grew past the bound %2, e.g. a header line</extracomment>
        <translation>Answer too large (%1 more than %2)</translation>
    </message>
    <message>
        <source>Die HTTP-Bibliothek lässt sich nicht starten</source>
        <translation>The HTTP library cannot be started</translation>
    </message>
    <message>
        <source>Die HTTP-Bibliothek kann keine Anfrage anlegen</source>
        <translation>The HTTP library cannot create a request</translation>
    </message>
    <message>
        <source>Kein Speicher für die Anfrage</source>
        <translation>No memory for the request</translation>
    </message>
    <message>
        <source>Die Anfrage wurde abgebrochen</source>
        <translation>The request was canceled</translation>
    </message>
    <message>
        <source>Die Verbindung endete im Kopf der Antwort</source>
        <translation>The connection ended in the header of the answer</translation>
    </message>
    <message>
        <source>Kopfzeile</source>
        <extracomment>the part of an HTTP answer that grew too large</extracomment>
        <translation>header line</translation>
    </message>
    <message>
        <source>Der Server zeigt kein lesbares Zertifikat</source>
        <translation>The server shows no readable certificate</translation>
    </message>
    <message>
        <source>Die HTTP-Bibliothek kann das Zertifikat nicht selbst prüfen</source>
        <translation>The HTTP library cannot check the certificate itself</translation>
    </message>
</context>
<context>
    <name>TIniWriter</name>
    <message>
        <source>Der Abschnittsname „%1“ kann nicht in eine Einstellungsdatei geschrieben werden.</source>
        <translation>The section name “%1” cannot be written to a settings file.</translation>
    </message>
    <message>
        <source>Der Einstellungsname „%1“ ist ungültig: Er darf nicht leer sein und kein „=“, kein „[“ und keinen Zeilenumbruch enthalten.</source>
        <translation>The setting name “%1” is not valid: it must not be empty and must not contain “=”, “[” or a line break.</translation>
    </message>
    <message>
        <source>Der Wert für „%1“ enthält einen Zeilenumbruch oder ein ungültiges Zeichen.</source>
        <translation>The value for “%1” contains a line break or an invalid character.</translation>
    </message>
    <message>
        <source>Der Wert für „%1“ ist länger als %2 Zeichen.</source>
        <translation>The value for “%1” is longer than %2 characters.</translation>
    </message>
    <message>
        <source>Das ist keine gewöhnliche Datei.</source>
        <translation>This is not a regular file.</translation>
    </message>
    <message>
        <source>Die Datei ist zu groß für eine Einstellungsdatei.</source>
        <translation>The file is too large for a settings file.</translation>
    </message>
</context>
<context>
    <name>TIntConvert</name>
    <message>
        <source>&apos;%1&apos; ist keine gültige ganze Zahl</source>
        <translation>&apos;%1&apos; is not a valid whole number</translation>
    </message>
</context>
<context>
    <name>TJpeg</name>
    <message>
        <source>Das Bild %1 kann nicht gelesen werden: %2</source>
        <translation>The picture %1 cannot be read: %2</translation>
    </message>
    <message>
        <source>die Datei ist leer</source>
        <translation>the file is empty</translation>
    </message>
    <message>
        <source>%1 × %2 Bildpunkte sind zu viele</source>
        <translation>%1 × %2 pixels are too many</translation>
    </message>
    <message>
        <source>kein Speicher für %1 × %2 Bildpunkte</source>
        <translation>no memory for %1 × %2 pixels</translation>
    </message>
    <message>
        <source>Ein leeres Bild kann nicht als JPEG gespeichert werden</source>
        <translation>An empty picture cannot be saved as JPEG</translation>
    </message>
    <message>
        <source>Das Bild kann nicht als JPEG gespeichert werden: %1</source>
        <translation>The picture cannot be saved as JPEG: %1</translation>
    </message>
</context>
<context>
    <name>TLocalPhoneBook</name>
    <message>
        <source>Telefonbuch</source>
        <extracomment>the name of the user&apos;s own phone book as a source of callers&apos; names</extracomment>
        <translation>Phone book</translation>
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
    <name>TNewFile</name>
    <message>
        <source>es gibt sie schon, sie wird nicht überschrieben</source>
        <translation>it already exists and will not be overwritten</translation>
    </message>
    <message>
        <source>Der Ordner %1 kann nicht angelegt werden.</source>
        <translation>The folder %1 cannot be created.</translation>
    </message>
    <message>
        <source>es gibt schon %1 Dateien dieses Namens</source>
        <translation>there are already %1 files of this name</translation>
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
    <name>TProgramFolder</name>
    <message>
        <source>Der Ordner %1 kann nicht angelegt werden: %2; Programmordner bleibt %3</source>
        <translation>The folder %1 cannot be created: %2; the program folder stays %3</translation>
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
    <message>
        <source>Neuem Zertifikat vertrauen</source>
        <translation>Trust new certificate</translation>
    </message>
    <message>
        <source>Nicht vertrauen</source>
        <translation>Don&apos;t trust</translation>
    </message>
</context>
<context>
    <name>TRatingFields</name>
    <message>
        <source>Ungültiger Score in %1: &apos;%2&apos;</source>
        <translation>Invalid score in %1: &apos;%2&apos;</translation>
    </message>
    <message>
        <source>seriös</source>
        <translation>trustworthy</translation>
    </message>
    <message>
        <source>neutral</source>
        <translation>neutral</translation>
    </message>
    <message>
        <source>unseriös</source>
        <translation>untrustworthy</translation>
    </message>
    <message>
        <source>Telefonummer: %1</source>
        <translation>Phone number: %1</translation>
    </message>
    <message>
        <source>SCORE: %1 %2</source>
        <extracomment>%1 is the rating&apos;s score (1 to 9), %2 its word (seriös, neutral, unseriös)</extracomment>
        <translation>SCORE: %1 %2</translation>
    </message>
    <message>
        <source>Telefonbuch: %1</source>
        <translation>Phone book: %1</translation>
    </message>
    <message>
        <source>Ort: %1</source>
        <translation>Place: %1</translation>
    </message>
    <message>
        <source>Land: %1</source>
        <translation>Country: %1</translation>
    </message>
    <message>
        <source>Anrufer Name: %1</source>
        <translation>Caller name: %1</translation>
    </message>
    <message>
        <source>Firma: Nein</source>
        <translation>Company: No</translation>
    </message>
    <message>
        <source>Firma: Ja</source>
        <translation>Company: Yes</translation>
    </message>
</context>
<context>
    <name>TRatingService</name>
    <message>
        <source>der Antwort von %1</source>
        <extracomment>names the document in &quot;XML-Fehler in %1&quot;; %1 is the rating service&apos;s host</extracomment>
        <translation>the answer from %1</translation>
    </message>
    <message>
        <source>Bewertung</source>
        <extracomment>the rating service as a source of callers&apos; names</extracomment>
        <translation>Rating</translation>
    </message>
</context>
<context>
    <name>TRegularFile</name>
    <message>
        <source>sie ist größer als %1 Bytes</source>
        <translation>it is larger than %1 bytes</translation>
    </message>
    <message>
        <source>an ihrer Stelle steht ein Ordner, keine gewöhnliche Datei</source>
        <translation>a folder stands in its place, not a regular file</translation>
    </message>
    <message>
        <source>an ihrer Stelle steht eine Pipe (FIFO), keine gewöhnliche Datei</source>
        <translation>a pipe (FIFO) stands in its place, not a regular file</translation>
    </message>
    <message>
        <source>an ihrer Stelle steht ein Socket, keine gewöhnliche Datei</source>
        <translation>a socket stands in its place, not a regular file</translation>
    </message>
    <message>
        <source>an ihrer Stelle steht ein Gerät, keine gewöhnliche Datei</source>
        <translation>a device stands in its place, not a regular file</translation>
    </message>
    <message>
        <source>an ihrer Stelle steht ein symbolischer Verweis, keine gewöhnliche Datei</source>
        <translation>a symbolic link stands in its place, not a regular file</translation>
    </message>
    <message>
        <source>an ihrer Stelle steht etwas anderes, keine gewöhnliche Datei</source>
        <translation>something else stands in its place, not a regular file</translation>
    </message>
    <message>
        <source>Die Datei %1 kann nicht gelesen werden: %2</source>
        <translation>The file %1 cannot be read: %2</translation>
    </message>
</context>
<context>
    <name>TRingBlockPage</name>
    <message>
        <source>Sperrzeit: %1 muss eine Zahl von 0 bis %2 sein, nicht &quot;%3&quot;</source>
        <extracomment>%1 is the field&apos;s name (StartHour, EndMinute, …), %3 what was given</extracomment>
        <translation>Ring block time: %1 must be a number from 0 to %2, not &quot;%3&quot;</translation>
    </message>
</context>
<context>
    <name>TRouterBooks</name>
    <message>
        <source>Telefonbuch des Routers</source>
        <translation>Router’s phone book</translation>
    </message>
    <message>
        <source>der Datei %1</source>
        <extracomment>names the document in &quot;XML-Fehler in %1&quot;; %1 is the file&apos;s path</extracomment>
        <translation>the file %1</translation>
    </message>
</context>
<context>
    <name>TRouterMaintenance</name>
    <message>
        <source>Der Router nennt keine Adresse seiner Konfigurationsdatei</source>
        <translation>The router gives no address for its configuration file</translation>
    </message>
    <message>
        <source>Der Router nennt für die Konfigurationsdatei eine Adresse auf einem anderen Rechner; sie wird nicht geladen, damit die Anmeldung nicht dorthin geht: %1</source>
        <translation>The router gives an address on another computer for the configuration file; it is not downloaded, so that the login does not go there: %1</translation>
    </message>
    <message>
        <source>Die Konfigurationsdatei des Routers ist größer als %1 und wird nicht gespeichert</source>
        <translation>The router’s configuration file is larger than %1 and is not saved</translation>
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
    <name>TRouterPhoneBook</name>
    <message>
        <source>Das Dokument ist kein Telefonbuch: sein Wurzelelement heißt „%1“ statt „phonebooks“.</source>
        <translation>The document is not a phone book: its root element is “%1” instead of “phonebooks”.</translation>
    </message>
    <message>
        <source>Das Telefonbuch „%1“ hält %2 Kontakte; gelesen wurden nur die ersten %3.</source>
        <translation>The phone book “%1” holds %2 contacts; only the first %3 were read.</translation>
    </message>
</context>
<context>
    <name>TRouterTelephony</name>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 ms</source>
        <translation>%1 ms</translation>
    </message>
    <message>
        <source>der Router nennt eine ungültige Telefonbuchnummer: %1</source>
        <translation>the router gives an invalid phone book number: %1</translation>
    </message>
    <message>
        <source>der Router nennt %1 Telefonbücher; nur die ersten %2 werden gelesen</source>
        <translation>the router lists %1 phone books; only the first %2 are read</translation>
    </message>
    <message>
        <source>nach %1 abgebrochen: %2 von %3 Telefonbüchern nicht gelesen</source>
        <translation>stopped after %1: %2 of %3 phone books not read</translation>
    </message>
    <message>
        <source>dem Telefonbuch „%1“ des Routers</source>
        <extracomment>names the document in &quot;XML-Fehler in %1&quot;; %1 is the phone book&apos;s name</extracomment>
        <translation>the router’s phone book “%1”</translation>
    </message>
    <message>
        <source>Der Router nennt keine Adresse seiner Anrufliste</source>
        <translation>The router gives no address for its call list</translation>
    </message>
    <message>
        <source>Das Lesen der Anrufliste wurde nach %1 abgebrochen; der Router hat sie nicht rechtzeitig geliefert</source>
        <translation>Reading the call list was stopped after %1; the router did not deliver it in time</translation>
    </message>
    <message>
        <source>der Anrufliste des Routers</source>
        <extracomment>names the document in &quot;XML-Fehler in %1&quot;</extracomment>
        <translation>the router’s call list</translation>
    </message>
    <message>
        <source>die Wählhilfe des Routers ist ausgeschaltet; schalten Sie sie in seiner Oberfläche unter Telefonie &gt; Anrufe &gt; Wählhilfe ein (%1)</source>
        <extracomment>the path names the menus of the router&apos;s own web interface</extracomment>
        <translation>the router’s dialing help is turned off; turn it on in the router’s web interface under Telephony &gt; Calls &gt; Dialing Help (%1)</translation>
    </message>
    <message>
        <source>dem Benutzer fehlt im Router das Recht für diese Aktion (%1)</source>
        <translation>the user lacks the right for this action on the router (%1)</translation>
    </message>
</context>
<context>
    <name>TSecretStore</name>
    <message>
        <source>Kein Schlüsselbund erreichbar: %1</source>
        <translation>No keyring available: %1</translation>
    </message>
    <message>
        <source>Im Schlüsselbund ist unter „%1“ nichts gespeichert.</source>
        <translation>The keyring holds nothing under “%1”.</translation>
    </message>
    <message>
        <source>Zugriff verweigert: Der Schlüsselbund ist gesperrt oder hat den Zugriff abgelehnt.</source>
        <translation>Access denied: the keyring is locked or refused access.</translation>
    </message>
    <message>
        <source>Auf diesem Desktop läuft kein Passwortdienst (Secret Service, etwa gnome-keyring, KeePassXC oder KWallet).</source>
        <translation>No password service is running on this desktop (Secret Service, such as gnome-keyring, KeePassXC or KWallet).</translation>
    </message>
    <message>
        <source>Es läuft keine D-Bus-Sitzung, über die er zu finden wäre.</source>
        <translation>No D-Bus session is running through which it could be found.</translation>
    </message>
    <message>
        <source>unbekannter Fehler des Schlüsselbunds</source>
        <translation>unknown keyring error</translation>
    </message>
    <message>
        <source>Das Passwort wurde nicht gelesen: %1</source>
        <translation>The password was not read: %1</translation>
    </message>
    <message>
        <source>Das Passwort wurde nicht gespeichert: %1</source>
        <translation>The password was not saved: %1</translation>
    </message>
    <message>
        <source>Das Passwort wurde nicht entfernt: %1</source>
        <translation>The password was not removed: %1</translation>
    </message>
    <message>
        <source>Er hat nicht innerhalb von einer Sekunde geantwortet.</source>
        <translation>It did not answer within one second.</translation>
    </message>
    <message>
        <source>Er hat nicht innerhalb von %1 Sekunden geantwortet.</source>
        <translation>It did not answer within %1 seconds.</translation>
    </message>
    <message>
        <source>Er hat nicht innerhalb von %1 Millisekunden geantwortet.</source>
        <translation>It did not answer within %1 milliseconds.</translation>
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
    <message>
        <source>Dabei wird die Rufnummer des Anrufers an den Bewertungsdienst tellows gesendet.</source>
        <translation>This sends the caller&apos;s number to the rating service tellows.</translation>
    </message>
    <message>
        <source>Eine Webseite, die die öffentliche IP-Adresse Ihres Internetanschlusses anzeigt; Tonwacht ruft sie beim Start ab. Leer: der voreingestellte Dienst.</source>
        <translation>A web page that shows the public IP address of your internet connection; Tonwacht loads it at start-up. Empty: the default service.</translation>
    </message>
    <message>
        <source>Der Port der Weboberfläche der FRITZ!Box, meist 80. Über ihn liest Tonwacht die Laufzeit, die Neustarts und die Gerätedaten der FRITZ!Box.</source>
        <translation>The port of the FRITZ!Box web interface, usually 80. Tonwacht reads the FRITZ!Box uptime, restarts and device data through it.</translation>
    </message>
    <message>
        <source>Der Port der TR-064-Schnittstelle der FRITZ!Box, meist 49000. Über ihn liest Tonwacht die Anrufliste und die Telefonbücher und wählt beim Zurückrufen.</source>
        <translation>The port of the FRITZ!Box TR-064 interface, usually 49000. Tonwacht reads the call list and the phone books through it, and dials through it when you call back.</translation>
    </message>
    <message>
        <source>Dienst für die &amp;externe IP:</source>
        <translation>&amp;External IP service:</translation>
    </message>
    <message>
        <source>Der Dienst für die externe IP muss eine Webadresse sein, die mit http:// oder https:// beginnt.</source>
        <translation>The external IP service must be a web address that starts with http:// or https://.</translation>
    </message>
    <message>
        <source>nie</source>
        <extracomment>the choice of automatic blocking: never</extracomment>
        <translation>never</translation>
    </message>
    <message>
        <source>Nach einem Anruf mit dieser Bewertung oder einer schlechteren kommt die Nummer auf die Sperrliste der FRITZ!Box (die Nummern der Telefonbücher nie). Braucht das Router-Passwort.</source>
        <translation>After a call with this rating or a worse one, the number goes on the FRITZ!Box barring list (the numbers of the phone books never do). Needs the router password.</translation>
    </message>
    <message>
        <source>Automatisch sperren ab Bewertu&amp;ng:</source>
        <translation>Block automatically from ratin&amp;g:</translation>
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
    <name>TStartup</name>
    <message>
        <source>Tonwacht hat die FRITZ!Box nicht erreicht. Die Verbindung zu ihr ist noch nicht eingerichtet.<byte value="xd"/>
<byte value="xd"/>
Öffnen Sie „Einstellungen…“ (im Fenster oder im Menü des Tray-Symbols) und tragen Sie die Adresse Ihrer FRITZ!Box ein. Danach verbindet sich Tonwacht von selbst.<byte value="xd"/>
<byte value="xd"/>
Einzelheiten stehen in den Meldungen im Fenster.</source>
        <translation>Tonwacht could not reach the FRITZ!Box. The connection to it is not set up yet.<byte value="xd"/>
<byte value="xd"/>
Open “Settings…” (in the window or in the tray icon&apos;s menu) and enter your FRITZ!Box&apos;s address. Tonwacht then connects on its own.<byte value="xd"/>
<byte value="xd"/>
Details are in the messages in the window.</translation>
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
    <name>TTempFolder</name>
    <message>
        <source>Im Ordner %1 kann kein temporärer Ordner angelegt werden: %2</source>
        <translation>No temporary folder can be created in the folder %1: %2</translation>
    </message>
</context>
<context>
    <name>TTextFormat</name>
    <message>
        <source>Das Format &apos;%1&apos; ist ungültig oder passt nicht zum Argument</source>
        <translation>The format &apos;%1&apos; is not valid or does not fit the argument</translation>
    </message>
    <message>
        <source>Kein Argument für das Format &apos;%1&apos;: die Vorlage hat nur ein Argument</source>
        <translation>No argument for the format &apos;%1&apos;: the template has only one argument</translation>
    </message>
</context>
<context>
    <name>TTr64Client</name>
    <message>
        <source>Router nicht erreichbar (%1): %2</source>
        <translation>Router cannot be reached (%1): %2</translation>
    </message>
    <message>
        <source>Keine TR-064-Antwort: %1</source>
        <translation>No TR-064 answer: %1</translation>
    </message>
    <message>
        <source>Ungültiger Name einer TR-064-Aktion: %1</source>
        <translation>Invalid name of a TR-064 action: %1</translation>
    </message>
    <message>
        <source>Ungültiger Name eines TR-064-Arguments: %1</source>
        <translation>Invalid name of a TR-064 argument: %1</translation>
    </message>
    <message>
        <source>Der Router nennt keinen gültigen Port für TR-064 über TLS: %1</source>
        <translation>The router gives no valid port for TR-064 over TLS: %1</translation>
    </message>
    <message>
        <source>Router nicht erreichbar (%1, TLS): %2</source>
        <translation>Router cannot be reached (%1, TLS): %2</translation>
    </message>
    <message>
        <source>Das Zertifikat des Routers %1 ist nicht lesbar</source>
        <translation>The certificate of the router %1 cannot be read</translation>
    </message>
    <message>
        <source>Das Zertifikat des Routers %1 hat sich geändert (SHA-256 %2). Wenn der Router neu eingerichtet wurde, mit „tonwacht-box trust“ das neue Zertifikat annehmen.</source>
        <translation>The certificate of the router %1 has changed (SHA-256 %2). If the router was set up again, accept the new certificate with “tonwacht-box trust”.</translation>
    </message>
    <message>
        <source>unbekannt</source>
        <comment>a certificate&apos;s fingerprint that could not be read</comment>
        <translation>unknown</translation>
    </message>
    <message>
        <source>Der Router %1 nennt keinen Port für TR-064 über TLS mehr, obwohl seinem Zertifikat für %2 vertraut wird; Anmeldung und Aktionen gehen nicht unverschlüsselt hinaus. Wenn der Router neu eingerichtet wurde, die Zeile für %2 aus %3 löschen.</source>
        <translation>The router %1 no longer gives a port for TR-064 over TLS, although its certificate for %2 is trusted; login and actions are not sent unencrypted. If the router was set up again, delete the line for %2 from %3.</translation>
    </message>
    <message>
        <source>Der Router nennt keinen Port für TR-064 über TLS (GetSecurityPort); seine Aktionen gehen unverschlüsselt über HTTP</source>
        <translation>The router gives no port for TR-064 over TLS (GetSecurityPort); its actions go unencrypted over HTTP</translation>
    </message>
    <message>
        <source>Der Router bietet keine TR-064-Beschreibung an (%1: HTTP %2)</source>
        <translation>The router offers no TR-064 description (%1: HTTP %2)</translation>
    </message>
    <message>
        <source>Der Router verlangt eine Anmeldung, aber keine Digest-Anmeldung, die dieses Programm kennt</source>
        <translation>The router asks for a login, but not a digest login this program knows</translation>
    </message>
    <message>
        <source>Anmeldung am Router abgelehnt: falscher Benutzername oder falsches Passwort</source>
        <translation>Login to the router refused: wrong user name or wrong password</translation>
    </message>
    <message>
        <source>Der Router bietet den Dienst %1 nicht an</source>
        <translation>The router does not offer the service %1</translation>
    </message>
    <message>
        <source>Der Router meldet einen Fehler ohne UPnP-Fehlercode (HTTP 500)</source>
        <translation>The router reports an error without a UPnP error code (HTTP 500)</translation>
    </message>
    <message>
        <source>Der Router lehnt %1 ab: Fehler %2</source>
        <translation>The router refuses %1: error %2</translation>
    </message>
    <message>
        <source>Der Router lehnt %1 ab: Fehler %2 (%3)</source>
        <translation>The router refuses %1: error %2 (%3)</translation>
    </message>
    <message>
        <source>Keine TR-064-Antwort auf %1: HTTP %2</source>
        <translation>No TR-064 answer to %1: HTTP %2</translation>
    </message>
    <message>
        <source>Keine TR-064-Antwort auf %1: das Element %1Response fehlt</source>
        <translation>No TR-064 answer to %1: the element %1Response is missing</translation>
    </message>
    <message>
        <source>Der Router nennt keine gültige Adresse für die Datei</source>
        <translation>The router gives no valid address for the file</translation>
    </message>
    <message>
        <source>Die Datei des Routers kann nicht geladen werden: %1</source>
        <translation>The router’s file cannot be downloaded: %1</translation>
    </message>
    <message>
        <source>Die Datei des Routers kann nicht geladen werden: HTTP %1</source>
        <translation>The router’s file cannot be downloaded: HTTP %1</translation>
    </message>
    <message>
        <source>ohne Verschlüsselung: der Router bietet kein TLS an</source>
        <translation>without encryption: the router offers no TLS</translation>
    </message>
</context>
<context>
    <name>TTr64Status</name>
    <message>
        <source>der Gerätebeschreibung des Routers</source>
        <extracomment>names the document in &quot;XML-Fehler in %1&quot;</extracomment>
        <translation>the router’s device description</translation>
    </message>
</context>
<context>
    <name>TTr64Trust</name>
    <message>
        <source>Die Datei %1 mit den Zertifikaten der Router ist zu groß (mehr als %2 Bytes). Korrigieren oder löschen Sie sie; danach nimmt „tonwacht-box trust“ das Zertifikat des Routers neu an.</source>
        <translation>The file %1 with the routers’ certificates is too large (more than %2 bytes). Correct or delete it; then “tonwacht-box trust” accepts the router’s certificate again.</translation>
    </message>
    <message>
        <source>Die Datei %1 mit den Zertifikaten der Router kann nicht gelesen werden: %2. Korrigieren oder löschen Sie sie; danach nimmt „tonwacht-box trust“ das Zertifikat des Routers neu an.</source>
        <translation>The file %1 with the routers’ certificates cannot be read: %2. Correct or delete it; then “tonwacht-box trust” accepts the router’s certificate again.</translation>
    </message>
    <message>
        <source>Die Datei %1 mit den Zertifikaten der Router ist beschädigt (kein Text). Korrigieren oder löschen Sie sie; danach nimmt „tonwacht-box trust“ das Zertifikat des Routers neu an.</source>
        <translation>The file %1 with the routers’ certificates is damaged (no text). Correct or delete it; then “tonwacht-box trust” accepts the router’s certificate again.</translation>
    </message>
    <message>
        <source>Die Datei %1 mit den Zertifikaten der Router ist beschädigt (Zeile %2). Korrigieren oder löschen Sie sie; danach nimmt „tonwacht-box trust“ das Zertifikat des Routers neu an.</source>
        <translation>The file %1 with the routers’ certificates is damaged (line %2). Correct or delete it; then “tonwacht-box trust” accepts the router’s certificate again.</translation>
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
        <translation>Sc&amp;ripts</translation>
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
<context>
    <name>TXmlReader</name>
    <message>
        <source>Das Dokument ist tiefer als %1 Ebenen verschachtelt.</source>
        <translation>The document is nested deeper than %1 levels.</translation>
    </message>
    <message>
        <source>Das Dokument hält mehr als %1 Elemente und Attribute.</source>
        <translation>The document holds more than %1 elements and attributes.</translation>
    </message>
    <message>
        <source>Ein Element trägt mehr als %1 Attribute.</source>
        <translation>An element carries more than %1 attributes.</translation>
    </message>
    <message>
        <source>Die Dokumenttypdeklaration hält mehr als %1 Einträge.</source>
        <translation>The document type declaration holds more than %1 entries.</translation>
    </message>
    <message>
        <source>Das Dokument hat kein Element.</source>
        <translation>The document has no element.</translation>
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
