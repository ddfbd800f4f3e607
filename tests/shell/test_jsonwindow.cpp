#include <gtest/gtest.h>

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>

#include "TRecordingWindow.h"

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

    window.SetLabelText(kHostile, kHostile);
    QJsonObject operation = LastOperation(window);
    EXPECT_EQ(operation.value(QStringLiteral("name")).toString(), kHostile);
    EXPECT_EQ(operation.value(QStringLiteral("text")).toString(), kHostile);

    window.AppendMemo(kHostile, kHostile);
    operation = LastOperation(window);
    EXPECT_EQ(operation.value(QStringLiteral("name")).toString(), kHostile);
    EXPECT_EQ(operation.value(QStringLiteral("text")).toString(), kHostile);

    window.ClearMemo(kHostile);
    EXPECT_EQ(LastOperation(window).value(QStringLiteral("name")).toString(), kHostile);

    window.ShowPicture(kHostile, kHostile, QImage(7, 5, QImage::Format_RGB888));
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

    EXPECT_EQ(window.LabelText(kHostile), kHostile);
}
