// The router object's text work without a router: URL builders, version → login scheme,
// login responses, query answers and ring block pages.

#include <functional>

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include "TFritzBox.h"
#include "TLoginResponse.h"
#include "TPrintTo.h"
#include "TQueryAnswer.h"
#include "TRangeError.h"
#include "TRingBlockPage.h"
#include "TTestData.h"

namespace {

// Name generator handed to INSTANTIATE_TEST_SUITE_P: each case is reported under its row's Name.
// googletest accepts only letters, digits and underscores in such names, and each name must be
// unique within a table.
template<typename TRow>
struct TNamedRow
{
    static std::string Name(const ::testing::TestParamInfo<TRow> &aInfo) { return aInfo.param.Name; }
};

// ---- URL builders -----------------------------------------------------------------------

struct TUrlRow
{
    const char *Name;
    // Takes the box by const reference, so a row can call only const builders; whatever Init left
    // in the box is what the builder sees.
    std::function<QString(const TFritzBox &)> Build;
    QString Expected;
};

class UrlBuilderTest : public ::testing::TestWithParam<TUrlRow>
{};

// Builds a fresh box for every row, so no row depends on session state left by another.
TEST_P(UrlBuilderTest, BuildsTheRouterUrl)
{
    // a name that never resolves: Init empties the session without reaching anybody
    const TFritzBoxAddress address {QStringLiteral("kein router!"), 8080, 49443};
    // The host, web port 8080 and SOAP port 49443 are chosen so the expected URLs show which port
    // each builder picks: SOAPURL takes 49443 and every other builder takes 8080.
    TFritzBox box(address, TFritzBoxLimits(), false);
    // Init must run before the builders, because every session-bearing URL below expects the sid
    // text that Init leaves behind.
    box.Init();
    EXPECT_EQ(GetParam().Build(box), GetParam().Expected);
}

const TUrlRow kUrlRows[] = {
    {"SoapUrlUsesSoapPort", [](const TFritzBox &aBox) { return aBox.SOAPURL(QStringLiteral("igddesc.xml")); },
     QStringLiteral("http://kein router!:49443/igddesc.xml")},
    {"WebUrlUsesWebPort", [](const TFritzBox &aBox) { return aBox.WebURL(QStringLiteral("jason_boxinfo.xml")); },
     QStringLiteral("http://kein router!:8080/jason_boxinfo.xml")},
    {"LuaUrlWithFolder",
     [](const TFritzBox &aBox) {
         // With a folder, the path is folder + "/" + page, followed by "?sid=" and the session id.
         // An empty extra adds nothing after the sid.
         return aBox.LuaURL(QStringLiteral("system"), QStringLiteral("ring_block.lua"), QString());
     },
     QStringLiteral("http://kein router!:8080/system/ring_block.lua?sid=0000000000000000")},
    {"LuaUrlWithoutFolderKeepsExtraUnchanged",
     [](const TFritzBox &aBox) {
         // Without a folder, the page sits directly under the root. The extra text is appended
         // after the sid exactly as given: "a b" keeps its blank and nothing is percent-encoded.
         return aBox.LuaURL(QString(), QStringLiteral("login_sid.lua"), QStringLiteral("&username=a b&response=x"));
     },
     QStringLiteral("http://kein router!:8080/login_sid.lua?sid=0000000000000000&username=a b&response=x")},
    {"WebcmSessionPage",
     [](const TFritzBox &aBox) {
         // WebcmPage yields only the query part, "getpage=../html/<page>&sid=<session>". The
         // caller joins it to the webcm URL with '?'.
         return aBox.WebURL(QStringLiteral("cgi-bin/webcm")) + u'?' + aBox.WebcmPage(QStringLiteral("login_sid.xml"));
     },
     QStringLiteral("http://kein router!:8080/cgi-bin/webcm?getpage=../html/login_sid.xml&sid=0000000000000000")},
    {"QueryUrl",
     [](const TFritzBox &aBox) {
         // The sid always comes first, and the caller's query text follows after an '&'.
         return aBox.QueryURL(QStringLiteral("Count=telcfg:settings/Phonebook0/Entry/count"));
     },
     QStringLiteral(
         "http://kein router!:8080/query.lua?sid=0000000000000000&Count=telcfg:settings/Phonebook0/Entry/count")},
    {"OlderControlPathBeforeTheDescriptionNamesOne",
     [](const TFritzBox &aBox) {
         // Before any device description has named a path, the WANIPConnection service maps to the
         // older fixed path. That path carries no leading slash.
         return aBox.ControlPath(QStringLiteral("urn:schemas-upnp-org:service:WANIPConnection:1"));
     },
     QStringLiteral("upnp/control/WANIPConn1")},
};

INSTANTIATE_TEST_SUITE_P(Router, UrlBuilderTest, ::testing::ValuesIn(kUrlRows), TNamedRow<TUrlRow>::Name);

// ---- version → login scheme -------------------------------------------------------------

struct TSchemeRow
{
    const char *Name;
    QString Version;
    bool Lua;
};

class LoginSchemeTest : public ::testing::TestWithParam<TSchemeRow>
{};

TEST_P(LoginSchemeTest, FollowsTheFirmwareVersion)
{
    EXPECT_EQ(router::UsesLuaLogin(GetParam().Version), GetParam().Lua);
}

// Worked rule from the rows: the last two dotted numbers decide, and 05.50 or above means the Lua
// login. So "29.05.50" is true, "29.05.49" is false, and "06.50" counts the same as "113.06.50".
// Text after a "-" is ignored. Empty text, or a field with a non-digit, reads as the older scheme.
const TSchemeRow kSchemeRows[] = {
    {"Current", QStringLiteral("154.07.57"), true},
    {"SixFifty", QStringLiteral("113.06.50"), true},
    {"ShortSixFifty", QStringLiteral("06.50"), true},
    {"FiveFifty", QStringLiteral("29.05.50"), true},
    {"FiveFortyNine", QStringLiteral("29.05.49"), false},
    {"FourEightySeven", QStringLiteral("29.04.87"), false},
    {"Empty", QString(), false},
    {"NoDigits", QStringLiteral("abc.de"), false},
    {"TrailingLetters", QStringLiteral("154.07.5x"), false},
    // real box information carries the revision after a "-"
    {"OlderWithRevision", QStringLiteral("54.05.29-24296"), false},
    {"CurrentWithRevision", QStringLiteral("113.07.57-108512"), true},
    {"FourEightySevenWithRevision", QStringLiteral("29.04.87-13950"), false},
    {"FiveFiftyWithRevision", QStringLiteral("29.05.50-1"), true},
};

INSTANTIATE_TEST_SUITE_P(Router, LoginSchemeTest, ::testing::ValuesIn(kSchemeRows), TNamedRow<TSchemeRow>::Name);

// ---- login responses ----------------------------------------------------------------------

struct TResponseRow
{
    const char *Name;
    QString Challenge;
    QString Password;
    QString Expected;
};

class LoginResponseTest : public ::testing::TestWithParam<TResponseRow>
{};

TEST_P(LoginResponseTest, ComputesTheResponse)
{
    // LoginResponse picks the scheme from the challenge itself. An MD5 challenge yields
    // "<challenge>-<hex digest>". A "2$…" challenge yields "<last field>$<hex key>". Any malformed
    // "2$…" challenge yields an empty string, and does not fall back to MD5.
    EXPECT_EQ(router::LoginResponse(GetParam().Challenge, GetParam().Password), GetParam().Expected);
}

// The PBKDF2 rows that fail pin what is refused: fewer than five fields, salt with a non-hex digit
// or an odd digit count, zero iterations, and an iteration count as large as 2000000000. Each of
// these yields an empty response.
const TResponseRow kResponseRows[] = {
    {"Md5KnownAnswer", QStringLiteral("1234567z"), QStringLiteral("äbc"),
     QStringLiteral("1234567z-9e224a41eeefa284df7bb0f26c2913e2")},
    {"Pbkdf2KnownAnswer", QStringLiteral("2$10000$5A1711$2000$5A1722"), QStringLiteral("1example!"),
     QStringLiteral("5A1722$1798a1672bca7c6463d6b245f82b53703b0f50813401b03e4045a5861e689adb")},
    // a character Windows-1252 lacks counts as the code page's replacement
    {"Md5OutsideCodePageAsQuestionMark", QStringLiteral("1234567z"), QStringLiteral("?bc"),
     router::Md5Response(QStringLiteral("1234567z"), QStringLiteral("\u0100bc"))},
    {"Pbkdf2TooFewFields", QStringLiteral("2$10000$5A1711$2000"), QStringLiteral("x"), QString()},
    {"Pbkdf2SaltNotHex", QStringLiteral("2$10000$5A17G1$2000$5A1722"), QStringLiteral("x"), QString()},
    {"Pbkdf2OddSalt", QStringLiteral("2$10000$5A171$2000$5A1722"), QStringLiteral("x"), QString()},
    {"Pbkdf2ZeroIterations", QStringLiteral("2$0$5A1711$2000$5A1722"), QStringLiteral("x"), QString()},
    {"Pbkdf2HostileIterations", QStringLiteral("2$2000000000$5A1711$2000$5A1722"), QStringLiteral("x"), QString()},
};

INSTANTIATE_TEST_SUITE_P(Router, LoginResponseTest, ::testing::ValuesIn(kResponseRows), TNamedRow<TResponseRow>::Name);

TEST(LoginResponse, Md5ResponseIsChallengeDashAnd32LowerHexDigits)
{
    const QString response = router::Md5Response(QStringLiteral("ab12cd34"), QString());
    // The length is asserted first, so that mid(9) below only runs on a response of the expected
    // shape: 8 challenge characters, a dash and 32 hex digits make 41.
    ASSERT_EQ(response.size(), 41);
    EXPECT_TRUE(response.startsWith(QLatin1String("ab12cd34-")));
    // mid(9) skips "ab12cd34-" and checks that every digest character is a lowercase hex digit.
    for (const QChar ch : response.mid(9))
        EXPECT_TRUE((ch >= u'0' && ch <= u'9') || (ch >= u'a' && ch <= u'f')) << response.toStdString();
    // the password takes part: an empty one differs from a blank
    EXPECT_NE(response, router::Md5Response(QStringLiteral("ab12cd34"), QStringLiteral(" ")));
}

TEST(LoginResponse, PasstestHoldsAndIsNoConstant)
{
    // A default-constructed box is enough: Passtest needs no address and no network.
    const TFritzBox box(TFritzBoxAddress(), TFritzBoxLimits(), false);
    EXPECT_TRUE(box.Passtest());
    // the self-test's computation over UTF-16LE: over 8-bit bytes or in upper case it differs
    const QString digest = router::MD5Hex(QStringLiteral("4d2f1a9c-tonwacht1"));
    EXPECT_EQ(digest, QStringLiteral("1622e49fa87e8950318959a877dd6ad4"));
    // Hashing the same text as 8-bit bytes gives another digest. This proves that MD5Hex does not
    // hash the Latin-1 bytes.
    EXPECT_NE(digest,
              QString::fromLatin1(QCryptographicHash::hash("4d2f1a9c-tonwacht1", QCryptographicHash::Md5).toHex()));
}

// ---- query answers ------------------------------------------------------------------------

struct TQueryRow
{
    const char *Name;
    QByteArray Answer;
    QString Key;
    QString Value;
    // How many entries Numbers("Number") yields for the answer.
    int NumberCount;
};

class QueryAnswerTest : public ::testing::TestWithParam<TQueryRow>
{};

TEST_P(QueryAnswerTest, ReadsTheMember)
{
    // The answer is parsed once from the raw bytes; Value and Numbers below both read from that
    // parse.
    const TQueryAnswer answer(GetParam().Answer);
    EXPECT_EQ(answer.Value(GetParam().Key), GetParam().Value);
    EXPECT_EQ(answer.Numbers(QStringLiteral("Number")).size(), GetParam().NumberCount);
}

// "er" is the marker for a missing value. It appears when the key is absent, when the answer is no
// JSON at all, and when the top level is an array. An empty string reads as an empty QString, and
// a JSON number reads as its text. Keys match whole, never inside another key or inside a value. A
// "Number" that is not a list reads as a plain value and gives zero numbers.
const TQueryRow kQueryRows[] = {
    {"Count", R"({"Count":"3"})", QStringLiteral("Count"), QStringLiteral("3"), 0},
    {"AbsentKey", R"({"Count":"3"})", QStringLiteral("Name"), QStringLiteral("er"), 0},
    {"EmptyString", R"({"Name":""})", QStringLiteral("Name"), QString(), 0},
    {"KeyInsideAValueIsNoKey", R"({"Name":"Count Basie","Count":"1"})", QStringLiteral("Count"), QStringLiteral("1"),
     0},
    {"KeyInsideAnotherKeyIsNoKey", R"({"Typenschild":"x","Type":"home"})", QStringLiteral("Type"),
     QStringLiteral("home"), 0},
    {"EscapedQuotesAndUnicode", R"({"Name":"B\u00e4ckerei \"Zum Korn\""})", QStringLiteral("Name"),
     QStringLiteral("Bäckerei \"Zum Korn\""), 0},
    {"RawUtf8", "{\"Name\":\"M\xc3\xbcller\"}", QStringLiteral("Name"), QStringLiteral("Müller"), 0},
    {"NumberReadsAsItsText", R"({"Count":5})", QStringLiteral("Count"), QStringLiteral("5"), 0},
    {"NotJson", "<html>403</html>", QStringLiteral("Name"), QStringLiteral("er"), 0},
    {"ArrayIsNoObject", R"(["Name"])", QStringLiteral("Name"), QStringLiteral("er"), 0},
    {"NumbersInOrder",
     R"({"Name":"A","Number":[{"Number":"030 1","Type":"home","Prio":"1"},{"Number":"0170","Type":"mobile"}]})",
     QStringLiteral("Name"), QStringLiteral("A"), 2},
    {"NumbersNotAList", R"({"Name":"A","Number":"0301"})", QStringLiteral("Number"), QStringLiteral("0301"), 0},
};

