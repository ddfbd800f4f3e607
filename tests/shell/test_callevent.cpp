/*
 * Checks how one call-monitor line becomes window operations, recorded as JSON by a recording
 * window: call-list lines, caller information for a RING, a log line and a balloon. A
 * parameterised table pins the exact sequence for each event kind, including the rewrite of a
 * leading 49 and the duration format. Other tests check that % placeholders in numbers, unknown
 * lines and the router's model name appear literally. They also check that hidden control
 * characters are replaced on screen but kept in the journal, and that window event handlers reach
 * the form and turn a thrown TError into an error box.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TCallEventData.h"
#include "TError.h"
#include "TFormFixture.h"
#include "TTestFiles.h"
#include "TWindowEvents.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// what a format would take for its own: placeholders of QString::arg and of printf
const QByteArray kPlaceholders = "%0 %1 %2 %3 %L1 %% %s %n %99";

} // namespace

// One table row: the raw line and every operation it must yield, in order.
struct TEventCase
{
    const char *fName;
    QByteArray fLine;
    std::vector<const char *> fCalls; // lines appended to mmoCalls
    const char *fInfo;                // entry of anruferInfo; nullptr: none
    const char *fLog;                 // line appended to mmoLog
    // The full balloon text.
    const char *fBalloon;
};

class CallEventPresentation : public TFormFixture, public testing::WithParamInterface<TEventCase>
{};

// Compared as a whole list, so no other operation may appear and the order is fixed: call-list
// lines, then caller information, then log, then balloon.
TEST_P(CallEventPresentation, WritesCallListLogAndBalloon)
{
    TForm1 &form = MakeForm();
    const TEventCase &row = GetParam();
    Present(form, row.fLine);

    QStringList expected;
    for (const char *line : row.fCalls)
        expected << Append("mmoCalls", QString::fromUtf8(line));
    if (row.fInfo != nullptr)
        expected << Append("anruferInfo", QString::fromUtf8(row.fInfo));
    expected << Append("mmoLog", QString::fromUtf8(row.fLog)) << Balloon(QString::fromUtf8(row.fBalloon));
    EXPECT_EQ(fWindow.Lines(), expected);
}

// Rows pin edge cases. A RING with no caller writes "Rufnummer: Ohne Nummer" with one space and
// opens the balloon with OHNE NUMMER. Durations are hours:minutes:seconds, so 3661 gives 01:01:01
// and 86400 gives 00:00:00. A called number that is exactly 49 becomes 0, while 0049301 stays. In
// the log only the first 49 of the line is rewritten; the call list shows the caller 49301
// unchanged. Leading blanks stay in the log, and a Windows byte is decoded to its letter.
INSTANTIATE_TEST_SUITE_P(
    Cases, CallEventPresentation,
    testing::Values(
        TEventCase {"Outgoing",
                    "05.03.21 14:07:09;CALL;0;4;0123456;0987654321;",
                    {"Ausgehender Anruf", "Zeit:        05.03.21 14:07:09", "Rufnummer:   0987654321",
                     "Anschluss:   0123456", "Nebenstelle: 4", ""},
                    nullptr,
                    "05.03.21 14:07:09;CALL;0;4;0123456;0987654321;",
                    "\r\n\r\n05.03.21 14:07:09;CALL;0;4;0123456;0987654321;"},
        TEventCase {"Incoming",
                    "05.03.21 14:07:09;RING;0;0987654321;0123456;",
                    {"Eingehender Anruf", "Zeit:        05.03.21 14:07:09", "Rufnummer:   0987654321",
                     "Anschluss:   0123456", ""},
                    "\r\n\r\n",
                    "05.03.21 14:07:09;RING;0;0987654321;0123456;",
                    "\r\n\r\n05.03.21 14:07:09;RING;0;0987654321;0123456;"},
        TEventCase {"IncomingWithoutNumber",
                    "d;RING;1;;49123456;SIP0;",
                    {"Eingehender Anruf", "Zeit:        d", "Rufnummer: Ohne Nummer", "Anschluss:   0123456", ""},
                    "\r\n\r\n",
                    "Ohne Nummer: d;RING;1;;0123456;SIP0;",
                    "OHNE NUMMER\r\n\r\n\r\nd;RING;1;;0123456;SIP0;"},
        TEventCase {"Connected",
                    "05.03.21 14:07:15;CONNECT;0;4;0987654321;",
                    {"Verbunden", "Zeit:        05.03.21 14:07:15", "Rufnummer:   0987654321", "Nebenstelle: 4", ""},
                    nullptr,
                    "05.03.21 14:07:15;CONNECT;0;4;0987654321;",
                    "\r\n\r\n05.03.21 14:07:15;CONNECT;0;4;0987654321;"},
        TEventCase {"DisconnectNeverWithoutNumber",
                    "05.03.21 14:09:20;DISCONNECT;0;3661;",
                    {"Verbindung getrennt", "Zeit:        05.03.21 14:09:20", "Dauer:       01:01:01 STD/MIN/SEK", ""},
                    nullptr,
                    "05.03.21 14:09:20;DISCONNECT;0;3661;",
                    "Verbindung getrennt: Dauer: 01:01:01\r\n05.03.21 14:09:20;DISCONNECT;0;3661;"},
        TEventCase {"DisconnectOfAWholeDay",
                    "d;DISCONNECT;0;86400;",
                    {"Verbindung getrennt", "Zeit:        d", "Dauer:       00:00:00 STD/MIN/SEK", ""},
                    nullptr,
                    "d;DISCONNECT;0;86400;",
                    "Verbindung getrennt: Dauer: 00:00:00\r\nd;DISCONNECT;0;86400;"},
        TEventCase {
            "Unrecognised", "d;HELLO;0;", {}, nullptr, "Ohne Nummer: d;HELLO;0;", "OHNE NUMMER\r\n\r\n\r\nd;HELLO;0;"},
        TEventCase {"LocalNumberExactly49",
                    "d;RING;0;0301;49;",
                    {"Eingehender Anruf", "Zeit:        d", "Rufnummer:   0301", "Anschluss:   0", ""},
                    "\r\n\r\n",
                    "d;RING;0;0301;0;",
                    "\r\n\r\nd;RING;0;0301;0;"},
        TEventCase {
            "LocalNumberWithDoubleZeroKept",
            "d;CALL;0;4;0049301;0301;",
            {"Ausgehender Anruf", "Zeit:        d", "Rufnummer:   0301", "Anschluss:   0049301", "Nebenstelle: 4", ""},
            nullptr,
            "d;CALL;0;4;0049301;0301;",
            "\r\n\r\nd;CALL;0;4;0049301;0301;"},
        TEventCase {"OnlyTheFirst49OfTheLineRewritten",
                    "d;RING;0;49301;49302;",
                    {"Eingehender Anruf", "Zeit:        d", "Rufnummer:   49301", "Anschluss:   0302", ""},
                    "\r\n\r\n",
                    "d;RING;0;0301;49302;",
                    "\r\n\r\nd;RING;0;0301;49302;"},
        TEventCase {"LogKeepsTheLinesBlanks",
                    "  d;CONNECT;0;4;0301;",
                    {"Verbunden", "Zeit:        d", "Rufnummer:   0301", "Nebenstelle: 4", ""},
                    nullptr,
                    "  d;CONNECT;0;4;0301;",
                    "\r\n\r\n  d;CONNECT;0;4;0301;"},
        TEventCase {"WindowsBytesShownAsText",
                    "d\xe4;CONNECT;0;4;0301;",
                    {"Verbunden", "Zeit:        dä", "Rufnummer:   0301", "Nebenstelle: 4", ""},
                    nullptr,
                    "dä;CONNECT;0;4;0301;",
                    "\r\n\r\ndä;CONNECT;0;4;0301;"}),
    [](const testing::TestParamInfo<TEventCase> &aInfo) { return std::string(aInfo.param.fName); });

using CallEventBalloon = TFormFixture;

TEST_F(CallEventBalloon, TextIsCutAt255Characters)
{
    TForm1 &form = MakeForm();
    // 400 sevens make the line far longer than the balloon limit.
    const QByteArray line = "d;CONNECT;0;4;" + QByteArray(400, '7') + ";";
    Present(form, line);
    // The balloon is two empty lines plus the line, cut to its first 255 characters.
    const QString expected = (QStringLiteral("\r\n\r\n") + QString::fromLatin1(line)).left(255);
    EXPECT_EQ(fWindow.Lines().last(), Balloon(expected));
    // the log pane keeps the whole line
    EXPECT_TRUE(fWindow.Lines().contains(Append("mmoLog", QString::fromLatin1(line))));
}

namespace {

// a window whose restore cannot be done
class TFailingRestoreWindow : public TRecordingWindow
{
public:
    // Every restore throws, so the handlers that restore the window meet a TError.
    void RestoreWindow() override { throw TError(QStringLiteral("Das Fenster kann nicht wiederhergestellt werden")); }
};

// The operation that restores the window to its normal state.
const QString kNormal = QStringLiteral("{\"op\":\"window\",\"state\":\"normal\"}");

// Builds an information box line; aText goes in without JSON escaping, so only plain text fits.
QString InformationBox(const char *aText)
{
    return QStringLiteral("{\"op\":\"box\",\"kind\":\"information\",\"caption\":\"Tonwacht\",\"text\":\"")
        + QString::fromUtf8(aText) + QStringLiteral("\"}");
}

} // namespace

using WindowEvents = TFormFixture;

TEST_F(WindowEvents, ReachTheirHandlers)
{
    // No handlers are registered before a form exists.
    EXPECT_EQ(fWindow.Events(), nullptr);
    MakeForm();
    TWindowEvents *events = fWindow.Events();
    ASSERT_NE(events, nullptr);

    events->AboutClicked();
    ASSERT_EQ(fWindow.Lines().size(), 1);
    // chopped(2) drops the closing quote and brace, so the about text may go on past this start.
    EXPECT_TRUE(fWindow.Lines().first().startsWith(InformationBox("Tonwacht 1.5 Kabel/DSL").chopped(2)));

    // no scripts folder: each entry would ask the router itself, which the logic has not been
    // given before its start
    for (const auto &[item, what] : {std::pair {TScriptsMenuItem::Anruflistenabrufen1, "Anrufliste"},
                                     std::pair {TScriptsMenuItem::Konfigurationspeichern1, "Konfiguration"},
                                     std::pair {TScriptsMenuItem::Logdatei1, "Logdatei"}}) {
        fWindow.Clear();
        // Without a scripts folder each entry falls back to asking the router, and without a
        // router address it shows one error box.
        events->MenuChosen(item);
        EXPECT_EQ(fWindow.Lines(),
                  QStringList {QStringLiteral("{\"op\":\"box\",\"kind\":\"error\",\"caption\":\"Tonwacht\",\"text\":\"")
                               + QLatin1String(what)
                               + QStringLiteral(" nicht gespeichert: Keine Routeradresse eingestellt.\"}")});
    }

    // With the tray icon visible, a single click restores the window and hides the tray icon; a
    // double click only restores.
    fWindow.SetTrayVisible(true);
    fWindow.Clear();
    events->TrayDoubleClicked();
    EXPECT_EQ(fWindow.Lines(), QStringList {kNormal});
    fWindow.Clear();
    events->TrayClicked();
    EXPECT_EQ(fWindow.Lines(), (QStringList {kNormal, QStringLiteral("{\"op\":\"tray\",\"visible\":false}")}));
    fWindow.Clear();
    events->MinimizedToTray();
    // Neither call records an operation in this state.
    events->ScriptsClicked(QPoint(3, 4));
    EXPECT_TRUE(fWindow.Lines().isEmpty());

    fForm.reset();
    // Destroying the form removes its handlers from the window.
    EXPECT_EQ(fWindow.Events(), nullptr);
}

TEST_F(WindowEvents, ErrorInAHandlerShowsTheErrorBox)
{
    TFailingRestoreWindow window;
    // The form is built directly on the failing window, since the fixture's own window restores
    // normally.
    TForm1 form(window, {}, ShortLimits());
    ASSERT_NE(window.Events(), nullptr);
    // Both tray handlers call the failing restore; each gives one error box, and no tray operation
    // follows the throw.
    window.Events()->TrayDoubleClicked();
    window.Events()->TrayClicked();
    const QString box = QStringLiteral("{\"op\":\"box\",\"kind\":\"error\",\"caption\":\"Tonwacht\",\"text\":\"Das "
                                       "Fenster kann nicht wiederhergestellt werden\"}");
    EXPECT_EQ(window.Lines(), (QStringList {box, box}));
}

using PlaceholdersInCallLines = TFormFixture;

TEST_F(PlaceholdersInCallLines, CallersNumberIsShownAsItIs)
{
    TForm1 &form = MakeForm();
    // The placeholders stand where the caller's number goes; a format call applied to the number
    // would replace or eat them.
    const QByteArray line = "d;RING;0;" + kPlaceholders + ";0302;";
    Present(form, line);

    const QList<QJsonObject> operations = JsonOperations();
    // Every recorded line must parse as JSON, so the operation count equals the line count.
    ASSERT_EQ(operations.size(), fWindow.Lines().size());
    const QString number = QString::fromLatin1(kPlaceholders);
    EXPECT_TRUE(fWindow.Lines().contains(Append("mmoCalls", QStringLiteral("Rufnummer:   ") + number)));
    const QList<QJsonObject> balloons = JsonOperations("balloon");
    ASSERT_EQ(balloons.size(), 1);
    EXPECT_EQ(balloons.first().value(QStringLiteral("text")).toString(),
              QStringLiteral("\r\n\r\n") + QString::fromLatin1(line));
    // The balloon shows for 10 seconds with the info icon.
    EXPECT_EQ(balloons.first().value(QStringLiteral("seconds")).toInt(), 10);
    EXPECT_EQ(balloons.first().value(QStringLiteral("icon")).toString(), QStringLiteral("info"));

    // The journal keeps the placeholders byte for byte.
    EXPECT_EQ(ReadFileBytes(fHome.filePath(QStringLiteral("fritzcalls.txt"))),
              "d  Anruf von: " + kPlaceholders + " an: 0302\r\n");
}

TEST_F(PlaceholdersInCallLines, UnrecognisedLineIsShownAsItIs)
{
    TForm1 &form = MakeForm();
    const QByteArray line = "d;" + kPlaceholders + ";0;";
    Present(form, line);

    const QList<QJsonObject> operations = JsonOperations();
    // An unknown line gives only a log line and a balloon, with no call-list lines and no caller
    // information.
    ASSERT_EQ(operations.size(), 2);
    EXPECT_EQ(operations.at(0).value(QStringLiteral("text")).toString(),
              QStringLiteral("Ohne Nummer: ") + QString::fromLatin1(line));
    EXPECT_EQ(operations.at(1).value(QStringLiteral("op")).toString(), QStringLiteral("balloon"));
    EXPECT_EQ(operations.at(1).value(QStringLiteral("text")).toString(),
              QStringLiteral("OHNE NUMMER\r\n\r\n\r\n") + QString::fromLatin1(line));
    EXPECT_EQ(operations.at(1).value(QStringLiteral("seconds")).toInt(), 10);
}

TEST_F(PlaceholdersInCallLines, RoutersModelNameIsShownAsItIs)
{
    const QByteArray name = "FRITZ!Box " + kPlaceholders;
    // The model name, version and serial are all full of placeholders, so any formatting of them
    // would show up in the label or the balloon.
    fWeb.Route("GET", "/jason_boxinfo.xml", [name](const TWebRequest &) {
        return TWebResponse::Text("<j:BoxInfo xmlns:j=\"urn:j\"><j:Name>" + name
                                      + "</j:Name><j:Version>%1.%0</j:Version>"
                                        "<j:Serial>%99</j:Serial></j:BoxInfo>",
                                  "text/xml");
    });
    TForm1 &form = MakeForm();
    form.ReadSettings();
    form.fritzxml_auslesen();

    JsonOperations();
    EXPECT_EQ(fWindow.LabelText(QStringLiteral("friendlyName")),
              QStringLiteral("Modell: ") + QString::fromLatin1(name));
    const QList<QJsonObject> balloons = JsonOperations("balloon");
    ASSERT_EQ(balloons.size(), 1);
    EXPECT_EQ(balloons.first().value(QStringLiteral("title")).toString(), QStringLiteral("Fritzbox Infos"));
    // Fields that the answer leaves out come through empty, and %1.%0 and %99 stay literal.
    EXPECT_EQ(balloons.first().value(QStringLiteral("text")).toString(),
              QStringLiteral("Modell: ") + QString::fromLatin1(name)
                  + QStringLiteral("\r\nFirmware: %1.%0 OEM:  LANG:  Annex:  Country:  Flag: \r\nSeriennummer: %99"));
    EXPECT_EQ(balloons.first().value(QStringLiteral("seconds")).toInt(), 10);
}

// Characters of a call monitor line that would not be seen (here a terminal's escape, the
// soft hyphen and a C1 control, all of which Windows-1252 carries) are marked in the panes
// and the balloon; the journal keeps the line's bytes as they came.
TEST_F(PlaceholdersInCallLines, HiddenCharactersAreMarkedOnScreenAndKeptInTheJournal)
{
    TForm1 &form = MakeForm();
    // The literal is split so that the hex escape ends before the digits 12, which it would
    // otherwise swallow.
    const QByteArray number = "030\x1b[2J\xad"
                              "12\x9d";
    Present(form, "05.03.21 14:07:09;RING;0;" + number + ";0302;SIP0;");

    // Each hidden character becomes U+FFFD on screen, while visible text such as [2J stays.
    const QString shown = QStringLiteral("030\uFFFD[2J\uFFFD12\uFFFD");
    EXPECT_TRUE(fWindow.Lines().contains(Append("mmoCalls", QStringLiteral("Rufnummer:   ") + shown)))
        << fWindow.Lines().join(u'\n').toStdString();
    const QList<QJsonObject> balloons = JsonOperations("balloon");
    ASSERT_EQ(balloons.size(), 1);
    EXPECT_TRUE(balloons.first().value(QStringLiteral("text")).toString().contains(shown));
    for (const QJsonObject &operation : JsonOperations()) {
        const QString text = operation.value(QStringLiteral("text")).toString();
        // No operation text of any kind may carry one of the three hidden characters.
        EXPECT_FALSE(text.contains(u'\x1b') || text.contains(u'\u00AD') || text.contains(u'\u009D'))
            << text.toStdString();
    }
    // The journal gets the line's original bytes, hidden characters included.
    EXPECT_EQ(ReadFileBytes(fHome.filePath(QStringLiteral("fritzcalls.txt"))),
              "05.03.21 14:07:09  Anruf von: " + number + " an: 0302\r\n");
}
