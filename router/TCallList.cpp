#include "TCallList.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>

#include "TError.h"
#include "TPlainText.h"
#include "TXmlReader.h"

namespace {

QString Count(qint64 aValue)
{
    return QLocale(QLocale::German).toString(aValue);
}

// the names of the kinds of call, in the order of KindIndex
constexpr const char *kKindTexts[] = {
    QT_TRANSLATE_NOOP("TCallList", "eingehend"),  QT_TRANSLATE_NOOP("TCallList", "verpasst"),
    QT_TRANSLATE_NOOP("TCallList", "ausgehend"),  QT_TRANSLATE_NOOP("TCallList", "aktiv eingehend"),
    QT_TRANSLATE_NOOP("TCallList", "abgewiesen"), QT_TRANSLATE_NOOP("TCallList", "aktiv ausgehend"),
    QT_TRANSLATE_NOOP("TCallList", "unbekannt"),
};

// the place of aKind's name in kKindTexts
int KindIndex(TCallKind aKind)
{
    switch (aKind) {
    case TCallKind::Incoming:
        return 0;
    case TCallKind::Missed:
        return 1;
    case TCallKind::Outgoing:
        return 2;
    case TCallKind::ActiveIncoming:
        return 3;
    case TCallKind::Rejected:
        return 4;
    case TCallKind::ActiveOutgoing:
        return 5;
    case TCallKind::Unknown:
        break;
    }
    return 6;
}

// Elements of the largest call list read whole: kMaxCalls calls of a full router entry each.
// A Call holds 15 elements (Call, Id, Type, Caller, Called, CalledNumber, CallerNumber, Name,
// Numbertype, Device, Port, Date, Duration, Count, Path); 20 leave room for what newer
// firmware adds. A list of kMaxCalls calls is read, and more are counted.
constexpr int kMaxCallListItems = int(router::kMaxCalls) * 20;

// The fields of one Call element that the reader takes, each the text of its first child
// element of that name.
enum TField
{
    kId,
    kType,
    kCaller,
    kCalled,
    kCalledNumber,
    kCallerNumber,
    kName,
    kDevice,
    kPort,
    kNumberType,
    kDate,
    kDuration,
    kFieldCount
};

const QLatin1StringView kFieldNames[kFieldCount] = {
    QLatin1StringView("Id"),         QLatin1StringView("Type"),         QLatin1StringView("Caller"),
    QLatin1StringView("Called"),     QLatin1StringView("CalledNumber"), QLatin1StringView("CallerNumber"),
    QLatin1StringView("Name"),       QLatin1StringView("Device"),       QLatin1StringView("Port"),
    QLatin1StringView("Numbertype"), QLatin1StringView("Date"),         QLatin1StringView("Duration"),
};

struct TCallFields
{
    QString Text[kFieldCount]; ///< trimmed
    bool Present[kFieldCount] = {};

    const QString &operator[](TField aField) const { return Text[aField]; }
};

// the fields of the Call element just entered; the reader ends after its end
TCallFields ReadFields(TXmlReader &aXml)
{
    TCallFields fields;
    while (aXml.ReadChild()) {
        const QStringView name = aXml.Name();
        const auto known = std::find(std::begin(kFieldNames), std::end(kFieldNames), name);
        const qsizetype field = known - std::begin(kFieldNames);
        if (known == std::end(kFieldNames) || fields.Present[field]) {
            aXml.Skip();
            continue;
        }
        fields.Present[field] = true;
        fields.Text[field] = aXml.ReadText().trimmed();
    }
    return fields;
}

// Collects the notes of one reading, at most kMaxCallListNotes, and counts the rest.
class TNotes
{
public:
    explicit TNotes(QStringList &aNotes)
        : fNotes(aNotes)
    {
    }

    void Add(const QString &aNote)
    {
        if (fNotes.size() < router::kMaxCallListNotes)
            fNotes.append(aNote);
        else
            ++fMore;
    }