INSTANTIATE_TEST_SUITE_P(Router, QueryAnswerTest, ::testing::ValuesIn(kQueryRows), TNamedRow<TQueryRow>::Name);

TEST(QueryAnswer, NumberFieldsInOrderWithAbsentOnesAsEr)
{
    // JSONNumbers reads the list under the given key in order, taking each object's Number, Type
    // and Prio fields.
    const TNumbers numbers = router::JSONNumbers(
        QStringLiteral(R"({"Number":[{"Number":"030 1","Type":"home","Prio":"1"},{"Number":"0170","Type":"mobile"}]})"),
        QStringLiteral("Number"));
    ASSERT_EQ(numbers.size(), 2);
    EXPECT_EQ(numbers.at(0).Number, QStringLiteral("030 1"));
    EXPECT_EQ(numbers.at(0)._Type, QStringLiteral("home"));
    EXPECT_EQ(numbers.at(0).Prio, QStringLiteral("1"));
    EXPECT_EQ(numbers.at(1).Number, QStringLiteral("0170"));
    // The second object has no Prio, so that field reads as the "er" marker instead of being
    // empty.
    EXPECT_EQ(numbers.at(1).Prio, QStringLiteral("er"));
}

TEST(QueryAnswer, CountMustBeAPositiveDecimal)
{
    qint64 value = 0;
    // A large value inside the accepted range sets value to it.
    EXPECT_TRUE(router::ReadPositiveCount(QStringLiteral("1000000000"), value));
    EXPECT_EQ(value, 1000000000);
    // Refused: zero, a sign, letters, empty text, the "er" marker, a leading "$", and leading or
    // trailing blanks. The nineteen-digit value is refused although it fits qint64, so the upper
    // bound lies below that width. After a refusal the content of value is not checked.
    for (const char *text : {"0", "-1", "abc", "", "er", "$10", " 3", "3 ", "1234567890123456789"})
        EXPECT_FALSE(router::ReadPositiveCount(QLatin1String(text), value)) << text;
}

