#include <cstdlib>

#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "TError.h"
#include "TJpeg.h"
#include "TTestFiles.h"

namespace {

// Four flat quadrants: colours that survive JPEG compression within a small tolerance.
QImage QuadrantPicture(int aWidth, int aHeight)
{
    QImage image(aWidth, aHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, aWidth / 2, aHeight / 2, QColor(200, 30, 30));
    painter.fillRect(aWidth / 2, 0, aWidth - aWidth / 2, aHeight / 2, QColor(30, 160, 60));
    painter.fillRect(0, aHeight / 2, aWidth / 2, aHeight - aHeight / 2, QColor(30, 60, 200));
    painter.fillRect(aWidth / 2, aHeight / 2, aWidth - aWidth / 2, aHeight - aHeight / 2, QColor(240, 240, 240));
    return image;
}

void ExpectNear(QColor aActual, QColor aExpected)
{
    EXPECT_NEAR(aActual.red(), aExpected.red(), 12);
    EXPECT_NEAR(aActual.green(), aExpected.green(), 12);
    EXPECT_NEAR(aActual.blue(), aExpected.blue(), 12);
}

class TJpegTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(fFolder.isValid()); }

    QString Write(const QString &aName, const QByteArray &aData)
    {
        const QString path = fFolder.filePath(aName);
        EXPECT_TRUE(WriteFileBytes(path, aData));
        return path;
    }

    QTemporaryDir fFolder;
};

TEST_F(TJpegTest, EncodedPictureDecodesWithSizeAndColours)
{
    // an odd size exercises the row padding of the RGB888 image
    const QByteArray jpeg = platform::EncodeJpeg(QuadrantPicture(137, 129), 90);
    ASSERT_TRUE(jpeg.startsWith("\xFF\xD8\xFF"));
    const QImage decoded = platform::DecodeJpegFile(Write(QStringLiteral("app_5.jpg"), jpeg));
    ASSERT_EQ(decoded.width(), 137);
    ASSERT_EQ(decoded.height(), 129);
    ExpectNear(decoded.pixelColor(20, 20), QColor(200, 30, 30));
    ExpectNear(decoded.pixelColor(116, 20), QColor(30, 160, 60));
    ExpectNear(decoded.pixelColor(20, 108), QColor(30, 60, 200));
    ExpectNear(decoded.pixelColor(116, 108), QColor(240, 240, 240));
    ExpectNear(decoded.pixelColor(136, 128), QColor(240, 240, 240));
}

TEST_F(TJpegTest, LowerQualityGivesASmallerFile)
{
    QImage noisy(64, 64, QImage::Format_RGB32);
    std::srand(7);
    for (int y = 0; y < noisy.height(); ++y)
        for (int x = 0; x < noisy.width(); ++x)
            noisy.setPixel(x, y, qRgb(std::rand() % 256, std::rand() % 256, std::rand() % 256));
    EXPECT_LT(platform::EncodeJpeg(noisy, 20).size(), platform::EncodeJpeg(noisy, 95).size());
}

TEST_F(TJpegTest, TruncatedFileRaisesADecodeError)
{
    const QByteArray jpeg = platform::EncodeJpeg(QuadrantPicture(137, 129), 90);
    const QString path = Write(QStringLiteral("cut.jpg"), jpeg.left(jpeg.size() / 2));
    EXPECT_THROW(platform::DecodeJpegFile(path), TDecodeError);
}

TEST_F(TJpegTest, FileCutInsideTheHeaderRaisesADecodeError)
{
    const QByteArray jpeg = platform::EncodeJpeg(QuadrantPicture(16, 16), 90);
    EXPECT_THROW(platform::DecodeJpegFile(Write(QStringLiteral("head.jpg"), jpeg.left(40))), TDecodeError);
}

TEST_F(TJpegTest, NonJpegFileRaisesADecodeErrorWithTheDecodersText)
{
    const QString path = Write(QStringLiteral("app_1.jpg"), QByteArray("<?xml version=\"1.0\"?><a/>"));
    try {
        platform::DecodeJpegFile(path);
        FAIL() << "no error raised";
    } catch (const TDecodeError &error) {
        EXPECT_TRUE(error.Message().contains(path)) << error.Message().toStdString();
        // the decoder's own words follow the file name
        EXPECT_GT(error.Message().size(), path.size() + 20) << error.Message().toStdString();
    }
}

TEST_F(TJpegTest, EmptyFileRaisesADecodeError)
{
    EXPECT_THROW(platform::DecodeJpegFile(Write(QStringLiteral("empty.jpg"), QByteArray())), TDecodeError);
}

TEST_F(TJpegTest, MissingFileRaisesAnIOError)
{
    EXPECT_THROW(platform::DecodeJpegFile(fFolder.filePath(QStringLiteral("none.jpg"))), TIOError);
}

TEST_F(TJpegTest, FolderInPlaceOfAFileRaisesAnIOError)
{
    EXPECT_THROW(platform::DecodeJpegFile(fFolder.path()), TIOError);
}

TEST_F(TJpegTest, HeaderClaimingAHugePictureIsRefusedBeforeDecoding)
{
    QByteArray jpeg = platform::EncodeJpeg(QuadrantPicture(16, 16), 90);
    // baseline frame header: FF C0, length (2), precision (1), height (2), width (2)
    const qsizetype frame = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(frame, 0);
    // 16384 × 16384: within what the decoder accepts, far above our pixel cap
    jpeg[frame + 5] = char(0x40);
    jpeg[frame + 6] = char(0x00);
    jpeg[frame + 7] = char(0x40);
    jpeg[frame + 8] = char(0x00);
    try {
        platform::DecodeJpegFile(Write(QStringLiteral("huge.jpg"), jpeg));
        FAIL() << "no error raised";
    } catch (const TDecodeError &error) {
        EXPECT_TRUE(error.Message().contains(QStringLiteral("16384"))) << error.Message().toStdString();
    }
}

TEST_F(TJpegTest, FileAboveTheSizeCapIsNotRead)
{
    const QString path = fFolder.filePath(QStringLiteral("big.jpg"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // a sparse file: the size is there without writing the bytes
    ASSERT_TRUE(file.resize(platform::kJpegMaxFileBytes + 1));
    file.close();
    EXPECT_THROW(platform::DecodeJpegFile(path), TIOError);
}

TEST_F(TJpegTest, EncodingANullPictureRaises)
{
    EXPECT_THROW(platform::EncodeJpeg(QImage(), 90), TError);
}

} // namespace
