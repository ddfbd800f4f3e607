/*
 * Reads the router's answering machines and their messages through TR-064 and acts on single
 * messages. ReadTamList and ReadTamMessageList turn the router's XML into structs, keeping what
 * they can and collecting a translated note for each thing they leave out. ReadTamMessages asks
 * for the machine list, then for each machine that is switched on fetches the URL of its message
 * list and downloads that list. It merges, sorts and caps the messages under one deadline for all
 * these calls. DownloadTamMessage, MarkTamMessage and DeleteTamMessage take the machine index, the
 * message index and the recording URL that the lists filled in.
 */
#include "TAnsweringMachine.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocale>
#include <QUrl>
#include <QUrlQuery>

#include "TCallList.h"
#include "TDeadlineScope.h"
#include "TError.h"
#include "TPlainText.h"
#include "TTr64Client.h"
#include "TXmlReader.h"

namespace router {

namespace {

QString Tam()
{
    return QString::fromLatin1(kTamService);
}

QString Count(qint64 aValue)
{
    // German grouping is used for the counts in the notes: 1234 becomes "1.234".
    return QLocale(QLocale::German).toString(aValue);
}

// Elements and attributes of the largest message list read whole: a Message holds eleven
// elements, twenty leave room for what newer firmware adds; lists of four times the bound are
// still counted.
constexpr int kMaxMessageListItems = int(kMaxTamMessages) * 4 * 20;
// the same for the list of machines
constexpr int kMaxTamListItems = int(kMaxTams) * 4 * 20;

// the texts of the child elements of the element just entered, the first of each name, trimmed
QMap<QString, QString> ReadFields(TXmlReader &aXml)
{
    QMap<QString, QString> fields;
    while (aXml.ReadChild()) {
        const QString name = aXml.Name().toString();
        // Only the first element of each name counts; a repeated one is read past unread, so a
        // second Index cannot replace the first.
        if (fields.contains(name)) {
            aXml.Skip();
            continue;
        }
        fields.insert(name, aXml.ReadText().trimmed());
    }
    return fields;
}

// reads on to the document element and raises TXmlError with aWrongRoot (%1 the name found)
// when it is not aRoot
void ExpectRoot(TXmlReader &aXml, QLatin1StringView aRoot, const QString &aWrongRoot)
{
    // Leaves the reader on the document element, so the caller's ReadChild calls walk that
    // element's children.
    aXml.ReadRoot();
    if (aXml.Name() == aRoot)
        return;
    // read whole first: an error of form in it says more than its name
    const int line = aXml.Line();
    const int column = aXml.Column();
    const QString name = aXml.Name().toString();
    aXml.ReadToEnd();
    // The position is taken before ReadToEnd moves the reader on, so the error points at the root
    // element itself.
    aXml.Fail(line, column, aWrongRoot.arg(platform::ErrorExcerpt(name)));
}

// a non-negative index that fits an int; false otherwise
bool ReadIndex(const QString &aText, int &aIndex)
{
    bool ok = false;
    const int value = aText.toInt(&ok);
    // An empty or missing text fails toInt, so a message or machine without an Index is rejected
    // as well; ok is false for a value beyond int, and negative values are refused explicitly.
    if (!ok || value < 0 || !platform::IsAllDigits(aText))
        return false;
    aIndex = value;
    return true;
}

// the session id in aUrl's query; empty when there is none
QString SessionIdOf(const QString &aUrl)
{
    // For "/download.lua?path=x&sid=abc" this gives "abc"; a URL without sid gives an empty
    // string, and WithSessionId then adds nothing.
    return QUrlQuery(QUrl(aUrl).query()).queryItemValue(QStringLiteral("sid"), QUrl::FullyDecoded);
}

// aPath with "sid=aSessionId" added to its query
QString WithSessionId(const QString &aPath, const QString &aSessionId)
{
    // An empty path stays empty, so a message without a recording keeps an empty RecordingUrl, and
    // DownloadTamMessage rejects it.
    if (aPath.isEmpty() || aSessionId.isEmpty())
        return aPath;
    // The separator depends on the path: "/download.lua?path=x" gets "&sid=…", while a path
    // without a query gets "?sid=…".
    return aPath + (aPath.contains(u'?') ? u'&' : u'?') + QStringLiteral("sid=") + aSessionId;
}

} // namespace

TTamList ReadTamList(const QByteArray &aXml, const QString &aSource)
{
    TXmlReader xml(aXml, aSource, kMaxTamListItems);
    ExpectRoot(xml, QLatin1StringView("List"),
               QCoreApplication::translate(
                   "TAnsweringMachine",
                   "Das Dokument ist keine Liste der Anrufbeantworter: sein Wurzelelement heißt „%1“ statt „List“."));
    TTamList list;
    qint64 items = 0;
    // A field is filled by its first element only; a repeated TAMRunning, Stick, Status or
    // Capacity is read past.
    const auto text = [&xml](QString &aField) {
        if (aField.isEmpty())
            aField = xml.ReadText().trimmed();
        else
            xml.Skip();
    };
    while (xml.ReadChild()) {
        const QStringView name = xml.Name();
        if (name == QLatin1StringView("TAMRunning"))
            text(list.Running);
        else if (name == QLatin1StringView("Stick"))
            text(list.Stick);
        else if (name == QLatin1StringView("Status"))
            text(list.Status);
        else if (name == QLatin1StringView("Capacity"))
            text(list.Capacity);
        else if (name != QLatin1StringView("Item") || ++items > kMaxTams)
            xml.Skip();
        else {
            const QMap<QString, QString> fields = ReadFields(xml);
            TTam tam;
            // An Item rejected here has already used one place of the kMaxTams bound, and its
            // fields have already been read, so the continue goes on with the next sibling.
            if (!ReadIndex(fields.value(QStringLiteral("Index")), tam.Index)) {
                list.Notes.append(
                    QCoreApplication::translate(
                        "TAnsweringMachine",
                        "Anrufbeantworter Nr. %1 der Liste ausgelassen: der Index „%2“ ist keine Zahl.")
                        .arg(Count(items), platform::ErrorExcerpt(fields.value(QStringLiteral("Index")))));
                continue;
            }
            // Only the text "1" switches a flag on; "0", an empty field or any other text leaves
            // it off.
            tam.Enabled = fields.value(QStringLiteral("Enable")) == QLatin1String("1");
            tam.Display = fields.value(QStringLiteral("Display")) == QLatin1String("1");
            tam.Name = platform::OneLine(fields.value(QStringLiteral("Name")));
            list.Tams.append(tam);
        }
    }
    xml.ReadToEnd();
    if (items > kMaxTams)
        list.Notes.append(QCoreApplication::translate("TAnsweringMachine",
                                                      "Der Router nennt %1 Anrufbeantworter; gelesen wurden nur die "
                                                      "ersten %2.")
                              .arg(Count(items), Count(kMaxTams)));
    return list;
}

TTamMessageList ReadTamMessageList(const QByteArray &aXml, const QString &aSource, int aTam, const QString &aSessionId,
                                   qint64 aMaxMessages)
{
    TXmlReader xml(aXml, aSource, kMaxMessageListItems);
    ExpectRoot(xml, QLatin1StringView("Root"),
               QCoreApplication::translate(
                   "TAnsweringMachine",
                   "Das Dokument ist keine Nachrichtenliste: sein Wurzelelement heißt „%1“ statt „Root“."));
    TTamMessageList list;
    qint64 notesLeftOut = 0;
    // Notes are kept up to kMaxCallListNotes; any further notes are only counted and summed up in
    // one last note after the list.
    const auto note = [&list, &notesLeftOut](const QString &aNote) {
        if (list.Notes.size() < kMaxCallListNotes)
            list.Notes.append(aNote);
        else
            ++notesLeftOut;
    };
    while (xml.ReadChild()) {
        if (xml.Name() != QLatin1StringView("Message")) {
            xml.Skip();
            continue;
        }
        // Every Message element is counted in InDocument, even one past aMaxMessages that is read
        // past, so the caller can tell how many the list held.
        if (++list.InDocument > aMaxMessages) {
            xml.Skip();
            continue;
        }
        const QMap<QString, QString> fields = ReadFields(xml);
        TTamMessage message;
        message.Tam = aTam;
        const QString index = fields.value(QStringLiteral("Index"));
        if (!ReadIndex(index, message.Index)) {
            note(QCoreApplication::translate("TAnsweringMachine",
                                             "Nachricht Nr. %1 der Liste ausgelassen: der Index „%2“ ist keine Zahl.")
                     .arg(Count(list.InDocument), platform::ErrorExcerpt(index)));
            continue;
        }
        message.Number = fields.value(QStringLiteral("Number"));
        message.Name = platform::OneLine(fields.value(QStringLiteral("Name")));
        message.Called = fields.value(QStringLiteral("Called"));
        message.New = fields.value(QStringLiteral("New")) == QLatin1String("1");
        message.Path = fields.value(QStringLiteral("Path"));
        message.RecordingUrl = WithSessionId(message.Path, aSessionId);
        const QString id = QString::number(message.Index);
        const QString date = fields.value(QStringLiteral("Date"));
        // A date that cannot be read keeps the message in the list with a null Date; the note
        // names it by its index.
        message.Date = ReadCallDate(date);
        if (!message.Date.isValid())
            note(QCoreApplication::translate(
                     "TAnsweringMachine",
                     "Nachricht %1: das Datum „%2“ hat nicht die Form TT.MM.JJ hh:mm; sie steht ohne Datum in der "
                     "Liste.")
                     .arg(id, platform::ErrorExcerpt(date)));
        const QString duration = fields.value(QStringLiteral("Duration"));
        // A missing length gives -1 directly; a length that cannot be read counts as unknown when
        // ReadCallDuration returns a negative value, and either case gets the note below.
        message.DurationSeconds = duration.isEmpty() ? -1 : ReadCallDuration(duration);
        if (message.DurationSeconds < 0)
            note(QCoreApplication::translate(
                     "TAnsweringMachine",
                     "Nachricht %1: die Dauer „%2“ hat nicht die Form h:mm; sie steht ohne Dauer in der Liste.")
                     .arg(id, platform::ErrorExcerpt(duration)));
        list.Messages.append(message);
    }
    xml.ReadToEnd();
    if (notesLeftOut > 0)
        list.Notes.append(
            QCoreApplication::translate("TAnsweringMachine", "… und %1 weitere Hinweise.").arg(Count(notesLeftOut)));
    return list;
}

QList<TTamMessage> NewestTamMessagesFirst(QList<TTamMessage> aMessages)
{
    // stable_sort keeps the router's order for messages that compare equal in every key. Messages
    // with a valid date come before those without; later dates come first; the same date puts
    // machine 1 before machine 0, and then the higher message index first, so messages 7 and 3 of
    // one machine at one minute come as 7, then 3.
    std::stable_sort(aMessages.begin(), aMessages.end(), [](const TTamMessage &aFirst, const TTamMessage &aSecond) {
        if (aFirst.Date.isValid() != aSecond.Date.isValid())
            return aFirst.Date.isValid();
        if (aFirst.Date != aSecond.Date)
            return aFirst.Date > aSecond.Date;
        if (aFirst.Tam != aSecond.Tam)
            return aFirst.Tam > aSecond.Tam;
        return aFirst.Index > aSecond.Index;
    });
    return aMessages;
}

TTamList FetchTamList(TTr64Client &aClient)
{
    // A GetList answer without NewTAMList yields an empty string, which goes to ReadTamList as the
    // document.
    const QString xml = aClient.Call(Tam(), QStringLiteral("GetList")).value(QStringLiteral("NewTAMList"));
    //: names the document in "XML-Fehler in %1"
    return ReadTamList(xml.toUtf8(),
                       QCoreApplication::translate("TAnsweringMachine", "der Liste der Anrufbeantworter des Routers"));
}

TTamMessages ReadTamMessages(TTr64Client &aClient, const TListLimits &aLimits)
{
    // One deadline covers every call below, the list of machines and each message list together,
    // rather than one deadline per request.
    const QDeadlineTimer deadline(aLimits.TotalTimeMs);
    const TDeadlineScope bounded(aClient, deadline);
    const TTamList tams = FetchTamList(aClient);
    TTamMessages result;
    result.Tams = tams.Tams;
    result.Notes = tams.Notes;
    qint64 inDocuments = 0;
    qint64 pastListBounds = 0;
    for (const TTam &tam : tams.Tams) {
        // Machines that are switched off are skipped, but they remain in result.Tams.
        if (!tam.Enabled)
            continue;
        const QString url = aClient
                                .Call(Tam(), QStringLiteral("GetMessageList"),
                                      {{QStringLiteral("NewIndex"), QString::number(tam.Index)}})
                                .value(QStringLiteral("NewURL"));
        // A GetMessageList answer without a usable URL ends the whole reading with an error rather
        // than skipping that machine.
        if (url.trimmed().isEmpty())
            throw TTr64Error(TTr64Error::TKind::NotTr64,
                             QCoreApplication::translate("TAnsweringMachine",
                                                         "Der Router nennt keine Adresse der Nachrichtenliste von "
                                                         "Anrufbeantworter %1")
                                 .arg(QString::number(tam.Index)));
        //: names the document in "XML-Fehler in %1"; %1 is the machine's index
        const QString source =
            QCoreApplication::translate("TAnsweringMachine", "der Nachrichtenliste von Anrufbeantworter %1")
                .arg(QString::number(tam.Index));
        const TTamMessageList list =
            ReadTamMessageList(aClient.Download(url), source, tam.Index, SessionIdOf(url), kMaxTamMessages);
        inDocuments += list.InDocument;
        // Example: machines with 400 and 600 messages give InDocument values 400 and 600; the
        // second list reads only 500, so 100 count as past its bound.
        pastListBounds += qMax<qint64>(list.InDocument - kMaxTamMessages, 0);
        result.Messages += list.Messages;
        result.Notes += list.Notes;
    }
    result.Messages = NewestTamMessagesFirst(result.Messages);
    const qint64 read = result.Messages.size();
    // The 500 kept are the newest over all machines, because the merged list is sorted before it
    // is cut.
    if (read > kMaxTamMessages)
        result.Messages.resize(kMaxTamMessages);
    // what a list held past its own bound counts as left out as well
    result.LeftOut = read - result.Messages.size() + pastListBounds;
    if (result.LeftOut > 0)
        result.Notes.append(QCoreApplication::translate("TAnsweringMachine",
                                                        "Die Anrufbeantworter halten %1 Nachrichten; gezeigt werden "
                                                        "nur die %2 neuesten, %3 sind ausgelassen.")
                                .arg(Count(inDocuments), Count(result.Messages.size()), Count(result.LeftOut)));
    return result;
}

QByteArray DownloadTamMessage(TTr64Client &aClient, const TTamMessage &aMessage, qint64 aMaxBytes)
{
    // A message whose list gave no Path has an empty RecordingUrl; it is rejected here before any
    // request is made.
    if (aMessage.RecordingUrl.trimmed().isEmpty())
        throw TTr64Error(
            TTr64Error::TKind::NotTr64,
            QCoreApplication::translate("TAnsweringMachine", "Der Router nennt für die Nachricht %1 keine Aufnahme")
                .arg(QString::number(aMessage.Index)));
    // The bound is passed to Download; the header comment says a larger recording raises
    // Unreachable.
    QByteArray recording = aClient.Download(aMessage.RecordingUrl, aMaxBytes);
    if (!IsWav(recording))
        throw TTr64Error(TTr64Error::TKind::NotTr64,
                         QCoreApplication::translate("TAnsweringMachine",
                                                     "Die Aufnahme der Nachricht %1 ist keine WAV-Datei (sie beginnt "
                                                     "nicht mit „RIFF“…„WAVE“); sie wird nicht gespeichert")
                             .arg(QString::number(aMessage.Index)));
    return recording;
}

void MarkTamMessage(TTr64Client &aClient, int aTam, int aIndex, bool aHeard)
{
    // NewIndex carries the machine's index and NewMessageIndex the message's; NewMarkedAsRead is
    // "1" for heard and "0" to make the message new again.
    aClient.Call(Tam(), QStringLiteral("MarkMessage"),
                 {{QStringLiteral("NewIndex"), QString::number(aTam)},
                  {QStringLiteral("NewMessageIndex"), QString::number(aIndex)},
                  {QStringLiteral("NewMarkedAsRead"), aHeard ? QStringLiteral("1") : QStringLiteral("0")}});
}

void DeleteTamMessage(TTr64Client &aClient, int aTam, int aIndex)
{
    aClient.Call(Tam(), QStringLiteral("DeleteMessage"),
                 {{QStringLiteral("NewIndex"), QString::number(aTam)},
                  {QStringLiteral("NewMessageIndex"), QString::number(aIndex)}});
}

bool IsWav(const QByteArray &aBytes)
{
    // Bytes 0 to 3 must be "RIFF" and bytes 8 to 11 "WAVE"; the length in bytes 4 to 7 is not
    // checked. Fewer than 12 bytes never count as a WAV file.
    return aBytes.size() >= 12 && aBytes.startsWith("RIFF") && aBytes.mid(8, 4) == "WAVE";
}

QString TamDurationText(int aSeconds)
{
    // Any negative value means the length is not known; the check also keeps / and % away from
    // negative numbers.
    if (aSeconds < 0)
        return QStringLiteral("–");
    // 125 seconds give "2:05", and 60 gives "1:00"; the minutes are not capped, so 3600 gives
    // "60:00".
    return QString::number(aSeconds / 60) + u':' + QString::number(aSeconds % 60).rightJustified(2, u'0');
}

} // namespace router
