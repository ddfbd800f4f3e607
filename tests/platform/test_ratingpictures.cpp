#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QString>

#include "TJpeg.h"

namespace {

// The pictures drawn at build time: the right size, and a badge in the colour of the score.
class TRatingPictureTest : public ::testing::TestWithParam<int>
{};

TEST_P(TRatingPictureTest, DecodesWithTheSizeAndColourOfItsScore)
{
#ifndef TONWACHT_RATING_PICTURES
    GTEST_SKIP() << "the rating pictures are not built in this tree";
#else
    const int score = GetParam();
    const QImage picture = platform::DecodeJpegFile(QStringLiteral(TONWACHT_RATING_PICTURES "/app_%1.jpg").arg(score));
    ASSERT_EQ(picture.width(), 137);
    ASSERT_EQ(picture.height(), 129);
    // a point of the badge left of the face
    const QColor badge = picture.pixelColor(8, 64);
    const int r = badge.red();
    const int g = badge.green();
    const int b = badge.blue();
    if (score == 0) {
        EXPECT_LT(std::abs(r - g), 12);
        EXPECT_LT(std::abs(g - b), 12);
    } else if (score <= 4) {
        EXPECT_GT(g, r + 20);
        EXPECT_GT(g, b + 20);
    } else if (score <= 7) {
        EXPECT_GT(r, 200);
        EXPECT_GT(g, 100);
        EXPECT_LT(b, 100);
    } else {
        EXPECT_GT(r, g + 80);
        EXPECT_GT(r, b + 80);
    }
#endif
}

INSTANTIATE_TEST_SUITE_P(Scores, TRatingPictureTest, ::testing::Range(0, 10),
                         [](const ::testing::TestParamInfo<int> &aInfo) {
                             return "Score" + std::to_string(aInfo.param);
                         });

} // namespace
