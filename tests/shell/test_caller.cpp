/*
 * Checks how the form handles an incoming RING line by joining a phone book file with an HTTP
 * rating service. The rating service is played by a local web simulator, TWebSim, whose answers
 * for each number are set through TRatingSim. CallerFixture sets up a program folder with
 * pictures, a phone book and settings that point the rating host at the simulator's port. Each
 * test builds a form, feeds it call-monitor lines and reads back the window operations, recorded
 * as JSON lines, and the journal fritzcalls.txt. SlowRating drives CallEvent directly and waits on
 * CallsPending, to check ordering and quitting while an answer is awaited.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include "TError.h"
#include "TFormFixture.h"
#include "TJpeg.h"
#include "TRatingSim.h"
#include "TTestFiles.h"
#include "TWaitFor.h"
#include "TWebSim.h"

namespace {

// the rating service and a program folder with pictures, phone book and settings
class CallerFixture : public TFormFixture
{
protected:
    // The base SetUp runs first because the steps below use fHome and the config writer that the
    // base fixture provides.
    void SetUp() override
    {
        TFormFixture::SetUp();
        // Lets requests to the loopback simulator skip any proxy that the environment names.
        qputenv("no_proxy", "127.0.0.1");
        // Port 0 lets the system pick a free port, which is read back later with Port().
        ASSERT_TRUE(fService.Start(0));
        QDir(fHome.path()).mkdir(QStringLiteral("pic"));
        // The 137x129 size comes back as width and height in the picture operation checked in
        // PictureStaysWhenTheNextScoreHasNone.
        QImage picture(137, 129, QImage::Format_RGB888);
        picture.fill(Qt::darkGreen);
        WriteHomeFile("pic/app_2.jpg", platform::EncodeJpeg(picture, 80));
        WriteHomeFile("pic/app_.jpg", platform::EncodeJpeg(picture, 80));
        // The bad-answer row PictureNotAJpeg uses score 7 to reach this file, which is not a JPEG,
        // and expects an error naming it.
        WriteHomeFile("pic/app_7.jpg", "this is no picture");
        // Each ringing test relies on this entry: 0301234567 must resolve to Tante Erna. The lines
        // end in CRLF.
        WriteHomeFile("fritz_telefon.cfg", "[NUMMNERN]\r\n0301234567=Tante Erna\r\n4930999=International\r\n");
        // Gives every test a config that points the rating service at this fixture's simulator,
        // with no extra keys.
        WriteSettings(QByteArray());
    }

    void WriteSettings(const QByteArray &aMore)
    {
        // aMore is appended after the router lines, so keys such as bewertung=0 or a partner and
        // key come on top of the base settings.
        WriteConfig(RouterSettings(-1, "127.0.0.1:" + QByteArray::number(fService.Port())) + aMore);
    }

    void WriteHomeFile(const char *aName, const QByteArray &aContent)
    {
        // A failed ASSERT inside a void helper only returns from this helper, not from the calling
        // test.
        ASSERT_TRUE(WriteFileBytes(fHome.filePath(QString::fromUtf8(aName)), aContent));
    }

    TForm1 &Form()
    {
        // The short rating timeouts let the TooSlow row, delayed 2000 ms, fail after about 800 ms
        // rather than hold up the suite.
        TFormLimits limits = ShortLimits();
        limits.RatingConnectMs = 500;
        limits.RatingTotalMs = 800;
        return MakeForm(limits);
    }

    void Ring(TForm1 &aForm, const QByteArray &aLine) { Present(aForm, aLine); }

    QString Journal() const
    {
        // Read as Latin-1 so each journal byte becomes exactly one character, and raw bytes stay
        // comparable.
        return QString::fromLatin1(ReadFileBytes(fHome.filePath(QStringLiteral("fritzcalls.txt"))));
    }

    // Picks recorded lines by their leading {"op":"name" prefix. It relies on op being the first
    // key of each recorded line; for example, Ops("box") returns only the error and information
    // boxes.
    QStringList Ops(const char *aOp) const
    {
        QStringList found;
        for (const QString &line : fWindow.Lines()) {
            if (line.startsWith(QStringLiteral("{\"op\":\"%1\"").arg(QLatin1String(aOp))))
                found << line;
        }
        return found;
    }

    TWebSim fService;
    // Members are built in declaration order, so fService already exists when fRating takes it.
    TRatingSim fRating {fService};
};

} // namespace

// the answer's texts are tested with the rating service in tests/callers

TEST_F(CallerFixture, RequestCarriesTheNumberAsOneEncodedPathPiece)
{
    // The number must travel as one percent-encoded path piece. A slash becomes %2F, ? & # = are
    // escaped, a space becomes %20 and CR LF become %0D%0A. An empty number leaves the piece
    // empty, and the query follows unchanged.
    TForm1 &form = Form();
    // Each call sends exactly one request, even for an empty number, so the four targets line up
    // with the four numbers in order.
    for (const char *number : {"0301234567", "", "0301/../x?y=1&z#w", "+49 30\r\n1"})
        form.Calls().xml_auslesen(QString::fromLatin1(number));
    QStringList targets;
    for (const TWebRequest &request : fService.Requests())
        targets << QString::fromLatin1(request.Target);
    EXPECT_EQ(targets,
              (QStringList {
                  QStringLiteral("/basic/num/0301234567?xml=1&partner=morva&apikey=wq7mzt2pxb"),
                  QStringLiteral("/basic/num/?xml=1&partner=morva&apikey=wq7mzt2pxb"),
                  QStringLiteral("/basic/num/0301%2F..%2Fx%3Fy%3D1%26z%23w?xml=1&partner=morva&apikey=wq7mzt2pxb"),
                  QStringLiteral("/basic/num/%2B49%2030%0D%0A1?xml=1&partner=morva&apikey=wq7mzt2pxb"),
              }));
}

TEST_F(CallerFixture, PartnerAndKeyComeFromTheSettings)
{
    // Both keys from the settings replace the partner and key that the first test sees in every
    // request.
    WriteSettings("tellows_partner=ich\r\ntellows_apikey=geheim\r\n");
    Form().Calls().xml_auslesen(QStringLiteral("0301"));
    ASSERT_EQ(fService.Requests().size(), 1);
    EXPECT_EQ(fService.Requests().first().Target, QByteArray("/basic/num/0301?xml=1&partner=ich&apikey=geheim"));
}

namespace {

// the service's answer for a known number, sent with each failure below
QByteArray KnownNumberAnswer()
{
    // The first field comes out as the shown number and the second as the score, as the
    // Telefonummer/SCORE line of PhoneBookNameComesWithTheRatingAsBefore shows. Sending a readable
    // body with an error status checks that the status alone decides.
    return TRatingSim::Xml({"x", "2", "", "", {}});
}

TWebResponse Delivered(const char *aDelivery)
{
    TWebResponse response = TWebResponse::Text(KnownNumberAnswer());
    // The delivery text changes only how the simulator sends the same readable body, so these rows
    // fail through the transport alone.
    TWebDelivery::Parse(QString::fromLatin1(aDelivery), response.Delivery);
    return response;
}

} // namespace

// One row of the failure table; the test name comes from fName.
struct TServiceFailure
{
    const char *fName;
    std::optional<TWebResponse> fResponse; // nullopt: the service is down, its port refuses
    bool fBox;                             // the answer cannot be read: its error is shown too
};

class RatingServiceFailure : public CallerFixture, public testing::WithParamInterface<TServiceFailure>
{
protected:
    // d;RING for aNumber, with the service failing as the row says
    void RingFailing(TForm1 &aForm, const QByteArray &aNumber)
    {
        // Cleared before each ring so that Ops sees only this call's operations.
        fWindow.Clear();
        Ring(aForm, "d;RING;0;" + aNumber + ";0302;");
    }
};

TEST_P(RatingServiceFailure, ShowsThePhoneBookNameAloneAndNoPicture)
{
    // With a response, both numbers get the same failing answer. Without one, the simulator is
    // stopped and the settings keep its old port, so the connection is refused.
    if (GetParam().fResponse) {
        fRating.SetResponse("0301234567", *GetParam().fResponse);
        fRating.SetResponse("0309", *GetParam().fResponse);
    } else {
        const int port = fService.Port();
        fService.Stop();
        WriteConfig(RouterSettings(-1, "127.0.0.1:" + QByteArray::number(port)));
    }
    TForm1 &form = Form();
    // Only rows whose answer arrives but cannot be read expect one error box per ring; transport
    // failures and error statuses expect none.
    const int boxes = GetParam().fBox ? 1 : 0;

    // in the phone book: exactly its name, in the pane and the balloon
    RingFailing(form, "0301234567");
    // No picture appears for any failure, not even for rows whose body carries score 2.
    EXPECT_TRUE(Ops("picture").isEmpty());
    EXPECT_EQ(Ops("box").size(), boxes) << Ops("box").join(u'\n').toStdString();
    EXPECT_EQ(Ops("append").filter(QStringLiteral("anruferInfo")),
              QStringList {Append("anruferInfo", QStringLiteral("Telefonbuch: Tante Erna\r\n"))});
    // The balloon text is the caller information followed directly by the raw line.
    EXPECT_EQ(Ops("balloon"),
              QStringList {Balloon(QStringLiteral("Telefonbuch: Tante Erna\r\nd;RING;0;0301234567;0302;"))});

    // not in it: the empty information of before
    RingFailing(form, "0309");
    EXPECT_TRUE(Ops("picture").isEmpty());
    EXPECT_EQ(Ops("box").size(), boxes);
    EXPECT_EQ(Ops("append").filter(QStringLiteral("anruferInfo")),
              QStringList {Append("anruferInfo", QStringLiteral("\r\n\r\n"))});
    EXPECT_EQ(Ops("balloon"), QStringList {Balloon(QStringLiteral("\r\n\r\nd;RING;0;0309;0302;"))});

    // Every failure still journals the call, in the form "date  Anruf von: caller an: called" with
    // CRLF.
    EXPECT_EQ(Journal(), QStringLiteral("d  Anruf von: 0301234567 an: 0302\r\nd  Anruf von: 0309 an: 0302\r\n"));
}

// The name generator turns fName into the test name, so each row needs a unique name made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, RatingServiceFailure,
    testing::Values(
        TServiceFailure {"ServiceDown", std::nullopt, false},
        TServiceFailure {"ServerError", TWebResponse::WithStatus(500, "Error", KnownNumberAnswer()), false},
        TServiceFailure {"RequestRefused", TWebResponse::WithStatus(403, "Forbidden", KnownNumberAnswer()), false},
        TServiceFailure {"ServiceUnavailable", TWebResponse::WithStatus(503, "Service Unavailable", "down"), false},
        TServiceFailure {"ClosedWithoutAnswer", TWebResponse::CloseWithoutAnswer(), false},
        TServiceFailure {"ClosedBeforeTheBody", Delivered("cut=0"), false},
        TServiceFailure {"ClosedMidway", Delivered("cut=60"), false},
        TServiceFailure {"TooSlow", Delivered("delay=2000"), false},
        TServiceFailure {"AnswerNotXml", TWebResponse::Text("Service down, come back later"), true},
        TServiceFailure {"AnswerCut", TWebResponse::Text("<tellows>\n<score>2</tellows>"), true},
        TServiceFailure {"ScoreNotADigit", TWebResponse::Text("<r><score>x</score></r>"), true}),
    [](const testing::TestParamInfo<TServiceFailure> &aInfo) { return std::string(aInfo.param.fName); });

TEST_F(CallerFixture, PhoneBookNameComesWithTheRatingAsBefore)
{
    // With a rating, the number and score line, with its wording for score 2, comes before the
    // phone book line.
    fRating.SetAnswer("0301234567", {"+49 30 1234567", "2", "", "", {}});
    TForm1 &form = Form();
    Ring(form, "d;RING;0;0301234567;0302;");
    EXPECT_EQ(Ops("append").filter(QStringLiteral("anruferInfo")),
              QStringList {Append(
                  "anruferInfo",
                  QStringLiteral("Telefonummer: +49 30 1234567 SCORE: 2 seriös\r\nTelefonbuch: Tante Erna\r\n"))});
}

TEST_F(CallerFixture, RatingSwitchedOffAsksNoServiceAndTheBookStillNames)
{
    fRating.SetAnswer("0301234567", {"+49 30 1234567", "2", "", "", {}});
    // bewertung=0 switches the rating off; the form then sends no request, while the phone book
    // lookup still names the caller.
    WriteSettings("bewertung=0\r\n");
    TForm1 &form = Form();
    form.ReadSettings();
    Ring(form, "d;RING;0;0301234567;0302;");
    Ring(form, "d;RING;0;0309;0302;");
    // Not one request reaches the simulator for either ring.
    EXPECT_EQ(fService.RequestCount(), 0);
    EXPECT_TRUE(Ops("picture").isEmpty());
    EXPECT_EQ(Ops("append").filter(QStringLiteral("anruferInfo")),
              (QStringList {Append("anruferInfo", QStringLiteral("Telefonbuch: Tante Erna\r\n")),
                            Append("anruferInfo", QStringLiteral("\r\n\r\n"))}));
    EXPECT_EQ(Journal(), QStringLiteral("d  Anruf von: 0301234567 an: 0302\r\nd  Anruf von: 0309 an: 0302\r\n"));
}

// One phone book row: the test name and the file's raw bytes.
struct TPhoneBookFile
{
    const char *fName;
    QByteArray fBytes;
};

class PhoneBookEncoding : public CallerFixture, public testing::WithParamInterface<TPhoneBookFile>
{};

TEST_P(PhoneBookEncoding, NamesTheCallerWithItsUmlauts)
{
    WriteHomeFile("fritz_telefon.cfg", GetParam().fBytes);
    // A 500 answer keeps the rating out, so only the phone book name shows up in the caller
    // information.
    fRating.SetResponse("0301234567", TWebResponse::WithStatus(500, "Error", QByteArray()));
    TForm1 &form = Form();
    Ring(form, "d;RING;0;0301234567;0302;");
    EXPECT_EQ(Ops("append").filter(QStringLiteral("anruferInfo")),
              QStringList {Append("anruferInfo", QStringLiteral("Telefonbuch: Jürgen Müller\r\n"))});
}

// The same book is written as UTF-8 with LF, as UTF-8 with a byte order mark, and in the
// single-byte Windows encoding with CRLF; all three must yield the same umlauts.
INSTANTIATE_TEST_SUITE_P(
    Files, PhoneBookEncoding,
    testing::Values(TPhoneBookFile {"WrittenOnLinux", "[NUMMNERN]\n0301234567=J\xc3\xbcrgen M\xc3\xbcller\n"},
                    TPhoneBookFile {"WrittenOnLinuxWithByteOrderMark",
                                    "\xef\xbb\xbf[NUMMNERN]\n0301234567=J\xc3\xbcrgen M\xc3\xbcller\n"},
                    TPhoneBookFile {"WrittenOnWindows", "[NUMMNERN]\r\n0301234567=J\xfcrgen M\xfcller\r\n"}),
    [](const testing::TestParamInfo<TPhoneBookFile> &aInfo) { return std::string(aInfo.param.fName); });

TEST_F(CallerFixture, CallerInformationIsCutAt4096Characters)
{
    // a service may send a name of many megabytes; the pane gets 4,096 characters, the balloon 255
    const QByteArray huge(200000, 'n');
    // The fifth field carries the caller names; one name of 200000 characters goes far past both
    // limits.
    fRating.SetAnswer("0301234567", {"0301234567", "", "Berlin", "", {{huge, "0"}}});
    TForm1 &form = Form();
    Ring(form, "d;RING;0;0301234567;0302;");
    const QList<QJsonObject> appends = JsonOperations("append");
    QStringList info;
    // Matched on the JSON name field, since filtering the huge text line by line would be slow to
    // read.
    for (const QJsonObject &append : appends) {
        if (append.value(QStringLiteral("name")).toString() == QStringLiteral("anruferInfo"))
            info << append.value(QStringLiteral("text")).toString();
    }
    ASSERT_EQ(info.size(), 1);
    // The text is cut to kCallerInfoMax characters and then its closing CRLF is added, so 200000
    // n's give kCallerInfoMax + 2 characters.
    EXPECT_EQ(info.first().size(), TCallPresenter::kCallerInfoMax + 2);
    EXPECT_TRUE(info.first().startsWith(
        QStringLiteral("Telefonummer: 0301234567\r\nTelefonbuch: Tante Erna\r\n Ort: Berlin Anrufer Name: nnn")));
    // The cut falls inside the name, so the text ends with n's followed by the closing CRLF.
    EXPECT_TRUE(info.first().endsWith(QStringLiteral("nnn\r\n")));
    const QList<QJsonObject> balloons = JsonOperations("balloon");
    ASSERT_EQ(balloons.size(), 1);
    // The balloon is cut on its own, exactly at kBalloonTextMax characters.
    EXPECT_EQ(balloons.first().value(QStringLiteral("text")).toString().size(), TWindowContext::kBalloonTextMax);
}

TEST_F(CallerFixture, UnreachableServiceIsNoError)
{
    const int port = fService.Port();
    // The port is now closed, so the request is refused at once instead of timing out.
    fService.Stop();
    WriteConfig(RouterSettings(-1, "127.0.0.1:" + QByteArray::number(port)));
    // A refused connection gives no result and raises no error box.
    EXPECT_FALSE(Form().Calls().xml_auslesen(QStringLiteral("0301234567")).has_value());
}

// One bad-answer row: the answer body and the start of the expected error box text.
struct TBadAnswer
{
    const char *fName;
    QByteArray fXml;
    const char *fMessage; // how the error box's text begins; %PORT and %HOME stand for port and program folder
};

class RatingBadAnswer : public CallerFixture, public testing::WithParamInterface<TBadAnswer>
{};

TEST_P(RatingBadAnswer, ShowsTheErrorBoxAndTheCallIsStillRecorded)
{
    fRating.SetResponse("0301234567", TWebResponse::Text(GetParam().fXml));
    // A FIFO placed where the score-4 picture is looked up; opening a FIFO for reading would block
    // until a writer appears. mkfifo returns 0 on success.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fHome.filePath(QStringLiteral("pic/app_4.jpg"))).constData(), 0600), 0);
    TForm1 &form = Form();
    Ring(form, "d;RING;0;0301234567;0302;");
    const QList<QJsonObject> boxes = JsonOperations("box");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.first().value(QStringLiteral("kind")).toString(), QStringLiteral("error"));
    EXPECT_EQ(boxes.first().value(QStringLiteral("caption")).toString(), QStringLiteral("Tonwacht"));
    QString message = QString::fromUtf8(GetParam().fMessage);
    // The placeholders are filled in here because the port and the temporary folder change on
    // every run.
    message.replace(QStringLiteral("%PORT"), QString::number(fService.Port()));
    message.replace(QStringLiteral("%HOME"), fHome.path());
    const QString text = boxes.first().value(QStringLiteral("text")).toString();
    // Compared by prefix, since the text may go on with a reason that is not pinned here.
    EXPECT_TRUE(text.startsWith(message)) << text.toStdString();
    // The error leaves the call handled: its balloon is shown and its journal line is written.
    EXPECT_EQ(Ops("balloon").size(), 1);
    EXPECT_EQ(Journal(), QStringLiteral("d  Anruf von: 0301234567 an: 0302\r\n"));

    // the next call is handled normally
    fWindow.Clear();
    // Another date and number, to show that the form takes the next call normally after an error.
    Ring(form, "e;RING;1;0309;0302;");
    EXPECT_EQ(Ops("balloon").size(), 1);
    EXPECT_EQ(Journal(), QStringLiteral("d  Anruf von: 0301234567 an: 0302\r\ne  Anruf von: 0309 an: 0302\r\n"));
}

// Each row's score picks a picture file, app_7.jpg or the FIFO app_4.jpg. A well-formed answer can
// therefore still end in an error box.
INSTANTIATE_TEST_SUITE_P(
    Cases, RatingBadAnswer,
    testing::Values(TBadAnswer {"NotWellFormed", "<tellows>\n<score>2</tellows>",
                                "XML-Fehler in der Antwort von 127.0.0.1:%PORT, Zeile 2, Spalte 18: "
                                "Opening and ending tag mismatch."},
                    TBadAnswer {
                        "NotXmlAtAll", "Service down, come back later",
                        "XML-Fehler in der Antwort von 127.0.0.1:%PORT, Zeile 1, Spalte 1: Start tag expected."},
                    // the score's invisible mark that turns the writing direction is shown as its code
                    TBadAnswer {"ScoreNotADigit", "<r><score>x5\xE2\x80\xAE</score></r>",
                                "Ungültiger Score in der Antwort von 127.0.0.1:%PORT: 'x5\\u202E'"},
                    TBadAnswer {"PictureNotAJpeg", "<r><score>7</score></r>",
                                "Das Bild %HOME/pic/app_7.jpg kann nicht gelesen werden: "},
                    TBadAnswer {"PictureIsAFifo", "<r><score>4</score></r>",
                                "Die Datei %HOME/pic/app_4.jpg kann nicht gelesen werden: an ihrer Stelle steht eine "
                                "Pipe (FIFO)"}),
    [](const testing::TestParamInfo<TBadAnswer> &aInfo) { return std::string(aInfo.param.fName); });

TEST_F(CallerFixture, PictureStaysWhenTheNextScoreHasNone)
{
    fRating.SetAnswer("0301", {"0301", "2", "", "", {}});
    fRating.SetAnswer("0302", {"0302", "3", "", "", {}});
    // A score that carries path pieces yields neither a picture nor an error box.
    fRating.SetAnswer("0303", {"0303", "2/../../../../etc/passwd", "", "", {}});
    TForm1 &form = Form();
    Ring(form, "d;RING;0;0301;0309;");
    // Score 2 shows app_2.jpg, the first picture.
    ASSERT_EQ(Ops("picture").size(), 1);
    EXPECT_EQ(Ops("picture").first(),
              QStringLiteral("{\"op\":\"picture\",\"name\":\"img1\",\"file\":%1,\"width\":137,\"height\":129}")
                  .arg(TJsonWindow::Quote(fHome.filePath(QStringLiteral("pic/app_2.jpg")))));
    Ring(form, "d;RING;1;0302;0309;");
    Ring(form, "d;RING;2;0303;0309;");
    // Scores 3 and the one with path pieces add no picture and do not clear the first one, so one
    // picture operation remains.
    EXPECT_EQ(Ops("picture").size(), 1);
    EXPECT_TRUE(Ops("box").isEmpty());
}

TEST_F(CallerFixture, JournalLinesAreByteExact)
{
    TForm1 &form = Form();
    // The called number 4930123 is journaled as 030123, its leading 49 turned into 0. The SIP0
    // field does not appear in the journal.
    Ring(form, "05.03.21 14:07:09;RING;0;0987654321;4930123;SIP0;");
    // An empty caller leaves an empty gap after "Anruf von:". A non-ASCII byte in the called
    // number is written unchanged.
    Ring(form, "05.03.21 14:08:00;RING;1;;0301\xe4;SIP0;");
    EXPECT_EQ(ReadFileBytes(fHome.filePath(QStringLiteral("fritzcalls.txt"))),
              QByteArray("05.03.21 14:07:09  Anruf von: 0987654321 an: 030123\r\n"
                         "05.03.21 14:08:00  Anruf von:  an: 0301\xe4\r\n"));
}

TEST_F(CallerFixture, JournalThatCannotBeWrittenShowsTheReason)
{
    // a folder, and a FIFO that is never waited on for a reader
    const QString journal = fHome.filePath(QStringLiteral("fritzcalls.txt"));
    // The same path is blocked first by a folder and then by a FIFO; each pass builds its own
    // form.
    for (const bool fifo : {false, true}) {
        SCOPED_TRACE(fifo ? "FIFO" : "folder");
        ASSERT_TRUE(fifo ? ::mkfifo(QFile::encodeName(journal).constData(), 0600) == 0 : QDir().mkdir(journal));
        fWindow.Clear();
        TForm1 &form = Form();
        Ring(form, "d;RING;0;0301;0302;");
        const QStringList boxes = Ops("box");
        ASSERT_EQ(boxes.size(), 1);
        // The box names what stands at the path and gives the path itself. No balloon and no
        // caller information follow, so the ring ends at the journal error.
        EXPECT_TRUE(boxes.first().contains(fifo ? QStringLiteral("eine Pipe (FIFO)") : QStringLiteral("ein Ordner")))
            << boxes.first().toStdString();
        EXPECT_TRUE(boxes.first().contains(journal));
        EXPECT_TRUE(Ops("balloon").isEmpty());
        EXPECT_TRUE(Ops("append").filter(QStringLiteral("anruferInfo")).isEmpty());
        // The form is destroyed before the blocker is removed, so the next pass starts with a
        // fresh form.
        fForm.reset();
        ASSERT_TRUE(fifo ? QFile::remove(journal) : QDir().rmdir(journal));
    }
}

// a phone book that is no regular file is named once in the log pane; the calls go on
TEST_F(CallerFixture, PhoneBookThatIsAFifoIsNamedAndTheCallsGoOn)
{
    const QString book = fHome.filePath(QStringLiteral("fritz_telefon.cfg"));
    // The fixture's book is replaced by a FIFO; reading it would block until a writer appears.
    ASSERT_TRUE(QFile::remove(book));
    ASSERT_EQ(::mkfifo(QFile::encodeName(book).constData(), 0600), 0);
    TForm1 &form = Form();
    Ring(form, "d;RING;0;0301234567;0302;SIP0;");
    Ring(form, "e;RING;0;0301234567;0302;SIP0;");
    EXPECT_EQ(Journal(), QStringLiteral("d  Anruf von: 0301234567 an: 0302\r\ne  Anruf von: 0301234567 an: 0302\r\n"));
    // Across two rings the book path is logged to mmoLog only once; no box appears and both
    // balloons are shown.
    const QStringList named = Ops("append").filter(QStringLiteral("mmoLog")).filter(book);
    ASSERT_EQ(named.size(), 1);
    EXPECT_TRUE(named.first().contains(QStringLiteral("eine Pipe (FIFO)"))) << named.first().toStdString();
    EXPECT_TRUE(Ops("box").isEmpty());
    EXPECT_EQ(Ops("balloon").size(), 2);
}

TEST_F(CallerFixture, StartUpReadsThePhoneBookOnce)
{
    TForm1 &form = Form();
    StartUp(form);
    // An empty number yields an empty name.
    EXPECT_EQ(form.Calls().fritz_telefon_auslesen(QStringLiteral("0301234567")), QStringLiteral("Tante Erna"));
    EXPECT_EQ(form.Calls().fritz_telefon_auslesen(QString()), QString());
    // After the rewrite the lookup returns the empty value now in the file, and after the file is
    // removed it returns empty as well.
    WriteHomeFile("fritz_telefon.cfg", "[NUMMNERN]\r\n0301234567=\r\n");
    EXPECT_EQ(form.Calls().fritz_telefon_auslesen(QStringLiteral("0301234567")), QString());
    QFile::remove(fHome.filePath(QStringLiteral("fritz_telefon.cfg")));
    EXPECT_EQ(form.Calls().fritz_telefon_auslesen(QStringLiteral("0301234567")), QString());
}

namespace {

// ---- the rating off the window's thread: order, quitting, a stream of broken answers ------

class SlowRating : public CallerFixture
{
protected:
    /// The operations and journal for a RING of 0301234567 followed at once by its CONNECT and
    /// DISCONNECT, the rating service answering after aDelayMs.
    std::pair<QStringList, QString> RingConnectDisconnect(int aDelayMs)
    {
        // The answer is well-formed, so any difference between the fast and the slow run comes
        // from timing alone.
        TWebResponse answer =
            TWebResponse::Text(TRatingSim::Xml({"0301234567", "2", "Berlin", "Deutschland", {}}), "text/xml");
        answer.Delivery.DelayMs = aDelayMs;
        fRating.SetResponse("0301234567", answer);
        // room enough for the slow answer also on a loaded machine
        TFormLimits limits = ShortLimits();
        // The wide timeouts keep the 600 ms delay far below any limit.
        limits.RatingConnectMs = 5000;
        limits.RatingTotalMs = 10000;
        TForm1 &form = MakeForm(limits);
        fWindow.Clear();
        for (const QByteArray &line : {QByteArray("d;RING;0;0301234567;0302;SIP0;"),
                                       QByteArray("d;CONNECT;0;1;0301234567;"), QByteArray("d;DISCONNECT;0;42;")})
            form.Calls().CallEvent(callmonitor::ParseCallLine(line), line);
        // Waits up to 10000 ms until every queued event has been handled.
        EXPECT_TRUE(WaitFor([&form] { return form.CallsPending() == 0; }, 10000));
        const std::pair<QStringList, QString> seen {fWindow.Lines(), Journal()};
        // The form is destroyed and the journal removed, so the second run starts with the same
        // state as the first.
        fForm.reset();
        QFile::remove(fHome.filePath(QStringLiteral("fritzcalls.txt")));
        return seen;
    }
};

TEST_F(SlowRating, EventsKeepTheirOrderWhileTheRatingIsAwaited)
{
    const auto fast = RingConnectDisconnect(0);
    // the window is not held while the answer is awaited: the events behind the RING wait
    const auto slow = RingConnectDisconnect(600);
    // A 600 ms delay must give exactly the same operations in the same order as an immediate
    // answer.
    EXPECT_EQ(slow.first, fast.first);
    EXPECT_EQ(slow.second, fast.second);
    EXPECT_EQ(fast.second, QStringLiteral("d  Anruf von: 0301234567 an: 0302\r\n"));
    // the call list lines of the RING come first, the balloon of the DISCONNECT last
    ASSERT_FALSE(fast.first.isEmpty());
    EXPECT_TRUE(fast.first.first().contains(QStringLiteral("Eingehender Anruf")));
    EXPECT_TRUE(fast.first.last().contains(QStringLiteral("\"balloon\"")));
}

TEST_F(SlowRating, QuittingWhileTheRatingIsAwaitedLosesNoJournalLine)
{
    // Silent: the simulator does not answer, so only Finish can end the wait; the 60000 ms total
    // keeps a timeout from doing so first.
    TWebResponse silent = TWebResponse::Text("<tellows><score>2</score></tellows>", "text/xml");
    silent.Delivery.Silent = true;
    fRating.SetResponse("0301234567", silent);
    TFormLimits limits = ShortLimits();
    limits.RatingTotalMs = 60000;
    TForm1 &form = MakeForm(limits);
    for (const QByteArray &line : {QByteArray("d;RING;0;0301234567;0302;"), QByteArray("e;RING;1;0309;0302;")})
        form.Calls().CallEvent(callmonitor::ParseCallLine(line), line);
    // Both RINGs are still queued behind the unanswered rating.
    ASSERT_EQ(form.CallsPending(), 2);
    // Finish leaves nothing pending and still presents and journals both calls.
    form.Finish();
    EXPECT_EQ(form.CallsPending(), 0);
    // without the rating, the phone book names the first caller; both are journaled
    EXPECT_EQ(Journal(), QStringLiteral("d  Anruf von: 0301234567 an: 0302\r\ne  Anruf von: 0309 an: 0302\r\n"));
    EXPECT_EQ(Ops("balloon").size(), 2);
    EXPECT_TRUE(Ops("append").filter(QStringLiteral("Telefonbuch: Tante Erna")).size() == 1);
}

TEST_F(CallerFixture, AHundredBrokenAnswersInARowLeaveAHundredJournalLines)
{
    // Every ring gets an answer that is not well-formed, so every ring raises an error.
    fRating.SetResponse("0301234567", TWebResponse::Text("<tellows><score>2</tellows>", "text/xml"));
    TForm1 &form = Form();
    const QByteArray line = "d;RING;0;0301234567;0302;";
    for (int i = 0; i < 100; ++i)
        form.Calls().CallEvent(callmonitor::ParseCallLine(line), line);
    // Up to 30000 ms for all 100 events to be handled in turn.
    ASSERT_TRUE(WaitFor([&form] { return form.CallsPending() == 0; }, 30000));
    EXPECT_EQ(Journal().count(QStringLiteral("Anruf von: 0301234567")), 100);
    // the recording window, like the console window, gets one box per error
    EXPECT_EQ(Ops("box").size(), 100);
    EXPECT_EQ(Ops("balloon").size(), 100);
}

} // namespace