// ---- ring block pages ---------------------------------------------------------------------

struct TRingBlockRow
{
    const char *Name;
    QString Page;
    bool Active;
    QString StartHour;
    QString StartMinute;
    QString EndHour;
    QString EndMinute;
};

class RingBlockPageTest : public ::testing::TestWithParam<TRingBlockRow>
{};

TEST_P(RingBlockPageTest, ReadsTheSettings)
{
    const TRingBlockRow &row = GetParam();
    // The whole page text is scanned once, and each of the five fields comes from the input tag
    // named for it.
    const TNightServiceExtension value = router::ReadRingBlockPage(row.Page);
    EXPECT_EQ(value.Active, row.Active);
    EXPECT_EQ(value.StartHour, row.StartHour);
    EXPECT_EQ(value.StartMinute, row.StartMinute);
    EXPECT_EQ(value.EndHour, row.EndHour);
    EXPECT_EQ(value.EndMinute, row.EndMinute);
}

// the router's ring block form, with the letter case and blanks it may use
const QString kFullPage = QString::fromUtf8(TestData(QStringLiteral("ring_block_page.html")));

// "Inactive" only removes " checked" from the full page. The times stay while Active turns false,
// so Active comes from the checkbox's checked attribute alone. A tag without its closing ">" is
// not read. An unquoted value yields "=7>" as it stands. When two tags share a name, the later one
// wins.
const TRingBlockRow kRingBlockRows[] = {
    {"ActiveWithTimes", kFullPage, true, QStringLiteral("22"), QStringLiteral("00"), QStringLiteral("06"),
     QStringLiteral("30")},
    {"Inactive", QString(kFullPage).replace(QLatin1String(" checked"), QString()), false, QStringLiteral("22"),
     QStringLiteral("00"), QStringLiteral("06"), QStringLiteral("30")},
    {"NoInputTags", QStringLiteral("<html><body>Bitte anmelden</body></html>"), false, {}, {}, {}, {}},
    {"LastTagUnclosed",
     QStringLiteral(
         "<input type=\"checkbox\" name=\"uiactive\" checked><input type=\"text\" name=\"uistarthour\" value=\"22\""),
     true,
     {},
     {},
     {},
     {}},
    {"UnquotedValueIsTakenAsItStands",
     QStringLiteral("<input type=\"text\" name=\"uiendhour\" value=7>"),
     false,
     {},
     {},
     QStringLiteral("=7>"),
     {}},
    {"LaterTagWins",
     QStringLiteral("<input type=\"text\" name=\"uistarthour\" value=\"21\"><input type=\"text\" name=\"uistarthour\" "
                    "value=\"23\">"),
     false,
     QStringLiteral("23"),
     {},
     {},
     {}},
};

