// mkicons: draws the program icon as PNG files for the hicolor icon theme, one per size
// given: mkicons <folder> <n> ... writes <folder>/<n>x<n>/apps/tonwacht.png. The shapes are those of dist/icons/tonwacht.svg, on the
// same 256 × 256 grid, so the drawn sizes and the scalable icon look alike. No font and no
// display are needed.

#include <cstdio>

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include "TError.h"
#include "TTempFolder.h"

namespace {

constexpr double kGrid = 256;

QImage DrawIcon(int aSize)
{
    QImage image(aSize, aSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(aSize / kGrid, aSize / kGrid);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1E, 0x5A, 0xA8));
    painter.drawRoundedRect(QRectF(8, 8, 240, 240), 48, 48);

    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(128, 58), 12, 12);
    QPainterPath bell;
    bell.moveTo(80, 170);
    bell.cubicTo(80, 150, 88, 140, 88, 120);
    bell.cubicTo(88, 90, 104, 70, 128, 70);
    bell.cubicTo(152, 70, 168, 90, 168, 120);
    bell.cubicTo(168, 140, 176, 150, 176, 170);
    bell.closeSubpath();
    painter.drawPath(bell);
    painter.drawRoundedRect(QRectF(70, 164, 116, 16), 8, 8);
    painter.drawEllipse(QPointF(128, 194), 13, 13);

    painter.setPen(QPen(Qt::white, 10, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // the sound waves: a near and a far arc on either side, as (start x, bulge x, half height)
    const double waves[][3] = {{60, 46, 26}, {196, 210, 26}, {40, 18, 40}, {216, 238, 40}};
    for (const auto &wave : waves) {
        QPainterPath arc;
        arc.moveTo(wave[0], 122 - wave[2]);
        arc.quadTo(wave[1], 122, wave[0], 122 + wave[2]);
        painter.drawPath(arc);
    }
    painter.end();
    return image;
}

QByteArray PngOf(const QImage &aImage)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!aImage.save(&buffer, "PNG"))
        throw TIOError(QStringLiteral("PNG kann nicht geschrieben werden"));
    return data;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: mkicons <output folder> <size> ...\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    try {
        for (int i = 2; i < argc; ++i) {
            bool numeric = false;
            const int size = QString::fromLocal8Bit(argv[i]).toInt(&numeric);
            if (!numeric || size < 1 || size > 1024) {
                std::fprintf(stderr, "mkicons: bad size %s\n", argv[i]);
                return 2;
            }
            const QString apps =
                QDir(folder).filePath(QString::number(size) + u'x' + QString::number(size) + QStringLiteral("/apps"));
            if (!QDir().mkpath(apps)) {
                std::fprintf(stderr, "mkicons: cannot create folder %s\n", qPrintable(apps));
                return 1;
            }
            platform::WriteFileAtomic(QDir(apps).filePath(QStringLiteral("tonwacht.png")), PngOf(DrawIcon(size)));
        }
    } catch (const TError &error) {
        std::fprintf(stderr, "mkicons: %s\n", qPrintable(error.Message()));
        return 1;
    }
    return 0;
}