    /// Appends the count of the notes left out, if any.
    void Finish()
    {
        if (fMore > 0)
            fNotes.append(QCoreApplication::translate("TCallList", "… und %1 weitere Hinweise.").arg(Count(fMore)));
    }

private:
    QStringList &fNotes;
    qint64 fMore = 0;
};

// The integer of a call's field aName; false with a note when it is missing or no integer:
// aMissing (%1 the call's place) or aNotInteger (%1 the place, %2 the text), both texts of the
// context TCallList
template<typename TValue>
bool ReadInteger(const TCallFields &aCall, TField aField, const char *aMissing, const char *aNotInteger, qint64 aPlace,
                 TNotes &aNotes, TValue &aValue)
{
    const QString &text = aCall[aField];
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (ok && value >= qint64(std::numeric_limits<TValue>::min())
        && value <= qint64(std::numeric_limits<TValue>::max())) {
        aValue = TValue(value);
        return true;
    }
    if (!aCall.Present[aField])
        aNotes.Add(QCoreApplication::translate("TCallList", aMissing).arg(Count(aPlace)));
    else
        aNotes.Add(
            QCoreApplication::translate("TCallList", aNotInteger).arg(Count(aPlace), platform::ErrorExcerpt(text)));
    return false;
}

// One Call element; false when it is left out.
bool ReadCall(const TCallFields &aElement, qint64 aPlace, TNotes &aNotes, TCall &aCall)
{
    if (!ReadInteger(
            aElement, kId, QT_TRANSLATE_NOOP("TCallList", "Anruf Nr. %1 der Liste ausgelassen: die Id fehlt."),
            QT_TRANSLATE_NOOP("TCallList", "Anruf Nr. %1 der Liste ausgelassen: die Id „%2“ ist keine ganze Zahl."),
            aPlace, aNotes, aCall.Id)
        || !ReadInteger(
            aElement, kType, QT_TRANSLATE_NOOP("TCallList", "Anruf Nr. %1 der Liste ausgelassen: der Typ fehlt."),
            QT_TRANSLATE_NOOP("TCallList", "Anruf Nr. %1 der Liste ausgelassen: der Typ „%2“ ist keine ganze Zahl."),
            aPlace, aNotes, aCall.Type))
        return false;
    aCall.Kind = router::CallKindOf(aCall.Type);

    const QString &caller = aElement[kCaller];
    const QString &called = aElement[kCalled];
    const bool incoming = aCall.Kind == TCallKind::Unknown ? !caller.isEmpty() : router::IsIncoming(aCall.Kind);
    aCall.Number = incoming ? caller : called;
    aCall.OwnNumber = aElement[incoming ? kCalledNumber : kCallerNumber];
    aCall.Name = platform::OneLine(aElement[kName]);
    aCall.Device = platform::OneLine(aElement[kDevice]);
    aCall.Port = aElement[kPort];
    aCall.NumberType = aElement[kNumberType];

    const QString id = QString::number(aCall.Id);
    const QString &date = aElement[kDate];
    aCall.Date = router::ReadCallDate(date);
    if (!aCall.Date.isValid()) {
        if (date.isEmpty())
            aNotes.Add(QCoreApplication::translate(
                           "TCallList", "Anruf %1: das Datum fehlt; der Anruf steht ohne Datum in der Liste.")
                           .arg(id));
        else
            aNotes.Add(QCoreApplication::translate(
                           "TCallList",
                           "Anruf %1: das Datum „%2“ hat nicht die Form TT.MM.JJ hh:mm; der Anruf steht ohne "
                           "Datum in der Liste.")
                           .arg(id, platform::ErrorExcerpt(date)));
    }
    const QString &duration = aElement[kDuration];
    aCall.DurationSeconds = router::ReadCallDuration(duration);
    if (aCall.DurationSeconds < 0)
        aNotes.Add(QCoreApplication::translate(
                       "TCallList",
                       "Anruf %1: die Dauer „%2“ hat nicht die Form h:mm; der Anruf steht ohne Dauer in der Liste.")
                       .arg(id, platform::ErrorExcerpt(duration)));
    return true;
}

} // namespace

