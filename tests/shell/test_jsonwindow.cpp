#include <functional>

#include <gtest/gtest.h>

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>

#include "TRecordingWindow.h"
#include "TWindowLayout.h"

namespace {

// placeholders of QString::arg and of printf, a quote, a backslash and control characters
const QString kHostile = QStringLiteral("%0 %1 %2 %3 %4 %5 %L1 %% %s %n %99 \" \\ \r\n\t\x01 \u2028");

QJsonObject LastOperation(const TRecordingWindow &aWindow)
{
    EXPECT_FALSE(aWindow.Lines().isEmpty());
    const QString line = aWindow.Lines().value(aWindow.Lines().size() - 1);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
    EXPECT_TRUE(document.isObject()) << line.toStdString();
    EXPECT_FALSE(line.contains(u'\n')) << line.toStdString();
    return document.object();
}

} // namespace

TEST(JsonWindowOutsideText, EveryOperationKeepsItsTextsAndNumbers)
{
    TRecordingWindow window;

    window.SetLabelText(ctl::lbl1, kHostile);
    QJsonObject operation = LastOperation(window);
    EXPECT_EQ(operation.value(QStringLiteral("name")).toString(), QStringLiteral("lbl1"));
    EXPECT_EQ(operation.value(QStringLiteral("text")).toString(), kHostile);

    window.AppendMemo(ctl::mmoLog, kHostile);
    operation = LastOperation(window);
    EXPECT_EQ(operation.value(QStringLiteral("name")).toString(), QStringLiteral("mmoLog"));
    EXPECT_EQ(operation.value(QStringLiteral("text")).toString(), kHostile);

    window.ClearMemo(ctl::anruferInfo);
    EXPECT_EQ(LastOperation(window).value(QStringLiteral("name")).toString(), QStringLiteral("anruferInfo"));

    window.ShowPicture(ctl::img1, kHostile, QImage(7, 5, QImage::Format_RGB888));
    operation = LastOperation(window);
    EXPECT_EQ(operation.value(QStringLiteral("file")).toString(), kHostile);
    EXPECT_EQ(operation.value(QStringLiteral("width")).toInt(), 7);
    EXPECT_EQ(operation.value(QStringLiteral("height")).toInt(), 5);

    window.ShowBalloon(kHostile, kHostile, 10);
    operation = LastOperation(window);
    EXPECT_EQ(operation.value(QStringLiteral("title")).toString(), kHostile);
    EXPECT_EQ(operation.value(QStringLiteral("text")).toString(), kHostile);
    EXPECT_EQ(operation.value(QStringLiteral("icon")).toString(), QStringLiteral("info"));
    EXPECT_EQ(operation.value(QStringLiteral("seconds")).toInt(), 10);

    window.ShowBox(TBoxKind::Warning, kHostile, kHostile);
    operation = LastOperation(window);
    EXPECT_EQ(operation.value(QStringLiteral("kind")).toString(), QStringLiteral("warning"));
    EXPECT_EQ(operation.value(QStringLiteral("caption")).toString(), kHostile);
    EXPECT_EQ(operation.value(QStringLiteral("text")).toString(), kHostile);

    window.ShowBoxAt(TBoxKind::Error, kHostile, kHostile, QPoint(-3, 90));
    operation = LastOperation(window);
    EXPECT_EQ(operation.value(QStringLiteral("kind")).toString(), QStringLiteral("error"));
    EXPECT_EQ(operation.value(QStringLiteral("caption")).toString(), kHostile);
    EXPECT_EQ(operation.value(QStringLiteral("text")).toString(), kHostile);
    EXPECT_EQ(operation.value(QStringLiteral("x")).toInt(), -3);
    EXPECT_EQ(operation.value(QStringLiteral("y")).toInt(), 90);

    EXPECT_EQ(window.LabelText(ctl::lbl1), kHostile);
}

struct TUnknownName
{
    const char *fName;
    std::function<void(TRecordingWindow &)> fOperation;
};

class JsonWindowControlNames : public testing::TestWithParam<TUnknownName>
{};

TEST_P(JsonWindowControlNames, NameThatIsNoSuchControlIsRefusedAndWritesNothing)
{
    TRecordingWindow window;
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
                          aWindow.ShowPicture(ctl::UDN, QString(), QImage(1, 1, QImage::Format_RGB888));
                      }}),
    [](const testing::TestParamInfo<TUnknownName> &aInfo) { return std::string(aInfo.param.fName); });

TEST(JsonWindowControlNames, EveryLabelOfTheLayoutIsAccepted)
{
    TRecordingWindow window;
    for (const TControlText &label : shell::DesignLabelTexts())
        EXPECT_EQ(window.LabelText(label.fName), label.fText) << label.fName.toStdString();
}
