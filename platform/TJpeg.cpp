#include "TJpeg.h"

#include <algorithm>

#include <turbojpeg.h>

#include <QFile>

#include "TError.h"

namespace {

class TJpegHandle
{
public:
    explicit TJpegHandle(tjhandle aHandle) : fHandle(aHandle) {}
    ~TJpegHandle()
    {
        if (fHandle)
            tjDestroy(fHandle);
    }
    Q_DISABLE_COPY_MOVE(TJpegHandle)

    tjhandle fHandle;
};

QString DecoderText(tjhandle aHandle)
{
    return QString::fromUtf8(tjGetErrorStr2(aHandle));
}

QByteArray ReadWholeFile(const QString &aPath)
{
    QFile file(aPath);
    if (!file.open(QIODevice::ReadOnly))
        throw TIOError(QStringLiteral("Cannot read %1: %2").arg(aPath, file.errorString()));
    if (file.size() > kJpegMaxFileBytes)
        throw TIOError(QStringLiteral("Cannot read %1: the file is larger than %2 bytes")
                           .arg(aPath, QString::number(kJpegMaxFileBytes)));
    // one byte past the size, so a file that grows while being read is still caught; not
    // the limit itself, since reading allocates what it is asked for
    QByteArray data = file.read(file.size() + 1);
    if (file.error() != QFileDevice::NoError)
        throw TIOError(QStringLiteral("Cannot read %1: %2").arg(aPath, file.errorString()));
    if (data.size() > kJpegMaxFileBytes)
        throw TIOError(QStringLiteral("Cannot read %1: the file is larger than %2 bytes")
                           .arg(aPath, QString::number(kJpegMaxFileBytes)));
    return data;
}

} // namespace

QImage DecodeJpegFile(const QString &aPath)
{
    const QByteArray data = ReadWholeFile(aPath);
    if (data.isEmpty())
        throw TDecodeError(QStringLiteral("Cannot decode %1: the file is empty").arg(aPath));

    TJpegHandle decoder(tjInitDecompress());
    if (!decoder.fHandle)
        throw TDecodeError(QStringLiteral("Cannot decode %1: %2").arg(aPath, DecoderText(nullptr)));

    const auto *source = reinterpret_cast<const unsigned char *>(data.constData());
    const auto sourceSize = static_cast<unsigned long>(data.size());
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colorspace = 0;
    if (tjDecompressHeader3(decoder.fHandle, source, sourceSize, &width, &height, &subsampling, &colorspace) != 0)
        throw TDecodeError(QStringLiteral("Cannot decode %1: %2").arg(aPath, DecoderText(decoder.fHandle)));
    if (width <= 0 || height <= 0 || static_cast<qint64>(width) * height > kJpegMaxPixels)
        throw TDecodeError(QStringLiteral("Cannot decode %1: a picture of %2 × %3 pixels is too large")
                               .arg(aPath, QString::number(width), QString::number(height)));

    QImage image(width, height, QImage::Format_RGB888);
    if (image.isNull())
        throw TDecodeError(QStringLiteral("Cannot decode %1: no memory for %2 × %3 pixels")
                               .arg(aPath, QString::number(width), QString::number(height)));
    // a warning ("premature end of data", "corrupt data") means a damaged picture: stop at once
    // and report it instead of showing a half-grey image; a progressive file with an absurd
    // number of scans is refused rather than decoded for minutes
    if (tjDecompress2(decoder.fHandle, source, sourceSize, image.bits(), width,
                      static_cast<int>(image.bytesPerLine()), height, TJPF_RGB,
                      TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS) != 0)
        throw TDecodeError(QStringLiteral("Cannot decode %1: %2").arg(aPath, DecoderText(decoder.fHandle)));
    return image;
}

QByteArray EncodeJpeg(const QImage &aImage, int aQuality)
{
    if (aImage.isNull())
        throw TError(QStringLiteral("Cannot encode an empty picture as JPEG"));
    const QImage rgb = aImage.convertToFormat(QImage::Format_RGB888);

    TJpegHandle encoder(tjInitCompress());
    if (!encoder.fHandle)
        throw TDecodeError(QStringLiteral("Cannot encode a JPEG picture: %1").arg(DecoderText(nullptr)));

    unsigned char *output = nullptr;
    unsigned long outputSize = 0;
    const int quality = std::clamp(aQuality, 1, 100);
    if (tjCompress2(encoder.fHandle, rgb.constBits(), rgb.width(), static_cast<int>(rgb.bytesPerLine()),
                    rgb.height(), TJPF_RGB, &output, &outputSize, TJSAMP_444, quality, 0) != 0) {
        const QString text = DecoderText(encoder.fHandle);
        tjFree(output);
        throw TDecodeError(QStringLiteral("Cannot encode a JPEG picture: %1").arg(text));
    }
    QByteArray result(reinterpret_cast<const char *>(output), static_cast<qsizetype>(outputSize));
    tjFree(output);
    return result;
}
