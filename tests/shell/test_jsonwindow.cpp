/*
 * Checks the JSON window that headless mode prints, through TRecordingWindow, which keeps each
 * operation as one text line. The first test passes kHostile through every operation. It checks
 * that each line is one JSON object without a raw line break, that texts meant to be read come
 * back as kHostileShown, and that file names, the router and the trusted fingerprints come back
 * unchanged. The parameterized test checks that a name that is no control of the needed kind
 * throws TUnknownControlError before any line is written. The last test checks that every design
 * label reads back its layout text.
 */
#include <functional>

#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "TRecordingWindow.h"
#include "TWindowLayout.h"

namespace {

// placeholders of QString::arg and of printf, a quote, a backslash, control characters and
// a character that turns the writing direction
const QString kHostile = QStringLiteral("%0 %1 %2 %3 %4 %5 %L1 %% %s %n %99 \" \\ \r\n\t\x01 \u2028 \u202Eab");
// kHostile as the window shows it: what would not be seen is marked, line ends and tabs stay
const QString kHostileShown = QStringLiteral("%0 %1 %2 %3 %4 %5 %L1 %% %s %n %99 \" \\ \r\n\t\uFFFD \uFFFD \uFFFDab");

// Takes the last line and parses it as JSON, failing the current test when the list is empty,
// parsing fails, the line is no object or it holds a raw newline.
QJsonObject LastOperation(const TRecordingWindow &aWindow)
{
    EXPECT_FALSE(aWindow.Lines().isEmpty());
    // value() gives an empty string on an empty list, where an index would be out of range; the
    // empty string then fails to parse.
    const QString line = aWindow.Lines().value(aWindow.Lines().size() - 1);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
    EXPECT_TRUE(document.isObject()) << line.toStdString();
    // The CRLF inside kHostile must therefore be escaped in the JSON, never written raw.
    EXPECT_FALSE(line.contains(u'\n')) << line.toStdString();
    return document.object();
}

} // namespace

TEST(JsonWindowOutsideText, EveryOperationShowsItsTextsAndNumbers)
{
    TRecordingWindow window;

    window.SetLabelText(ctl::lbl1, kHostile);
    QJsonObject operation = LastOperation(window);
    EXPECT_EQ(operation.value(QStringLiteral("name")).toString(), QStringLiteral("lbl1"));
    EXPECT_EQ(operation.value(QStringLiteral("text")).toString(), kHostileShown);

    window.AppendMemo(ctl::mmoLog, kHostile);
    operation = LastOperation(window);
    EXPECT_EQ(operation.value(QStringLiteral("name")).toString(), QStringLiteral("mmoLog"));
    EXPECT_EQ(operation.value(QStringLiteral("text")).toString(), kHostileShown);

    window.ClearMemo(ctl::anruferInfo);
    EXPECT_EQ(LastOperation(window).value(QStringLiteral("name")).toString(), QStringLiteral("anruferInfo"));

    // The operation reports the image size, here 7 by 5, next to the file name.
    window.ShowPicture(ctl::img1, kHostile, QImage(7, 5, QImage::Format_RGB888));
    operation = LastOperation(window);
    // a file name is no text to read: it stays as it is
    EXPECT_EQ(operation.value(QStringLiteral("file")).toString(), kHostile);
    EXPECT_EQ(operation.value(QStringLiteral("width")).toInt(), 7);
    EXPECT_EQ(operation.value(QStringLiteral("height")).toInt(), 5);

    // The operation carries the icon "info" and the 10 seconds as given.
    window.ShowBalloon(kHostile, kHostile, 10, {});
    operation = LastOperation(window);
    EXPECT_EQ(operation.value(QStringLiteral("title")).toString(), kHostileShown);
    EXPECT_EQ(operation.value(QStringLiteral("text")).toString(), kHostileShown);
    EXPECT_EQ(operation.value(QStringLiteral("icon")).toString(), QStringLiteral("info"));
    EXPECT_EQ(operation.value(QStringLiteral("seconds")).toInt(), 10);

    window.ShowBox(TBoxKind::Warning, kHostile, kHostile);
    operation = LastOperation(window);
    EXPECT_EQ(operation.value(QStringLiteral("kind")).toString(), QStringLiteral("warning"));
    EXPECT_EQ(operation.value(QStringLiteral("caption")).toString(), kHostileShown);
    EXPECT_EQ(operation.value(QStringLiteral("text")).toString(), kHostileShown);

    // Coordinates pass through as given, negative ones included.
    window.ShowBoxAt(TBoxKind::Error, kHostile, kHostile, QPoint(-3, 90));
    operation = LastOperation(window);
    EXPECT_EQ(operation.value(QStringLiteral("kind")).toString(), QStringLiteral("error"));
    EXPECT_EQ(operation.value(QStringLiteral("caption")).toString(), kHostileShown);
    EXPECT_EQ(operation.value(QStringLiteral("text")).toString(), kHostileShown);
    EXPECT_EQ(operation.value(QStringLiteral("x")).toInt(), -3);
    EXPECT_EQ(operation.value(QStringLiteral("y")).toInt(), 90);

    window.SetStatusTip(kHostile);
    EXPECT_EQ(LastOperation(window).value(QStringLiteral("text")).toString(), kHostileShown);

    TCallListView list;
    TCall call;
    call.Name = kHostile;
    // The soft hyphen U+00AD is invisible, so it is expected back as U+FFFD.
    call.Number = QStringLiteral("030\u00AD1234");
    list.Calls = {call};
    list.Problem = kHostile;
    window.ShowCallList(list);
    operation = LastOperation(window);
    const QJsonObject shownCall = operation.value(QStringLiteral("calls")).toArray().at(0).toObject();
    EXPECT_EQ(shownCall.value(QStringLiteral("name")).toString(), kHostileShown);
    EXPECT_EQ(shownCall.value(QStringLiteral("number")).toString(), QStringLiteral("030\uFFFD1234"));
    EXPECT_EQ(operation.value(QStringLiteral("problem")).toString(), kHostileShown);

    // The about text goes out as a box operation of kind information, not as an operation of its
    // own.
    window.ShowAbout(kHostile, kHostile);
    operation = LastOperation(window);
    EXPECT_EQ(operation.value(QStringLiteral("op")).toString(), QStringLiteral("box"));
    EXPECT_EQ(operation.value(QStringLiteral("kind")).toString(), QStringLiteral("information"));
    EXPECT_EQ(operation.value(QStringLiteral("text")).toString(), kHostileShown);

    // the console cannot be asked: it prints the question with what it names and answers no
    TTrustQuestion question;
    question.Title = kHostile;
    question.Text = kHostile;
    question.Router = kHostile;
    // The trusted entries and the router come back unchanged, kHostile included, unlike the title
    // and text.
    question.Trusted = {QStringLiteral("AA:01"), kHostile};
    question.Shown = QStringLiteral("BB:02");
    QList<bool> answers;
    window.AskTrust(question, [&answers](bool aTrust) { answers.append(aTrust); });
    operation = LastOperation(window);
    EXPECT_EQ(operation.value(QStringLiteral("op")).toString(), QStringLiteral("trust"));
    EXPECT_EQ(operation.value(QStringLiteral("title")).toString(), kHostileShown);
    EXPECT_EQ(operation.value(QStringLiteral("text")).toString(), kHostileShown);
    EXPECT_EQ(operation.value(QStringLiteral("router")).toString(), kHostile);
    EXPECT_EQ(operation.value(QStringLiteral("old")).toArray(), (QJsonArray {QStringLiteral("AA:01"), kHostile}));
    EXPECT_EQ(operation.value(QStringLiteral("new")).toString(), QStringLiteral("BB:02"));
    // The callback has run once with false by the time AskTrust returns.
    EXPECT_EQ(answers, QList<bool> {false});
    // the recording window answers as the test says
    window.SetTrustAnswer(true);
    window.AskTrust(question, [&answers](bool aTrust) { answers.append(aTrust); });
    EXPECT_EQ(answers, (QList<bool> {false, true}));

    // Reading a label back gives the shown text, with the invisible characters already replaced.
    EXPECT_EQ(window.LabelText(ctl::lbl1), kHostileShown);
}

