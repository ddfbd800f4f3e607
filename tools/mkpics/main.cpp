// mkpics: draws the rating pictures app_0.jpg … app_9.jpg into the folder given as its only
// argument. Each is a badge in the colour of the score (green for trustworthy callers,
// amber for neutral ones, red for dubious ones, grey for "no rating") with a face and the
// score as a seven-segment digit. Everything is drawn from shapes, so no font and no
// display are needed.

#include <cstdio>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>

#include "TError.h"
#include "TJpeg.h"
#include "TTempFolder.h"

namespace {

// Pixel size of every picture; DrawPicture places the badge, face and digit at fixed coordinates
// inside this size.
constexpr int kWidth = 137;
constexpr int kHeight = 129;
// Quality passed to EncodeJpeg for each of the ten pictures.
constexpr int kJpegQuality = 92;

enum class TMood
{
    Happy,
    Neutral,
    Unhappy,
    Unknown
};

// Pairs a badge colour with the face drawn on it; StyleFor picks both from the score.
struct TStyle
{
    QColor fBadge;
    TMood fMood;
};

// Scores 1 to 4 get a happy face, 5 to 7 a neutral one, 8 and 9 an unhappy one; any other value,
// including 0, falls to the grey badge with the not-rated mouth.
TStyle StyleFor(int aScore)
{
    switch (aScore) {
    case 1:
        return {QColor(0x1B, 0x6E, 0x2F), TMood::Happy};
    case 2:
        return {QColor(0x2E, 0x8B, 0x3E), TMood::Happy};
    case 3:
        return {QColor(0x43, 0xA0, 0x47), TMood::Happy};
    case 4:
        return {QColor(0x7C, 0xB3, 0x42), TMood::Happy};
    case 5:
        return {QColor(0xF2, 0xC2, 0x2B), TMood::Neutral};
    case 6:
        return {QColor(0xF5, 0xA6, 0x23), TMood::Neutral};
    case 7:
        return {QColor(0xEF, 0x84, 0x1D), TMood::Neutral};
    case 8:
        return {QColor(0xD8, 0x43, 0x2F), TMood::Unhappy};
    case 9:
        return {QColor(0xA8, 0x1B, 0x1B), TMood::Unhappy};
    default:
        return {QColor(0x9E, 0x9E, 0x9E), TMood::Unknown};
    }
}

// Dark figures on light badges (yellow, amber), white ones on the others.
QColor FigureColour(const QColor &aBadge)
{
    // Weights red, green and blue 0.299, 0.587 and 0.114; badge (0xF2, 0xC2, 0x2B) gives 72.4 +
    // 113.9 + 4.9 = 191.1 > 150, so dark figures, while (0xA8, 0x1B, 0x1B) gives about 69, so
    // white ones.
    const double luminance = 0.299 * aBadge.red() + 0.587 * aBadge.green() + 0.114 * aBadge.blue();
    return luminance > 150 ? QColor(0x33, 0x2B, 0x1E) : QColor(Qt::white);
}

// One segment of a seven-segment digit, a stretched hexagon from aFrom to aTo.
QPolygonF Segment(QPointF aFrom, QPointF aTo, double aThickness)
{
    const double half = aThickness / 2;
    // Equal y means a horizontal segment; any other pair is drawn as vertical, so callers must
    // give either equal y or equal x.
    if (aFrom.y() == aTo.y())
        return QPolygonF({aFrom,
                          {aFrom.x() + half, aFrom.y() - half},
                          {aTo.x() - half, aTo.y() - half},
                          aTo,
                          {aTo.x() - half, aTo.y() + half},
                          {aFrom.x() + half, aFrom.y() + half}});
    // From (10, 5) to (10, 25) with thickness 8, half is 4: the points are (10, 5), (14, 9), (14,
    // 21), (10, 25), (6, 21), (6, 9), pointed at both ends.
    return QPolygonF({aFrom,
                      {aFrom.x() + half, aFrom.y() + half},
                      {aTo.x() + half, aTo.y() - half},
                      aTo,
                      {aTo.x() - half, aTo.y() - half},
                      {aFrom.x() - half, aFrom.y() + half}});
}

void DrawDigit(QPainter &aPainter, int aDigit, const QRectF &aBox, const QColor &aColour)
{
    // segments a b c d e f g, as bits 0 … 6
    static const int kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    // For the 36-wide box DrawPicture passes, thickness is 8.64 and gap about 1.04, so
    // neighbouring segments leave a thin split at their pointed ends.
    const double thickness = aBox.width() * 0.24;
    const double gap = thickness * 0.12;
    // Inset by half a thickness so the outer segment edges stay inside aBox: 88 + 4.32 = 92.32 on
    // the left, 124 − 4.32 = 119.68 on the right.
    const double left = aBox.left() + thickness / 2;
    const double right = aBox.right() - thickness / 2;
    const double top = aBox.top() + thickness / 2;
    const double middle = aBox.center().y();
    const double bottom = aBox.bottom() - thickness / 2;
    const QPolygonF segments[7] = {
        Segment({left + gap, top}, {right - gap, top}, thickness),        // a
        Segment({right, top + gap}, {right, middle - gap}, thickness),    // b
        Segment({right, middle + gap}, {right, bottom - gap}, thickness), // c
        Segment({left + gap, bottom}, {right - gap, bottom}, thickness),  // d
        Segment({left, middle + gap}, {left, bottom - gap}, thickness),   // e
        Segment({left, top + gap}, {left, middle - gap}, thickness),      // f
        Segment({left + gap, middle}, {right - gap, middle}, thickness),  // g
    };
    aPainter.setPen(Qt::NoPen);
    aPainter.setBrush(aColour);
    for (int segment = 0; segment < 7; ++segment) {
        // aDigit indexes the table unchecked, so it must be 0 to 9; main only passes 0 to 9.
        if (kSegments[aDigit] & (1 << segment))
            aPainter.drawPolygon(segments[segment]);
    }
}

void DrawFace(QPainter &aPainter, TMood aMood, QPointF aCentre, double aRadius, const QColor &aColour)
{
    // With the radius 30 that DrawPicture passes, the stroke is 4.2 wide; round caps keep the
    // mouth line ends rounded.
    QPen outline(aColour, aRadius * 0.14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    aPainter.setPen(outline);
    aPainter.setBrush(Qt::NoBrush);
    aPainter.drawEllipse(aCentre, aRadius, aRadius);

    // The eyes are filled without a stroke, so the outline pen is set again before the mouth is
    // drawn.
    aPainter.setPen(Qt::NoPen);
    aPainter.setBrush(aColour);
    const double eyeRadius = aRadius * 0.12;
    aPainter.drawEllipse(aCentre + QPointF(-aRadius * 0.36, -aRadius * 0.28), eyeRadius, eyeRadius);
    aPainter.drawEllipse(aCentre + QPointF(aRadius * 0.36, -aRadius * 0.28), eyeRadius, eyeRadius);

    aPainter.setPen(outline);
    aPainter.setBrush(Qt::NoBrush);
    const double mouthLeft = aCentre.x() - aRadius * 0.45;
    const double mouthRight = aCentre.x() + aRadius * 0.45;
    const double mouthY = aCentre.y() + aRadius * 0.38;
    QPainterPath mouth;
    switch (aMood) {
    case TMood::Happy:
        mouth.moveTo(mouthLeft, mouthY - aRadius * 0.08);
        // The control point lies below both ends, so the curve bends down into a smile; the
        // Unhappy case puts it above for a frown.
        mouth.quadTo(aCentre.x(), mouthY + aRadius * 0.32, mouthRight, mouthY - aRadius * 0.08);
        break;
    case TMood::Unhappy:
        mouth.moveTo(mouthLeft, mouthY + aRadius * 0.14);
        mouth.quadTo(aCentre.x(), mouthY - aRadius * 0.26, mouthRight, mouthY + aRadius * 0.14);
        break;
    case TMood::Neutral:
        mouth.moveTo(mouthLeft, mouthY);
        mouth.lineTo(mouthRight, mouthY);
        break;
    case TMood::Unknown:
        // a small open mouth: not rated
        mouth.addEllipse(QPointF(aCentre.x(), mouthY), aRadius * 0.12, aRadius * 0.12);
        break;
    }
    aPainter.drawPath(mouth);
}

QImage DrawPicture(int aScore)
{
    const TStyle style = StyleFor(aScore);
    const QColor figure = FigureColour(style.fBadge);

    // RGB32 has no alpha, so the white fill is what shows in the corners outside the rounded
    // badge.
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    // Inset by 3 so the 2-pixel border pen is not cut off at the picture's edges.
    const QRectF badge(3, 3, kWidth - 6, kHeight - 6);
    // Runs top to bottom: lighter at the top, darker at the bottom.
    QLinearGradient shade(badge.topLeft(), badge.bottomLeft());
    shade.setColorAt(0, style.fBadge.lighter(118));
    shade.setColorAt(1, style.fBadge.darker(112));
    painter.setPen(QPen(style.fBadge.darker(140), 2));
    painter.setBrush(shade);
    painter.drawRoundedRect(badge, 18, 18);

    // Face centre (46, 64.5) on the left half; the digit box (88, 26, 36 × 77) fills the right.
    DrawFace(painter, style.fMood, QPointF(46, kHeight / 2.0), 30, figure);
    DrawDigit(painter, aScore, QRectF(88, 26, 36, kHeight - 52), figure);
    // Painting is ended before the image is returned and encoded.
    painter.end();
    return image;
}

} // namespace

int main(int argc, char *argv[])
{
    // Exit status 2 for wrong usage, 1 when the folder or a picture cannot be made.
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkpics <output folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // mkpath also creates missing parent folders.
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "mkpics: cannot create folder %s\n", argv[1]);
        return 1;
    }
    try {
        // Scores 0 to 9 give app_0.jpg to app_9.jpg; score 0 draws the grey badge with a 0.
        for (int score = 0; score <= 9; ++score) {
            const QString path = QDir(folder).filePath(QStringLiteral("app_%1.jpg").arg(score));
            platform::WriteFileAtomic(path, platform::EncodeJpeg(DrawPicture(score), kJpegQuality));
        }
    } catch (const TError &error) {
        std::fprintf(stderr, "mkpics: %s\n", qPrintable(error.Message()));
        return 1;
    }
    return 0;
}
