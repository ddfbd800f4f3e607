// The router's call list download read into calls (tests/data/routers/calllist_every_type.xml:
// one call of every type and one of a type the program does not know), its dates and
// durations, the calls it leaves out and the filters over it.

#include <algorithm>
#include <ctime>

#include <gtest/gtest.h>

#include "TCallList.h"
#include "TError.h"
#include "TPrintTo.h"
#include "TTestData.h"

namespace {

// Source name handed to every ReadCallList call; CallListErrorTest expects it inside the message
// prefix, so a change here must be mirrored there.
const QString kSource = QStringLiteral("der Datei anrufliste.xml");

// Parses the fixture afresh on each call; the rows of CallListTypeTest share one parse through a
// static, while the other tests each pay for their own.
TCallList EveryType()
{
    return router::ReadCallList(TestData(QStringLiteral("routers/calllist_every_type.xml")), kSource);
}

// Keeps the order of aCalls, so comparing the result with a list checks both which calls are
// present and their sequence.
QList<qint64> Ids(const QList<TCall> &aCalls)
{
    QList<qint64> ids;
    for (const TCall &call : aCalls)
        ids.append(call.Id);
    return ids;
}

// Builds a local-time value with zero seconds; the expected dates of every table are made this
// way.
QDateTime At(int aYear, int aMonth, int aDay, int aHour, int aMinute)
{
    return QDateTime(QDate(aYear, aMonth, aDay), QTime(aHour, aMinute));
}

// ---- one call of every type -------------------------------------------------------------

struct TCallRow
{
    // Suffix of the generated test name, so it must stay a valid identifier and be unique within
    // kCallRows.
    const char *Name;
    qint64 Id;
    // Raw number from the Type element; it stays set even when Kind is TCallKind::Unknown, as the
    // UnknownType row shows.
    int Type;
    TCallKind Kind;
    // Expected output of router::CallKindText for Kind, not a field of TCall.
    QString KindText;
    QString Number;
    QString OwnNumber;
    // Compared with TCall::Name; it is named apart from the row's own Name, which only labels the
    // test.
    QString CallName;
    QDateTime Date;
    // Seconds as ReadCallDuration returns them: 300 matches 0:05 and 4020 matches 1:07 in
    // kDurationRows.
    int DurationSeconds;
    QString Device;
};

class CallListTypeTest : public ::testing::TestWithParam<TCallRow>
{};

TEST_P(CallListTypeTest, ReadsTheCall)
{
    // Static, so the fixture is read once for all rows of this parameterized test rather than once
    // per row.
    static const TCallList list = EveryType();
    const TCallRow &row = GetParam();
    // Looks the call up by Id, so a row does not depend on the call's position; the ASSERT ends
    // the row before the end iterator could be dereferenced.
    const auto found =
        std::find_if(list.Calls.cbegin(), list.Calls.cend(), [&row](const TCall &aCall) { return aCall.Id == row.Id; });
    ASSERT_NE(found, list.Calls.cend());
    EXPECT_EQ(found->Type, row.Type);
    EXPECT_EQ(found->Kind, row.Kind);
    // Checks the German label through the function, which maps the kind, rather than anything
    // stored in the call.
    EXPECT_EQ(router::CallKindText(found->Kind), row.KindText);
    EXPECT_EQ(found->Number, row.Number);
    EXPECT_EQ(found->OwnNumber, row.OwnNumber);
    EXPECT_EQ(found->Name, row.CallName);
    EXPECT_EQ(found->Date, row.Date);
    EXPECT_EQ(found->DurationSeconds, row.DurationSeconds);
    EXPECT_EQ(found->Device, row.Device);
}

// Own number expected on the incoming, missed, rejected and active incoming rows; the two outgoing
// rows expect the prefixed form below.
const QString kOwn = QStringLiteral("7654321");
const QString kOwnSip = QStringLiteral("SIP: 7654321");

// One row per known kind plus a second missed row whose number is withheld, so its Number and
// CallName stay empty; both missed rows carry Type 2.
const TCallRow kCallRows[] = {
    {"Incoming", 102, 1, TCallKind::Incoming, QStringLiteral("eingehend"), QStringLiteral("0301234567"), kOwn,
     QStringLiteral("Jürgen Müller"), At(2026, 12, 1, 9, 5), 300, QStringLiteral("Anrufbeantworter")},
    {"Missed", 101, 2, TCallKind::Missed, QStringLiteral("verpasst"), QStringLiteral("030 7654321"), kOwn,
     QStringLiteral("Bäckerei Süß & Söhne"), At(2026, 11, 30, 16, 45), 0, QString()},
    {"MissedWithheld", 103, 2, TCallKind::Missed, QStringLiteral("verpasst"), QString(), kOwn, QString(),
     At(2026, 12, 10, 7, 15), 0, QString()},
    {"Outgoing", 104, 3, TCallKind::Outgoing, QStringLiteral("ausgehend"), QStringLiteral("004420 7946 0958"), kOwnSip,
     QString(), At(2026, 12, 12, 18, 2), 4020, QStringLiteral("Wohnzimmer")},
    {"ActiveIncoming", 106, 9, TCallKind::ActiveIncoming, QStringLiteral("aktiv eingehend"),
     QStringLiteral("015112345678"), kOwn, QStringLiteral("Jürgen Müller"), At(2026, 12, 13, 20, 35), 0,
     QStringLiteral("Küche")},
    {"Rejected", 105, 10, TCallKind::Rejected, QStringLiteral("abgewiesen"), QStringLiteral("08001234567"), kOwn,
     QString(), At(2026, 12, 12, 20, 34), 0, QString()},
    {"ActiveOutgoing", 107, 11, TCallKind::ActiveOutgoing, QStringLiteral("aktiv ausgehend"),
     QStringLiteral("0891234567"), kOwnSip, QString(), At(2026, 12, 13, 20, 40), 0, QStringLiteral("Wohnzimmer")},
    // a type the program does not know keeps its number; the other party is the caller
    {"UnknownType", 100, 6, TCallKind::Unknown, QStringLiteral("unbekannt"), QStringLiteral("**610"),
     QStringLiteral("**611"), QString(), At(2026, 11, 29, 12, 0), 60, QStringLiteral("Küche")},
};

// Names each instance after its row, for example Router/CallListTypeTest.ReadsTheCall/Incoming.
INSTANTIATE_TEST_SUITE_P(Router, CallListTypeTest, ::testing::ValuesIn(kCallRows),
                         [](const ::testing::TestParamInfo<TCallRow> &aInfo) { return std::string(aInfo.param.Name); });

TEST(CallListTest, ReadsEveryCallInTheRoutersOrder)
{
    const TCallList list = EveryType();
    // The reader keeps the document's order, which here runs from 107 down to 100; NewestFirst at
    // the end of the file confirms that this order is already newest first.
    EXPECT_EQ(Ids(list.Calls), (QList<qint64> {107, 106, 105, 104, 103, 102, 101, 100}));
    // Counts every Call element; it equals Calls.size() here only because none is left out.
    EXPECT_EQ(list.CallsInDocument, 8);
    EXPECT_FALSE(list.Cut);
    // On failure the streamed join prints every note, one per line.
    EXPECT_TRUE(list.Notes.isEmpty()) << list.Notes.join(u'\n').toStdString();
    // The timestamp is kept as the element's text, not turned into a number or a date.
    EXPECT_EQ(list.Timestamp, QStringLiteral("1765650000"));
    // Index 1 is the call with Id 106 in the order checked above.
    EXPECT_EQ(list.Calls[1].Port, QStringLiteral("11"));
    EXPECT_EQ(list.Calls[1].NumberType, QStringLiteral("sip"));
}

// ---- calls and fields that are not understood -------------------------------------------

TEST(CallListTest, LeavesOutCallsWithoutIdOrTypeAndKeepsTheOthers)
{
    // Eight calls: the second has no Id, the third and fourth have words for Id and Type, and the
    // fifth has a Type too large for int; these four are dropped, while Ids 5, 6 and 7 are kept
    // with their unreadable fields left blank.
    const QByteArray xml = "<root>"
                           "<Call><Id>1</Id><Type>1</Type><Caller>0301</Caller><Date>01.12.26 10:00</Date></Call>"
                           "<Call><Type>1</Type><Caller>0302</Caller></Call>"
                           "<Call><Id>zwei</Id><Type>1</Type></Call>"
                           "<Call><Id>3</Id><Type>eins</Type></Call>"
                           "<Call><Id>4</Id><Type>99999999999</Type></Call>"
                           "<Call><Id>5</Id><Type>2</Type><Caller>0305</Caller><Date>gestern</Date>"
                           "<Duration>lang</Duration></Call>"
                           "<Call><Id>6</Id><Type>3</Type></Call>"
                           "<Call><Id>7</Id><Type>1</Type><Date>31.02.26 10:00</Date><Duration>0:75</Duration></Call>"
                           "</root>";
    const TCallList list = router::ReadCallList(xml, kSource);
    EXPECT_EQ(Ids(list.Calls), (QList<qint64> {1, 5, 6, 7}));
    // Still 8: dropped calls count toward CallsInDocument, and Cut stays false because no bound
    // was reached.
    EXPECT_EQ(list.CallsInDocument, 8);
    EXPECT_FALSE(list.Cut);

    // Calls[1] is Id 5. An unreadable duration gives -1, whereas the missing duration of Id 6
    // below gives 0, so -1 tells unreadable from absent.
    EXPECT_EQ(list.Calls[1].Number, QStringLiteral("0305"));
    EXPECT_TRUE(list.Calls[1].Date.isNull());
    EXPECT_EQ(list.Calls[1].DurationSeconds, -1);
    // missing fields stay empty
    EXPECT_TRUE(list.Calls[2].Number.isEmpty());
    EXPECT_TRUE(list.Calls[2].Date.isNull());
    EXPECT_EQ(list.Calls[2].DurationSeconds, 0);

    // Dropped calls are named by their position in the list (Nr. 5 is the call with Id 4) and kept
    // ones by their Id (Anruf 5 is Id 5). Notes follow document order, date before duration. A
    // missing date is noted but a missing duration is not, and 31.02 is refused as a calendar date
    // although it has the right form.
    EXPECT_EQ(list.Notes,
              (QStringList {
                  QStringLiteral("Anruf Nr. 2 der Liste ausgelassen: die Id fehlt."),
                  QStringLiteral("Anruf Nr. 3 der Liste ausgelassen: die Id „zwei“ ist keine ganze Zahl."),
                  QStringLiteral("Anruf Nr. 4 der Liste ausgelassen: der Typ „eins“ ist keine ganze Zahl."),
                  QStringLiteral("Anruf Nr. 5 der Liste ausgelassen: der Typ „99999999999“ ist keine ganze Zahl."),
                  QStringLiteral("Anruf 5: das Datum „gestern“ hat nicht die Form TT.MM.JJ hh:mm; der Anruf steht ohne "
                                 "Datum in der Liste."),
                  QStringLiteral("Anruf 5: die Dauer „lang“ hat nicht die Form h:mm; der Anruf steht ohne Dauer in der "
                                 "Liste."),
                  QStringLiteral("Anruf 6: das Datum fehlt; der Anruf steht ohne Datum in der Liste."),
                  QStringLiteral("Anruf 7: das Datum „31.02.26 10:00“ hat nicht die Form TT.MM.JJ hh:mm; der Anruf "
                                 "steht ohne Datum in der Liste."),
                  QStringLiteral("Anruf 7: die Dauer „0:75“ hat nicht die Form h:mm; der Anruf steht ohne Dauer in "
                                 "der Liste."),
              }));
}

// Thirty calls without Id give thirty notes. The list keeps kMaxCallListNotes of them and adds one
// line counting the rest, so 10 left over means kMaxCallListNotes is 20. The one valid call, with
// a date and no duration, adds no note.
TEST(CallListTest, BoundsItsNotesAndCountsTheRest)
{
    QByteArray xml = "<root>";
    for (int i = 0; i < 30; ++i)
        xml += "<Call><Type>1</Type></Call>";
    xml += "<Call><Id>31</Id><Type>1</Type><Date>01.12.26 10:00</Date></Call></root>";
    const TCallList list = router::ReadCallList(xml, kSource);
    EXPECT_EQ(Ids(list.Calls), QList<qint64> {31});
    ASSERT_EQ(list.Notes.size(), router::kMaxCallListNotes + 1);
    EXPECT_EQ(list.Notes.last(), QStringLiteral("… und 10 weitere Hinweise."));
}

TEST(CallListTest, CutsTheListAtTheBoundAndSaysSo)
{
    QByteArray xml = "<root>";
    for (int i = 1; i <= 5; ++i)
        xml += "<Call><Id>" + QByteArray::number(i) + "</Id><Type>1</Type><Date>01.12.26 10:00</Date></Call>";
    xml += "</root>";
    // The third argument bounds the number of calls read; the first three in document order are
    // kept.
    const TCallList list = router::ReadCallList(xml, kSource, 3);
    EXPECT_EQ(Ids(list.Calls), (QList<qint64> {1, 2, 3}));
    EXPECT_TRUE(list.Cut);
    // CallsInDocument counts all five, not only the three read, and the cut yields exactly one
    // note that names both numbers.
    EXPECT_EQ(list.CallsInDocument, 5);
    EXPECT_EQ(list.Notes,
              QStringList {QStringLiteral("Die Anrufliste hält 5 Anrufe; gelesen wurden nur die ersten 3.")});
}

TEST(CallListTest, ReadsTheLongestListOfFullCallsWhole)
{
    // kMaxCalls calls as the router writes them, 15 elements each: more than a document
    // object would be allowed to hold
    QByteArray xml = "<root><timestamp>1</timestamp>";
    // Every call carries a valid date and a 0:00 duration, so no call-level note is expected, and
    // Notes must stay empty, which also rules out the cut note.
    for (int i = 1; i <= int(router::kMaxCalls); ++i)
        xml += "<Call><Id>" + QByteArray::number(i)
            + "</Id><Type>2</Type><Caller>0301</Caller><Called>7654321</Called>"
              "<CallerNumber/><CalledNumber>7654321</CalledNumber><Name>N</Name><Numbertype>sip</Numbertype>"
              "<Device/><Port>-1</Port><Date>01.12.26 10:00</Date><Duration>0:00</Duration><Count/><Path/></Call>";
    xml += "</root>";
    const TCallList list = router::ReadCallList(xml, kSource);
    // Exactly kMaxCalls calls come back: the call bound is reached but not exceeded, so Cut stays
    // false.
    EXPECT_EQ(list.Calls.size(), router::kMaxCalls);
    EXPECT_FALSE(list.Cut);
    EXPECT_TRUE(list.Notes.isEmpty());
}

struct TBadRow
{
    const char *Name;
    QByteArray Xml;
    // Text the message must contain after the common prefix; rows with an empty Message only check
    // the prefix, since every string contains the empty one.
    QString Message;
};

class CallListErrorTest : public ::testing::TestWithParam<TBadRow>
{};

TEST_P(CallListErrorTest, RaisesAnXmlErrorThatSaysWhat)
{
    // Only TXmlError is caught; any other exception escapes, and gtest reports it as a failure of
    // the row.
    try {
        router::ReadCallList(GetParam().Xml, kSource);
        FAIL() << "no error raised";
    } catch (const TXmlError &aError) {
        // Every message starts with the source name from kSource followed by a line number.
        EXPECT_TRUE(aError.Message().startsWith(QStringLiteral("XML-Fehler in der Datei anrufliste.xml, Zeile ")))
            << aError.what();
        EXPECT_TRUE(aError.Message().contains(GetParam().Message)) << aError.what();
    }
}

const TBadRow kBadRows[] = {
    {"Empty", QByteArray(), QString()},
    {"CutInACall", "<root><Call><Id>1</Id><Type>1</Ty", QString()},
    {"PhoneBookInstead", "<phonebooks/>",
     QStringLiteral("Das Dokument ist keine Anrufliste: sein Wurzelelement heißt „phonebooks“ statt „root“.")},
    {"LongRootNameShortened", "<" + QByteArray(100, 'a') + "/>", u'„' + QString(60, u'a') + QStringLiteral("…“")},
    {"PastTheElementBound", "<root>" + QByteArray("<x/>").repeated(200000) + "</root>",
     QStringLiteral("Das Dokument hält mehr als 200.000 Elemente und Attribute.")},
    {"BrokenBehindAForeignRoot", "<phonebooks><a></b></phonebooks>",
     QStringLiteral("Opening and ending tag mismatch.")},
};

INSTANTIATE_TEST_SUITE_P(Router, CallListErrorTest, ::testing::ValuesIn(kBadRows),
                         [](const ::testing::TestParamInfo<TBadRow> &aInfo) { return std::string(aInfo.param.Name); });

// ---- dates and durations ----------------------------------------------------------------

struct TDateRow
{
    const char *Name;
    QString Text;
    QDateTime Expected; ///< null: not a date
};

class CallDateTest : public ::testing::TestWithParam<TDateRow>
{};

TEST_P(CallDateTest, ReadsTheRoutersDate)
{
    // A null expectation matches only a null result, since QDateTime compares two null values as
    // equal.
    EXPECT_EQ(router::ReadCallDate(GetParam().Text), GetParam().Expected);
}

// A two-digit year is read as 20yy (00 gives 2000), and four digits are taken as they stand. The
// hour may have one digit but the day needs two. Blanks and a line end around the text are
// ignored. Day, month and hour are checked against the calendar and the clock, so 29.02 passes
// only in a leap year, and only ASCII digits count.
const TDateRow kDateRows[] = {
    {"TwoDigitYearIsThisCentury", QStringLiteral("12.12.26 20:34"), At(2026, 12, 12, 20, 34)},
    {"FirstMinuteOfTheCentury", QStringLiteral("01.01.00 00:00"), At(2000, 1, 1, 0, 0)},
    {"FourDigitYear", QStringLiteral("31.12.2026 23:59"), At(2026, 12, 31, 23, 59)},
    {"OneDigitHour", QStringLiteral("05.03.26 9:07"), At(2026, 3, 5, 9, 7)},
    {"BlanksAround", QStringLiteral(" 05.03.26 09:07\n"), At(2026, 3, 5, 9, 7)},
    {"LeapDay", QStringLiteral("29.02.24 10:00"), At(2024, 2, 29, 10, 0)},
    {"NoLeapDay", QStringLiteral("29.02.25 10:00"), QDateTime()},
    {"DayThirtyTwo", QStringLiteral("32.12.26 20:34"), QDateTime()},
    {"MonthThirteen", QStringLiteral("12.13.26 20:34"), QDateTime()},
    {"Hour24", QStringLiteral("12.12.26 24:00"), QDateTime()},
    {"NoTime", QStringLiteral("12.12.26"), QDateTime()},
    {"OneDigitDay", QStringLiteral("1.12.26 20:34"), QDateTime()},
    {"IsoForm", QStringLiteral("2026-12-12 20:34"), QDateTime()},
    {"OtherScriptDigits", QStringLiteral("١٢.١٢.٢٦ ٢٠:٣٤"), QDateTime()},
    {"Empty", QString(), QDateTime()},
};

INSTANTIATE_TEST_SUITE_P(Router, CallDateTest, ::testing::ValuesIn(kDateRows),
                         [](const ::testing::TestParamInfo<TDateRow> &aInfo) { return std::string(aInfo.param.Name); });

TEST(CallDateGapTest, ATimeTheClocksSkipIsTakenAnHourLater)
{
    // in German local time 02:30 on the last Sunday of March does not exist
    const QByteArray before = qgetenv("TZ");
    // Both the old value and whether TZ was set at all are saved, so an unset TZ is unset again
    // rather than left empty.
    const bool had = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", "Europe/Berlin");
    // tzset makes the C runtime re-read TZ; it is called again after the value is restored.
    tzset();
    const QDateTime gap = router::ReadCallDate(QStringLiteral("29.03.26 02:30"));
    const TCallList list =
        router::ReadCallList("<root><Call><Id>1</Id><Type>2</Type><Date>29.03.26 02:30</Date></Call></root>", kSource);
    // The environment is restored before any ASSERT, because a failing ASSERT returns from the
    // test and would leave Europe/Berlin in place for later tests.
    if (had)
        qputenv("TZ", before);
    else
        qunsetenv("TZ");
    tzset();
    ASSERT_TRUE(gap.isValid());
    EXPECT_EQ(gap.date(), QDate(2026, 3, 29));
    // 02:30 does not exist that night, so the reader moves it forward one hour to 03:30 instead of
    // rejecting it; ReadCallList therefore keeps the date and writes no note.
    EXPECT_EQ(gap.time(), QTime(3, 30));
    ASSERT_EQ(list.Calls.size(), 1);
    EXPECT_TRUE(list.Calls[0].Date.isValid());
    EXPECT_TRUE(list.Notes.isEmpty());
}

struct TDurationRow
{
    const char *Name;
    QString Text;
    // ReadCallDuration's result: hours * 3600 + minutes * 60, 0 for empty text and -1 for text it
    // cannot read.
    int Seconds;
};

class CallDurationTest : public ::testing::TestWithParam<TDurationRow>
{};

TEST_P(CallDurationTest, ReadsHoursAndMinutes)
{
    EXPECT_EQ(router::ReadCallDuration(GetParam().Text), GetParam().Seconds);
}

// 1:07 gives 3600 + 7 * 60 = 4020. Hours take one to five digits, so 99999:59 is read and
// 100000:00 is not. Minutes need exactly two digits below 60, and a sign, a missing part or a
// seconds field makes the text unreadable. The largest value, 359,999,940, still fits in int.
const TDurationRow kDurationRows[] = {
    {"FiveMinutes", QStringLiteral("0:05"), 300},
    {"HourAndMinutes", QStringLiteral("1:07"), 4020},
    {"TwoDigitHours", QStringLiteral("12:00"), 43200},
    {"LongestHours", QStringLiteral("99999:59"), 99999 * 3600 + 59 * 60},
    {"EmptyIsNoLength", QString(), 0},
    {"Minute60", QStringLiteral("0:60"), -1},
    {"OneDigitMinutes", QStringLiteral("0:5"), -1},
    {"NoHours", QStringLiteral(":05"), -1},
    {"OnlyANumber", QStringLiteral("5"), -1},
    {"Negative", QStringLiteral("-1:00"), -1},
    {"TooManyHourDigits", QStringLiteral("100000:00"), -1},
    {"Seconds", QStringLiteral("0:05:30"), -1},
};

INSTANTIATE_TEST_SUITE_P(Router, CallDurationTest, ::testing::ValuesIn(kDurationRows),
                         [](const ::testing::TestParamInfo<TDurationRow> &aInfo) {
                             return std::string(aInfo.param.Name);
                         });

// ---- filters ----------------------------------------------------------------------------

TEST(CallListFilterTest, MissedOnlyKeepsTheMissedInOrder)
{
    // Keeps the input order, so 103 stays ahead of 101.
    EXPECT_EQ(Ids(router::MissedOnly(EveryType().Calls)), (QList<qint64> {103, 101}));
}

TEST(CallListFilterTest, NewerThanCountsBackFromTheGivenNow)
{
    const QList<TCall> calls = EveryType().Calls;
    // now is 21:00 on the day of call 107. Three days back leaves 103, at 07:15, thirteen hours
    // and forty-five minutes before the cutoff, and 100 through 102 lie earlier still.
    const QDateTime now = At(2026, 12, 13, 21, 0);
    EXPECT_EQ(Ids(router::NewerThan(calls, 3, now)), (QList<qint64> {107, 106, 105, 104}));
    // a call exactly N days back is still in
    EXPECT_EQ(Ids(router::NewerThan(calls, 3, At(2026, 12, 13, 7, 15))), (QList<qint64> {107, 106, 105, 104, 103}));
    // The check above also shows there is no upper bound: 104 to 107 lie after that earlier now
    // and still stay in. With zero days nothing of this list remains, and 365 days reach back past
    // call 100.
    EXPECT_TRUE(router::NewerThan(calls, 0, now).isEmpty());
    EXPECT_EQ(router::NewerThan(calls, 365, now).size(), calls.size());
    // missed calls of the last week
    EXPECT_EQ(Ids(router::MissedOnly(router::NewerThan(calls, 7, now))), QList<qint64> {103});
}

TEST(CallListFilterTest, NewestFirstByDateThenIdUndatedLast)
{
    // Ids 1 and 4 share a date, 2 has an unreadable one and 6 has none.
    const QByteArray xml = "<root>"
                           "<Call><Id>1</Id><Type>1</Type><Date>01.12.26 10:00</Date></Call>"
                           "<Call><Id>2</Id><Type>1</Type><Date>kaputt</Date></Call>"
                           "<Call><Id>3</Id><Type>1</Type><Date>02.12.26 09:00</Date></Call>"
                           "<Call><Id>4</Id><Type>1</Type><Date>01.12.26 10:00</Date></Call>"
                           "<Call><Id>5</Id><Type>1</Type><Date>30.11.26 23:59</Date></Call>"
                           "<Call><Id>6</Id><Type>1</Type></Call>"
                           "</root>";
    const QList<TCall> calls = router::ReadCallList(xml, kSource).Calls;
    // The newest date comes first (3), then equal dates by falling Id (4 before 1), then 5. The
    // undated calls come last, also by falling Id (6 before 2), whether their date was missing or
    // unreadable.
    EXPECT_EQ(Ids(router::NewestFirst(calls)), (QList<qint64> {3, 4, 1, 5, 6, 2}));
    // the router's own order, newest first, is kept
    EXPECT_EQ(Ids(router::NewestFirst(EveryType().Calls)), (QList<qint64> {107, 106, 105, 104, 103, 102, 101, 100}));
}

} // namespace
