// The rating service as a caller source, against the simulated service on loopback: the
// answer read into the caller information, the request and its bounds, a service that brings
// nothing, answers that cannot be read, and the rating picture a score chooses.

#include <gtest/gtest.h>

#include <atomic>
#include <optional>

#include <QDir>
#include <QTemporaryDir>

#include "TError.h"
#include "TIniFile.h"
#include "TLocalPhoneBook.h"
#include "TNamedRow.h"
#include "TPrintTo.h"
#include "TRatingService.h"
#include "TRatingSim.h"
#include "TTestFiles.h"
#include "TWebSim.h"

namespace {

// the rating service and a program folder with pictures and a local phone book
class RatingFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fHome.isValid());
        qputenv("TONWACHT_HOME", fHome.path().toUtf8());
        // Start(0) lets the simulated service take a free port; Account() and the expected failure
        // messages read it back through Port(), so no test depends on a fixed port.
        ASSERT_TRUE(fService.Start(0));
        ASSERT_TRUE(QDir(fHome.path()).mkdir(QStringLiteral("pic")));
        // the service only chooses the picture; whether it is a JPEG is the window's concern
        WriteHomeFile("pic/app_2.jpg", "picture 2");
        // The picture for an empty score, which the row NoScoreNamesTheBarePicture expects; there
        // is no app_3.jpg, so score 3 names no picture.
        WriteHomeFile("pic/app_.jpg", "picture without score");
        // Only 0301234567 is in this book; 4930999 is there too, but the row asking for +4930999
        // gets no phone book line, because the book's key is the number in the form the caller
        // passes.
        WriteHomeFile("fritz_telefon.cfg", "[NUMMNERN]\r\n0301234567=Tante Erna\r\n4930999=International\r\n");
    }

    // The variable is removed again, so that later tests in the same process do not read this
    // test's deleted folder.
    void TearDown() override { qunsetenv("TONWACHT_HOME"); }

    void WriteHomeFile(const char *aName, const QByteArray &aContent)
    {
        ASSERT_TRUE(WriteFileBytes(fHome.filePath(QString::fromUtf8(aName)), aContent));
    }

    // Loopback and the port the simulated service took; partner and key are the same as the
    // defaults checked in AccountComesFromTheSettingsOrTheDefaults.
    TRatingAccount Account() const
    {
        return {QStringLiteral("127.0.0.1:") + QString::number(fService.Port()), QStringLiteral("morva"),
                QStringLiteral("wq7mzt2pxb")};
    }

    TRatingService Service() const
    {
        // Short bounds keep failing cases quick: the TooSlow row delays the answer by 2000 ms,
        // well past the 800 ms total, so it must end in the timeout failure.
        TRatingBounds bounds;
        bounds.ConnectMs = 500;
        bounds.TotalMs = 800;
        return TRatingService(Account(), bounds);
    }

    /// The caller information for aNumber, with the local phone book's name as the window
    /// gives it; nothing when the service brought nothing.
    std::optional<QString> InfoFor(const QString &aNumber) const
    {
        // The local book's name goes in as an empty string when the number is unknown; Rate adds a
        // "Telefonbuch:" line only for a name, as the Complete row against the others shows.
        const std::optional<TRatedCaller> rated =
            Service().Rate(aNumber, TLocalPhoneBook().Lookup(aNumber).value_or(QString()));
        return rated ? std::optional<QString>(rated->Text) : std::nullopt;
    }

    QTemporaryDir fHome;
    TWebSim fService;
    TRatingSim fRating {fService};
};

} // namespace

// fNumber is both the key the simulated service answers for and the number asked; fText is the
// whole expected caller information in UTF-8.
struct TRatingCase
{
    const char *fName;
    QByteArray fNumber;
    QByteArray fXml;
    const char *fText;
};

class RatingAnswer : public RatingFixture, public testing::WithParamInterface<TRatingCase>
{};