struct TUnknownName
{
    const char *fName;
    // An operation that the test expects to throw before the window writes anything.
    std::function<void(TRecordingWindow &)> fOperation;
};

class JsonWindowControlNames : public testing::TestWithParam<TUnknownName>
{};

TEST_P(JsonWindowControlNames, NameThatIsNoSuchControlIsRefusedAndWritesNothing)
{
    TRecordingWindow window;
    // Lines must stay empty, so the name is checked before any output.
    EXPECT_THROW(GetParam().fOperation(window), TUnknownControlError);
    EXPECT_TRUE(window.Lines().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonWindowControlNames,
    testing::Values(
        TUnknownName {"HostileLabel",
                      [](TRecordingWindow &aWindow) { aWindow.SetLabelText(kHostile, QStringLiteral("x")); }},
        TUnknownName {"LabelNameWithOtherCase",
                      [](TRecordingWindow &aWindow) { aWindow.SetLabelText(QStringLiteral("LBL1"), QString()); }},
        TUnknownName {"MemoAsLabel", [](TRecordingWindow &aWindow) { aWindow.SetLabelText(ctl::mmoLog, QString()); }},
        TUnknownName {"ReadingAnUnknownLabel",
                      [](TRecordingWindow &aWindow) { aWindow.LabelText(QStringLiteral("lblNone")); }},
        TUnknownName {"LabelAsMemo",
                      [](TRecordingWindow &aWindow) { aWindow.AppendMemo(ctl::lbl1, QStringLiteral("x")); }},
        TUnknownName {"ClearingAButton", [](TRecordingWindow &aWindow) { aWindow.ClearMemo(ctl::btn1); }},
        TUnknownName {"PictureInALabel",
                      [](TRecordingWindow &aWindow) {
                          // ctl::UDN is a control of another kind, so it cannot take a picture.
                          aWindow.ShowPicture(ctl::UDN, QString(), QImage(1, 1, QImage::Format_RGB888));
                      }}),
    [](const testing::TestParamInfo<TUnknownName> &aInfo) { return std::string(aInfo.param.fName); });

TEST(JsonWindowControlNames, EveryLabelOfTheLayoutIsAccepted)
{
    TRecordingWindow window;
    // Each design label must be known to the window and read back exactly its layout text.
    for (const TControlText &label : shell::DesignLabelTexts())
        EXPECT_EQ(window.LabelText(label.fName), label.fText) << label.fName.toStdString();
}