INSTANTIATE_TEST_SUITE_P(Router, RingBlockPageTest, ::testing::ValuesIn(kRingBlockRows),
                         TNamedRow<TRingBlockRow>::Name);

TEST(RingBlockPage, AMegabyteOfTagsIsReadToTheLastOne)
{
    QString page;
    const QString tag = QStringLiteral("<input type=\"text\" name=\"uistarthour\" value=\"1\">");
    // About 48 characters per tag; the loop stops once the page reaches 1 MiB. The test shows that
    // the scan goes through the whole page rather than stopping early.
    while (page.size() < 1024 * 1024)
        page += tag;
    page += QStringLiteral("<input type=\"text\" name=\"uistarthour\" value=\"23\">");
    EXPECT_EQ(router::ReadRingBlockPage(page).StartHour, QStringLiteral("23"));
}

struct TFormRow
{
    const char *Name;
    TNightServiceExtension Value;
    // An empty Form means RingBlockForm must throw TRangeError instead of returning a form.
    QString Form;  ///< empty: the value is refused
    QString Field; ///< the field the refusal names
};

class RingBlockFormTest : public ::testing::TestWithParam<TFormRow>
{};

TEST_P(RingBlockFormTest, BuildsOrRefusesTheForm)
{
    const TFormRow &row = GetParam();
    if (!row.Form.isEmpty()) {
        EXPECT_EQ(router::RingBlockForm(row.Value), row.Form);
        return;
    }
    try {
        router::RingBlockForm(row.Value);
        // Reached only if no exception came. An exception of another type propagates, and
        // googletest reports it as a failure.
        FAIL() << "accepted";
    } catch (const TRangeError &error) {
        // The refusal must name the offending field, so a caller can tell which value is out of
        // range.
        EXPECT_TRUE(error.Message().contains(row.Field)) << error.Message().toStdString();
    }
}

