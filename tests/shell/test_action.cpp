/*
 * Tests the call action, which fills the settings' anrufen template with the caller's number and
 * hands the result to the desktop opener. ActionFixture puts a script named xdg-open in its own
 * folder, guarded onto the search path. The script writes its first argument to opened.txt, and
 * Opened() reads that back. The cases cover how the number is completed with the area code,
 * percent-encoded and formatted into the template. They also cover templates that are refused, and
 * an opener that cannot be found; in both, the call must still reach the journal and a balloon.
 */
#include <optional>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "TFormFixture.h"
#include "TPathGuard.h"
#include "TTestFiles.h"
#include "TWaitFor.h"

namespace {

// a stand-in for the desktop's opener that writes what it was asked to open into a file
class ActionFixture : public TFormFixture
{
protected:
    void SetUp() override
    {
        TFormFixture::SetUp();
        ASSERT_TRUE(fTools.isValid());
        fOpened = fTools.filePath(QStringLiteral("opened.txt"));
        // The script writes to a .part file and then renames it, so WaitForFile never sees a
        // half-written target.
        ASSERT_TRUE(WriteScript(fTools.filePath(QStringLiteral("xdg-open")),
                                "printf '%s' \"$1\" > \"" + QFile::encodeName(fOpened) + ".part\"\nmv \""
                                    + QFile::encodeName(fOpened) + ".part\" \"" + QFile::encodeName(fOpened) + "\"\n"));
        fPath.emplace(TPathGuard::WithFolderFirst(fTools.path()));
        // no rating service: the action and the journal run on their own
        WriteConfig(RouterSettings(-1, "127.0.0.1:1"));
    }

    void TearDown() override
    {
        // The search-path guard is released before the base teardown, in reverse order of SetUp.
        fPath.reset();
        TFormFixture::TearDown();
    }

    QString Opened()
    {
        // If nothing appears within WaitForFile's wait, the placeholder makes the comparison fail
        // with a readable value.
        if (!WaitForFile(fOpened))
            return QStringLiteral("<nothing opened>");
        const QString target = QString::fromUtf8(ReadFileBytes(fOpened));
        // The file is removed so that a later call to Opened() waits for a new one.
        QFile::remove(fOpened);
        return target;
    }

    QTemporaryDir fTools;
    QString fOpened;
    std::optional<TPathGuard> fPath;
};

} // namespace

// Each case gives the caller's number, the vorwahl setting and the anrufen template, with the
// exact argument the opener must receive. Example: the number 1234567 with area code 030 through
// %0:-12.9s becomes 0301234567, is cut to nine characters (030123456) and is padded with three
// spaces to width twelve.
struct TActionCase
{
    const char *fName;
    QByteArray fNumber;
    QByteArray fVorwahl;
    QByteArray fTemplate;
    const char *fOpened;
};

class IncomingCallAction : public ActionFixture, public testing::WithParamInterface<TActionCase>
{};