TEST_P(RatingAnswer, BecomesTheCallerInformation)
{
    // The body is sent with the content type text/xml, which is what the service really sends.
    fRating.SetResponse(GetParam().fNumber, TWebResponse::Text(GetParam().fXml, "text/xml"));
    const std::optional<QString> text = InfoFor(QString::fromLatin1(GetParam().fNumber));
    // Asserted rather than expected, so that the dereference below never runs on nothing.
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, QString::fromUtf8(GetParam().fText));
}

// Score 2 gives "seriös", 6 "neutral", 9 "unseriös", 10 "seriös" again, and 0 or no score gives no
// SCORE part at all. Empty fields leave their parts out, company "0" reads "Nein" and any other
// text "Ja", only the first caller counts, and the root element's name is not checked.
INSTANTIATE_TEST_SUITE_P(
    Cases, RatingAnswer,
    testing::Values(
        TRatingCase {"Complete", "0301234567",
                     TRatingSim::Xml({"+49 30 1234567", "2", "Berlin", "Deutschland", {{"Privat", "0"}}}),
                     "Telefonummer: +49 30 1234567 SCORE: 2 seriös\r\nTelefonbuch: Tante Erna\r\n Ort: Berlin "
                     "Land: Deutschland Anrufer Name: Privat Firma: Nein"},
        TRatingCase {"NeutralCompany", "0891", TRatingSim::Xml({"089 1", "6", "München", "", {{"Firma X", "1"}}}),
                     "Telefonummer: 089 1 SCORE: 6 neutral\r\n Ort: München Anrufer Name: Firma X Firma: Ja"},
        TRatingCase {"Dubious", "0170", TRatingSim::Xml({"0170", "9", "", "Deutschland", {}}),
                     "Telefonummer: 0170 SCORE: 9 unseriös Land: Deutschland"},
        TRatingCase {"TenCountsAsOne", "0170", TRatingSim::Xml({"0170", "10", "", "", {}}),
                     "Telefonummer: 0170 SCORE: 10 seriös"},
        TRatingCase {"ScoreZeroHasNoWord", "0170", TRatingSim::Xml({"0170", "0", "", "", {}}), "Telefonummer: 0170"},
        TRatingCase {"NoScoreElement", "0170", "<r><normalizedNumber>0170</normalizedNumber></r>",
                     "Telefonummer: 0170"},
        TRatingCase {"EmptyAnswerElement", "0170", "<r/>", "Telefonummer: "},
        TRatingCase {"AnyOtherCompanyTextIsYes", "0170", TRatingSim::Xml({"0170", "", "", "", {{"", "false"}}}),
                     "Telefonummer: 0170 Firma: Ja"},
        TRatingCase {"OnlyTheFirstCaller", "0170",
                     TRatingSim::Xml({"0170", "", "", "", {{"Erster", "0"}, {"Zweiter", "1"}}}),
                     "Telefonummer: 0170 Anrufer Name: Erster Firma: Nein"},
        TRatingCase {"InternationalFormIsNotInThePhoneBook", "+4930999", TRatingSim::Xml({"x", "", "", "", {}}),
                     "Telefonummer: x"},
        TRatingCase {
            "RootNameDoesNotMatter", "0170",
            "<?xml version=\"1.0\"?><anything><score>3</score><location>Ulm &amp; Neu-Ulm</location></anything>",
            "Telefonummer:  SCORE: 3 seriös\r\n Ort: Ulm & Neu-Ulm"}),
    [](const testing::TestParamInfo<TRatingCase> &aInfo) { return std::string(aInfo.param.fName); });

