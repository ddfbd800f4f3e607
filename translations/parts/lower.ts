<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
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
        <source>Keine Verbindung zum Router</source>
        <translation>No connection to the router</translation>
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
    <name>TProgramFolder</name>
    <message>
        <source>Der Ordner %1 kann nicht angelegt werden: %2; Programmordner bleibt %3</source>
        <translation>The folder %1 cannot be created: %2; the program folder stays %3</translation>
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
</TS>