// Builds an active setting from the four time texts, keeping them as text so that malformed input
// can be tested.
TNightServiceExtension Times(const char *aStartHour, const char *aStartMinute, const char *aEndHour,
                             const char *aEndMinute)
{
    return TNightServiceExtension {true, QString::fromUtf8(aStartHour), QString::fromUtf8(aStartMinute),
                                   QString::fromUtf8(aEndHour), QString::fromUtf8(aEndMinute)};
}

// When Active is off, the form is just "apply=", and the times are ignored even when they are
// invalid. When it is on, the fields appear in the fixed order shown. Single digits are sent
// unpadded. An hour above 23 or a minute above 59 is refused, as are three digits even for the
// value 22, any non-digit (so "6&x=1" cannot add a form field) and empty text.
const TFormRow kFormRows[] = {
    {"Off", TNightServiceExtension {false, QStringLiteral("x"), {}, {}, {}}, QStringLiteral("apply="), {}},
    {"On",
     Times("22", "00", "06", "30"),
     QStringLiteral("active=on&start_hour=22&start_minute=00&end_hour=06&end_minute=30&apply="),
     {}},
    {"OneDigit",
     Times("0", "5", "23", "59"),
     QStringLiteral("active=on&start_hour=0&start_minute=5&end_hour=23&end_minute=59&apply="),
     {}},
    {"HourTooLarge", Times("24", "00", "06", "30"), {}, QStringLiteral("StartHour")},
    {"MinuteTooLarge", Times("22", "60", "06", "30"), {}, QStringLiteral("StartMinute")},
    {"EndHourNotDigits", Times("22", "00", "6&x=1", "30"), {}, QStringLiteral("EndHour")},
    {"EndMinuteEmpty", Times("22", "00", "06", ""), {}, QStringLiteral("EndMinute")},
    {"ThreeDigits", Times("022", "00", "06", "30"), {}, QStringLiteral("StartHour")},
};

INSTANTIATE_TEST_SUITE_P(Router, RingBlockFormTest, ::testing::ValuesIn(kFormRows), TNamedRow<TFormRow>::Name);

} // namespace