namespace {

TEST_F(RatingFixture, RequestCarriesTheNumberAsOneEncodedPathPiece)
{
    // Default bounds here, since every call only has to reach the service; the results are ignored
    // and only the recorded requests count.
    const TRatingService service({QStringLiteral("127.0.0.1:") + QString::number(fService.Port()),
                                  QStringLiteral("ich"), QStringLiteral("geheim")});
    for (const char *number : {"0301234567", "", "0301/../x?y=1&z#w", "+49 30\r\n1"})
        service.Rate(QString::fromLatin1(number), QString());
    QStringList targets;
    for (const TWebRequest &request : fService.Requests())
        targets << QString::fromLatin1(request.Target);
    // The number is percent-encoded as one path piece: '/', '?', '=', '&', '#', '+', blank, CR and
    // LF all become escapes. So a number cannot add path segments, query parameters or lines to
    // the request, and an empty number leaves "/basic/num/" bare. The targets come in the order of
    // the calls.
    EXPECT_EQ(targets,
              (QStringList {
                  QStringLiteral("/basic/num/0301234567?xml=1&partner=ich&apikey=geheim"),
                  QStringLiteral("/basic/num/?xml=1&partner=ich&apikey=geheim"),
                  QStringLiteral("/basic/num/0301%2F..%2Fx%3Fy%3D1%26z%23w?xml=1&partner=ich&apikey=geheim"),
                  QStringLiteral("/basic/num/%2B49%2030%0D%0A1?xml=1&partner=ich&apikey=geheim"),
              }));
}

TEST_F(RatingFixture, AccountComesFromTheSettingsOrTheDefaults)
{
    const QString settings = fHome.filePath(QStringLiteral("fritz_config.cfg"));
    // A settings file with no rating keys at all, so all three account values must come from the
    // defaults.
    ASSERT_TRUE(WriteFileBytes(settings, "[MAIN]\r\nIP=127.0.0.1\r\n"));
    const TRatingAccount defaults = callers::RatingAccountOf(TIniFile(settings));
    EXPECT_EQ(defaults.Host, QStringLiteral("www.tellows.de"));
    EXPECT_EQ(defaults.Partner, QStringLiteral("morva"));
    EXPECT_EQ(defaults.ApiKey, QStringLiteral("wq7mzt2pxb"));
    // Each of the three keys, once set, replaces its default, host and port included.
    ASSERT_TRUE(WriteFileBytes(
        settings, "[MAIN]\r\ntellows_host=127.0.0.1:8080\r\ntellows_partner=ich\r\ntellows_apikey=geheim\r\n"));
    const TRatingAccount set = callers::RatingAccountOf(TIniFile(settings));
    EXPECT_EQ(set.Host, QStringLiteral("127.0.0.1:8080"));
    EXPECT_EQ(set.Partner, QStringLiteral("ich"));
    EXPECT_EQ(set.ApiKey, QStringLiteral("geheim"));
}

TEST_F(RatingFixture, NamesTheCallerTheServiceNames)
{
    // Only 0891234567 has a caller in its answer; the answer for 0309 has none.
    fRating.SetAnswer("0891234567", {"+49 89 1234567", "5", "München", "Deutschland", {{"Praxis", "1"}}});
    fRating.SetAnswer("0309", {"+49 30 9", "5", "", "", {}});
    const TRatingService service = Service();
    EXPECT_EQ(service.Lookup(QStringLiteral("0891234567")), QStringLiteral("Praxis"));
    // The service answered for 0309, but with no caller name Lookup still names nobody.
    EXPECT_EQ(service.Lookup(QStringLiteral("0309")), std::nullopt);
    EXPECT_EQ(service.Title(), QStringLiteral("Bewertung"));

    // The phone book name is passed in by the caller; the service never reads the local book for
    // it.
    const std::optional<TRatedCaller> rated = service.Rate(QStringLiteral("0891234567"), QStringLiteral("Dr. Weber"));
    ASSERT_TRUE(rated.has_value());
    EXPECT_EQ(rated->Fields.fNormalizedNumber, QStringLiteral("+49 89 1234567"));
    EXPECT_EQ(rated->Fields.fLocation, QStringLiteral("München"));
    // Fields keep the answer's raw text: company stays "1", and only the finished Text turns it
    // into "Firma: Ja". Score 5 falls in the "neutral" band.
    EXPECT_EQ(rated->Fields.fCompany, QStringLiteral("1"));
    EXPECT_EQ(rated->ScoreWord, QStringLiteral("neutral"));
    EXPECT_EQ(rated->Text,
              QStringLiteral("Telefonummer: +49 89 1234567 SCORE: 5 neutral\r\nTelefonbuch: Dr. Weber\r\n "
                             "Ort: München Land: Deutschland Anrufer Name: Praxis Firma: Ja"));
}

// the rating adds to the caller information: when it brings nothing, the call goes on without
namespace {

// the service's answer for a known number, sent with each failure below
QByteArray KnownNumberAnswer()
{
    // A well-formed answer with a caller, so each failure row shows that a good body does not help
    // once the delivery fails.
    return TRatingSim::Xml({"x", "2", "", "", {{"Bekannt", "0"}}});
}

TWebResponse Delivered(const char *aDelivery)
{
    TWebResponse response = TWebResponse::Text(KnownNumberAnswer());
    // The delivery options are parsed from text such as "cut=60" or "delay=2000" into the
    // response, over a normal XML body.
    TWebDelivery::Parse(QString::fromLatin1(aDelivery), response.Delivery);
    return response;
}

} // namespace

struct TServiceFailure : TNamedRow<TServiceFailure>
{
    // A failure row gives either a response to send or nothing, in which case the service is
    // stopped.
    std::optional<TWebResponse> Response; // nullopt: the service is down, its port refuses
    // The two closed-connection rows give an empty prefix: they only require some failure text.
    const char *Failure;                  // how the failure's text begins
};

class RatingServiceFailure : public RatingFixture, public testing::WithParamInterface<TServiceFailure>
{};

TEST_P(RatingServiceFailure, BringsNothingAndSaysWhy)
{
    if (GetParam().Response)
        fRating.SetResponse("0301234567", *GetParam().Response);
    else
        fService.Stop();
    const TRatingService service = Service();
    QString failure;
    // With the failure out parameter Rate returns nothing and puts the reason there, rather than
    // raising.
    EXPECT_EQ(service.Rate(QStringLiteral("0301234567"), QStringLiteral("Tante Erna"), &failure), std::nullopt);
    EXPECT_FALSE(failure.isEmpty());
    EXPECT_TRUE(failure.startsWith(QString::fromUtf8(GetParam().Failure))) << failure.toStdString();
    // Lookup brings nothing for the same failure and does not raise.
    EXPECT_EQ(service.Lookup(QStringLiteral("0301234567")), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RatingServiceFailure,
    testing::Values(
        TServiceFailure {"ServiceDown", std::nullopt, "Der Server hat die Verbindung abgelehnt"},
        TServiceFailure {"ServerError", TWebResponse::WithStatus(500, "Error", KnownNumberAnswer()), "HTTP 500"},
        TServiceFailure {"RequestRefused", TWebResponse::WithStatus(403, "Forbidden", KnownNumberAnswer()), "HTTP 403"},
        TServiceFailure {"ServiceUnavailable", TWebResponse::WithStatus(503, "Service Unavailable", "down"),
                         "HTTP 503"},
        TServiceFailure {"ClosedWithoutAnswer", TWebResponse::CloseWithoutAnswer(), ""},
        TServiceFailure {"ClosedBeforeTheBody", Delivered("cut=0"), ""},
        TServiceFailure {"ClosedMidway", Delivered("cut=60"), ""},
        TServiceFailure {"TooSlow", Delivered("delay=2000"),
                         "Zeitüberschreitung: der Server hat nicht rechtzeitig geantwortet"}),
    [](const testing::TestParamInfo<TServiceFailure> &aInfo) { return std::string(aInfo.param.fName); });

TEST_F(RatingFixture, ACancelledRequestBringsNothing)
{
    // Silent delivery never answers, and TotalMs is raised to a minute, so only the cancel flag,
    // already set before the call, can end the request.
    TWebResponse silent = TWebResponse::Text(KnownNumberAnswer(), "text/xml");
    silent.Delivery.Silent = true;
    fRating.SetResponse("0301234567", silent);
    const std::atomic<bool> cancel {true};
    TRatingBounds bounds;
    bounds.TotalMs = 60000;
    bounds.Cancel = &cancel;
    QString failure;
    EXPECT_EQ(TRatingService(Account(), bounds).Rate(QStringLiteral("0301234567"), QString(), &failure), std::nullopt);
    // The failure tells a cancel apart from the timeout of the TooSlow row.
    EXPECT_EQ(failure, QStringLiteral("Die Anfrage wurde abgebrochen"));
}

struct TBadAnswer : TNamedRow<TBadAnswer>
{
    QByteArray Xml;
    bool Conversion;     // TConvertError rather than TXmlError
    // %PORT is replaced below with the port the service took.
    const char *Message; // how the message begins; %PORT stands for the service's port
};

class RatingBadAnswer : public RatingFixture, public testing::WithParamInterface<TBadAnswer>
{};

TEST_P(RatingBadAnswer, RaisesWithTheReason)
{
    fRating.SetResponse("0301234567", TWebResponse::Text(GetParam().Xml));
    QString message = QString::fromUtf8(GetParam().Message);
    message.replace(QStringLiteral("%PORT"), QString::number(fService.Port()));
    const TRatingService service = Service();
    // An answer that cannot be read raises instead of returning nothing; the two catch arms check
    // that the kind of error matches the row's Conversion flag.
    try {
        service.Rate(QStringLiteral("0301234567"), QStringLiteral("Tante Erna"));
        ADD_FAILURE() << "nothing raised";
    } catch (const TConvertError &error) {
        EXPECT_TRUE(GetParam().Conversion);
        EXPECT_TRUE(error.Message().startsWith(message)) << error.Message().toStdString();
    } catch (const TXmlError &error) {
        EXPECT_FALSE(GetParam().Conversion);
        EXPECT_TRUE(error.Message().startsWith(message)) << error.Message().toStdString();
    }
    // Lookup lets the error through as well rather than naming nobody.
    EXPECT_THROW(service.Lookup(QStringLiteral("0301234567")), TError);
}

// XML errors name host and port, line and column and the parser's text; a score that is no number
// is quoted in the message with its invisible characters written as codes.
INSTANTIATE_TEST_SUITE_P(
    Cases, RatingBadAnswer,
    testing::Values(TBadAnswer {"NotWellFormed", "<tellows>\n<score>2</tellows>", false,
                                "XML-Fehler in der Antwort von 127.0.0.1:%PORT, Zeile 2, Spalte 18: "
                                "Opening and ending tag mismatch."},
                    TBadAnswer {
                        "NotXmlAtAll", "Service down, come back later", false,
                        "XML-Fehler in der Antwort von 127.0.0.1:%PORT, Zeile 1, Spalte 1: Start tag expected."},
                    // the score's invisible mark that turns the writing direction is shown as its code
                    TBadAnswer {"ScoreNotADigit", "<r><score>x5\xE2\x80\xAE</score></r>", true,
                                "Ungültiger Score in der Antwort von 127.0.0.1:%PORT: 'x5\\u202E'"}),
    [](const testing::TestParamInfo<TBadAnswer> &aInfo) { return std::string(aInfo.param.fName); });

struct TPictureRow : TNamedRow<TPictureRow>
{
    QByteArray Score;
    // Relative to the program folder; an empty string means that Picture must be empty.
    const char *Picture; // in the program folder; empty: none
};

class RatingPicture : public RatingFixture, public testing::WithParamInterface<TPictureRow>
{};

TEST_P(RatingPicture, ScoreChoosesAPictureOfThePictureFolderOnly)
{
    // a folder app_2 beside app_2.jpg: a score "2/../app_2" would reach the picture through it
    ASSERT_TRUE(QDir(fHome.path()).mkdir(QStringLiteral("pic/app_2")));
    // Only the score varies; every other field is empty, since they do not affect the picture.
    fRating.SetAnswer("0301", {"0301", GetParam().Score, "", "", {}});
    const std::optional<TRatedCaller> rated = Service().Rate(QStringLiteral("0301"), QString());
    ASSERT_TRUE(rated.has_value());
    // Both sides go through cleanPath, so differences in separators or dot segments do not fail
    // the test.
    const QString expected = *GetParam().Picture ? fHome.filePath(QString::fromUtf8(GetParam().Picture)) : QString();
    EXPECT_EQ(QDir::cleanPath(rated->Picture), QDir::cleanPath(expected));
    EXPECT_EQ(rated->Picture.isEmpty(), expected.isEmpty());
}

// A plain score names pic/app_<score>.jpg only when that file exists, and an empty score names
// pic/app_.jpg. A score with a path in it names nothing, even one that would reach an existing
// picture through the folder made above.
INSTANTIATE_TEST_SUITE_P(Scores, RatingPicture,
                         testing::Values(TPictureRow {"ScoreWithPicture", "2", "pic/app_2.jpg"},
                                         TPictureRow {"ScoreWithoutPicture", "3", ""},
                                         TPictureRow {"NoScoreNamesTheBarePicture", "", "pic/app_.jpg"},
                                         TPictureRow {"ScoreNamingAPath", "2/../app_2", ""},
                                         TPictureRow {"ScoreNamingAPathOutside", "2/../../../../etc/passwd", ""}),
                         [](const testing::TestParamInfo<TPictureRow> &aInfo) {
                             return std::string(aInfo.param.fName);
                         });

struct TScoreRow : TNamedRow<TScoreRow>
{
    QString Score;
    const char *Word;
    // Whether the score may be part of a picture's file name.
    bool File;
};

class ScoreWords : public testing::TestWithParam<TScoreRow>
{};

TEST_P(ScoreWords, GiveTheVerdictAndWhetherAPictureMayBeNamed)
{
    // The second argument is the source that an error message names. The bands are: 1 to 4
    // "seriös", 5 to 7 "neutral", 8 and 9 "unseriös", and empty or 0 no word. "9/x" and a 9
    // followed by a zero character still get a word but may name no file.
    EXPECT_EQ(callers::ScoreWord(GetParam().Score, QStringLiteral("der Antwort")), QString::fromUtf8(GetParam().Word));
    EXPECT_EQ(callers::ScoreNamesAFile(GetParam().Score), GetParam().File);
}

INSTANTIATE_TEST_SUITE_P(
    Scores, ScoreWords,
    testing::Values(TScoreRow {"Empty", QString(), "", true}, TScoreRow {"Zero", QStringLiteral("0"), "", true},
                    TScoreRow {"One", QStringLiteral("1"), "seriös", true},
                    TScoreRow {"Four", QStringLiteral("4"), "seriös", true},
                    TScoreRow {"Five", QStringLiteral("5"), "neutral", true},
                    TScoreRow {"Seven", QStringLiteral("7"), "neutral", true},
                    TScoreRow {"Eight", QStringLiteral("8"), "unseriös", true},
                    TScoreRow {"Nine", QStringLiteral("9"), "unseriös", true},
                    TScoreRow {"Path", QStringLiteral("9/x"), "unseriös", false},
                    TScoreRow {"ZeroCharacter", QStringLiteral("9") + QChar(0), "unseriös", false}),
    [](const testing::TestParamInfo<TScoreRow> &aInfo) { return std::string(aInfo.param.fName); });

TEST(ScoreWordsTest, ScoreThatIsNoNumberRaisesNamingTheSource)
{
    try {
        callers::ScoreWord(QStringLiteral("x"), QStringLiteral("der Antwort von dort"));
        ADD_FAILURE() << "nothing raised";
    } catch (const TConvertError &error) {
        // The message is "Ungültiger Score in " plus the given source and the score in quotes.
        EXPECT_EQ(error.Message(), QStringLiteral("Ungültiger Score in der Antwort von dort: 'x'"));
    }
    // Without a rating, a phone book name alone makes the caller information, and an empty name
    // makes none.
    EXPECT_EQ(callers::PhoneBookOnlyInfo(QStringLiteral("Tante Erna")), QStringLiteral("Telefonbuch: Tante Erna"));
    EXPECT_EQ(callers::PhoneBookOnlyInfo(QString()), std::nullopt);
}

} // namespace