namespace router {

TCallList ReadCallList(const QByteArray &aXml, const QString &aSource, qint64 aMaxCalls)
{
    TXmlReader xml(aXml, aSource, kMaxCallListItems);
    xml.ReadRoot();
    if (xml.Name() != QLatin1StringView("root")) {
        // a document that is no call list is still read whole first: an error of form in it
        // says more than its name
        const int line = xml.Line();
        const int column = xml.Column();
        const QString name = xml.Name().toString();
        xml.ReadToEnd();
        xml.Fail(line, column,
                 QCoreApplication::translate(
                     "TCallList", "Das Dokument ist keine Anrufliste: sein Wurzelelement heißt „%1“ statt „root“.")
                     .arg(platform::ErrorExcerpt(name)));
    }
    TCallList list;
    TNotes notes(list.Notes);
    bool timestamp = false;
    while (xml.ReadChild()) {
        if (!timestamp && xml.Name() == QLatin1StringView("timestamp")) {
            timestamp = true;
            list.Timestamp = xml.ReadText().trimmed();
            continue;
        }
        if (xml.Name() != QLatin1StringView("Call")) {
            xml.Skip();
            continue;
        }
        ++list.CallsInDocument;
        if (list.CallsInDocument > aMaxCalls) {
            list.Cut = true;
            xml.Skip();
            continue;
        }
        TCall call;
        if (ReadCall(ReadFields(xml), list.CallsInDocument, notes, call))
            list.Calls.append(std::move(call));
    }
    xml.ReadToEnd();
    notes.Finish();
    if (list.Cut)
        list.Notes.append(
            QCoreApplication::translate("TCallList", "Die Anrufliste hält %1 Anrufe; gelesen wurden nur die ersten %2.")
                .arg(Count(list.CallsInDocument), Count(qMax<qint64>(aMaxCalls, 0))));
    return list;
}

TCallKind CallKindOf(int aType)
{
    switch (aType) {
    case 1:
    case 2:
    case 3:
    case 9:
    case 10:
    case 11:
        return TCallKind(aType);
    default:
        return TCallKind::Unknown;
    }
}

QString CallKindText(TCallKind aKind)
{
    return QCoreApplication::translate("TCallList", kKindTexts[KindIndex(aKind)]);
}

QString CallKindFileText(TCallKind aKind)
{
    return QString::fromUtf8(kKindTexts[KindIndex(aKind)]);
}

bool IsIncoming(TCallKind aKind)
{
    return aKind == TCallKind::Incoming || aKind == TCallKind::Missed || aKind == TCallKind::ActiveIncoming
        || aKind == TCallKind::Rejected;
}

QDateTime ReadCallDate(const QString &aText)
{
    static const QRegularExpression form(
        QStringLiteral("^([0-9]{2})\\.([0-9]{2})\\.([0-9]{2}|[0-9]{4}) ([0-9]{1,2}):([0-9]{2})$"));
    const QRegularExpressionMatch match = form.match(aText.trimmed());
    if (!match.hasMatch())
        return QDateTime();
    int year = match.capturedView(3).toInt();
    // the router writes two digits; its calls are of this century
    if (match.capturedLength(3) == 2)
        year += 2000;
    const QDate date(year, match.capturedView(2).toInt(), match.capturedView(1).toInt());
    const QTime time(match.capturedView(4).toInt(), match.capturedView(5).toInt());
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    const QDateTime moment(date, time);
    // a time that local time skips when the clocks go forward: the router's clock went on,
    // so did the call
    return moment.isValid() ? moment : QDateTime(date, time.addSecs(3600));
}

int ReadCallDuration(const QString &aText)
{
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,5}):([0-5][0-9])$"));
    const QString text = aText.trimmed();
    if (text.isEmpty())
        return 0;
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return -1;
    return match.capturedView(1).toInt() * 3600 + match.capturedView(2).toInt() * 60;
}

QList<TCall> MissedOnly(const QList<TCall> &aCalls)
{
    QList<TCall> calls;
    std::copy_if(aCalls.cbegin(), aCalls.cend(), std::back_inserter(calls),
                 [](const TCall &aCall) { return aCall.Kind == TCallKind::Missed; });
    return calls;
}

QList<TCall> NewerThan(const QList<TCall> &aCalls, int aDays, const QDateTime &aNow)
{
    const QDateTime from = aNow.addDays(-qMax(aDays, 0));
    QList<TCall> calls;
    std::copy_if(aCalls.cbegin(), aCalls.cend(), std::back_inserter(calls),
                 [&from](const TCall &aCall) { return aCall.Date.isValid() && aCall.Date >= from; });
    return calls;
}

QList<TCall> NewestFirst(QList<TCall> aCalls)
{
    std::stable_sort(aCalls.begin(), aCalls.end(), [](const TCall &aFirst, const TCall &aSecond) {
        if (aFirst.Date.isValid() != aSecond.Date.isValid())
            return aFirst.Date.isValid();
        if (aFirst.Date != aSecond.Date)
            return aFirst.Date > aSecond.Date;
        return aFirst.Id > aSecond.Id;
    });
    return aCalls;
}

} // namespace router