TEST_P(IncomingCallAction, OpensTheFilledTarget)
{
    WriteConfig(RouterSettings(-1, "127.0.0.1:1") + "anrufen=" + GetParam().fTemplate
                + "\r\nvorwahl=" + GetParam().fVorwahl + "\r\n");
    // The action is run directly, without a call line, so neither the journal nor a balloon is
    // involved.
    MakeForm().Calls().anrufen_ausfuehren(QString::fromLatin1(GetParam().fNumber));
    EXPECT_EQ(Opened(), QString::fromUtf8(GetParam().fOpened));
    // Nothing at all is sent to the window for a template that can be filled and opened.
    EXPECT_TRUE(fWindow.Lines().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IncomingCallAction,
    testing::Values(
        TActionCase {"NationalNumber", "0301234567", "", "http://suche.example/?q=%s",
                     "http://suche.example/?q=0301234567"},
        TActionCase {"LeadingZeroKeptDespiteAreaCode", "0301234567", "089", "http://s.example/%s",
                     "http://s.example/0301234567"},
        TActionCase {"AreaCodeBeforeLocalNumber", "1234567", "030", "http://s.example/%s",
                     "http://s.example/0301234567"},
        TActionCase {"AreaCodeBeforePlus", "+4930123", "030", "http://s.example/%s", "http://s.example/030%2B4930123"},
        TActionCase {"NoAreaCodeSet", "1234567", "", "http://s.example/%s", "http://s.example/1234567"},
        TActionCase {"EmptyNumberOpensEmpty", "", "030", "http://s.example/?q=%s", "http://s.example/?q="},
        TActionCase {"HostileNumberStaysOnePiece", "1&x=2#f /../", "", "http://s.example/?q=%s",
                     "http://s.example/?q=1%26x%3D2%23f%20%2F..%2F"},
        TActionCase {"TemplateWithoutConversion", "0301", "", "http://s.example/immer", "http://s.example/immer"},
        TActionCase {"PercentSign", "0301", "", "http://s.example/?q=%s&rabatt=10%%",
                     "http://s.example/?q=0301&rabatt=10%"},
        TActionCase {"NumberTwiceByIndex", "0301", "", "http://s.example/?q=%0:s&nochmal=%0:s",
                     "http://s.example/?q=0301&nochmal=0301"},
        TActionCase {"PrecisionCutsTheNumber", "0301234567", "", "http://s.example/?vorwahl=%.3s",
                     "http://s.example/?vorwahl=030"},
        TActionCase {"WidthPadsTheNumber", "0301", "", "http://s.example/[%6s][%0:-6s]",
                     "http://s.example/[  0301][0301  ]"},
        TActionCase {"AllOfItAndTheAreaCode", "1234567", "030", "http://s.example/?q=%0:-12.9s|",
                     "http://s.example/?q=030123456   |"},
        TActionCase {"NumberEncodedBeforeItIsFilledIn", "1&2", "", "http://s.example/?q=%0:s&r=%0:s",
                     "http://s.example/?q=1%262&r=1%262"}),
    [](const testing::TestParamInfo<TActionCase> &aInfo) { return std::string(aInfo.param.fName); });

TEST_F(ActionFixture, NoTemplateNoAction)
{
    MakeForm().Calls().anrufen_ausfuehren(QStringLiteral("0301"));
    // When no anrufen setting is given, the opener is never started within 300 ms.
    EXPECT_FALSE(WaitForFile(fOpened, 300));
    EXPECT_TRUE(fWindow.Lines().isEmpty());
}

struct TBadTemplateCase
{
    const char *fName;
    QByteArray fTemplate;
    // These templates need an argument other than the one number, or they end in an unfinished
    // conversion: %d, a second %s, index 1, or a lone trailing %.
    const char *fNamed; // the conversion the error box names
};

class BadActionTemplate : public ActionFixture, public testing::WithParamInterface<TBadTemplateCase>
{};

TEST_P(BadActionTemplate, ShowsTheErrorBoxAndTheCallIsStillRecorded)
{
    WriteConfig(RouterSettings(-1, "127.0.0.1:1") + "anrufen=" + GetParam().fTemplate + "\r\n");
    TForm1 &form = MakeForm();
    // Fields of the monitor line: date d, event RING, connection 0, caller 0301 and called 0302.
    // The journal line checked below is built from these.
    const QByteArray line = "d;RING;0;0301;0302;";
    Present(form, line);
    const QStringList boxes = fWindow.Lines().filter(QStringLiteral("\"op\":\"box\""));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().contains(QStringLiteral("\"kind\":\"error\""))) << boxes.first().toStdString();
    // The error box quotes the rejected conversion in single quotes.
    EXPECT_TRUE(boxes.first().contains(u'\'' + QString::fromUtf8(GetParam().fNamed) + u'\''))
        << boxes.first().toStdString();
    EXPECT_FALSE(WaitForFile(fOpened, 300));

    // A refused template still leaves the call in the journal, with one balloon and one
    // caller-information line.
    EXPECT_EQ(ReadFileBytes(fHome.filePath(QStringLiteral("fritzcalls.txt"))),
              QByteArray("d  Anruf von: 0301 an: 0302\r\n"));
    EXPECT_EQ(fWindow.Lines().filter(QStringLiteral("\"op\":\"balloon\"")).size(), 1);
    EXPECT_EQ(fWindow.Lines().filter(QStringLiteral("\"name\":\"anruferInfo\"")).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadActionTemplate,
    testing::Values(TBadTemplateCase {"IntegerConversion", "http://s.example/%d", "%d"},
                    TBadTemplateCase {"SecondPlainConversion", "http://s.example/%s/%s", "%s"},
                    TBadTemplateCase {"SecondArgumentByIndex", "http://s.example/%0:s/%1:s", "%1:s"},
                    TBadTemplateCase {"PercentAtTheEnd", "http://s.example/%s&rabatt=10%", "%"}),
    [](const testing::TestParamInfo<TBadTemplateCase> &aInfo) { return std::string(aInfo.param.fName); });

TEST_F(ActionFixture, TargetThatCannotBeOpenedIsReportedAndTheCallGoesOn)
{
    // No opener can be found on this search path, so opening the filled target fails. The call
    // must then produce the fixed information box, the journal file and one balloon.
    qputenv("PATH", "/nonexistent");
    WriteConfig(RouterSettings(-1, "127.0.0.1:1") + "anrufen=http://s.example/%s\r\n");
    TForm1 &form = MakeForm();
    const QByteArray line = "d;RING;0;0301;0302;";
    Present(form, line);
    EXPECT_TRUE(fWindow.Lines().contains(QStringLiteral("{\"op\":\"box\",\"kind\":\"information\",\"caption\":"
                                                        "\"Tonwacht\",\"text\":\"Es ist ein Fehler aufgetreten.\"}")));
    EXPECT_TRUE(QFile::exists(fHome.filePath(QStringLiteral("fritzcalls.txt"))));
    EXPECT_EQ(fWindow.Lines().filter(QStringLiteral("\"op\":\"balloon\"")).size(), 1);
}
