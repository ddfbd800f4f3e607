/*
 * Reads a JPEG file into an RGB888 QImage and encodes a QImage back into JPEG bytes through the
 * TurboJPEG API. Decoding reads the whole file under kJpegMaxFileBytes. It then checks the
 * header's dimensions against kJpegMaxPixels before any pixel buffer is allocated, and decodes
 * straight into the image's own rows. Each TurboJPEG handle lives in a TJpegHandle, so it is
 * destroyed on every return and every throw below it. Codec failures become translated messages
 * carrying the library's own error text.
 */
#include "TJpeg.h"

#include <algorithm>

#include <turbojpeg.h>

#include <QCoreApplication>

#include "TError.h"
#include "TRegularFile.h"

namespace {

// Owns one tjhandle and destroys it when the scope ends, so the early throws below do not leak it;
// copy and move are disabled so that only one object can destroy a handle.
class TJpegHandle
{
public:
    explicit TJpegHandle(tjhandle aHandle)
        : fHandle(aHandle)
    {
    }
    ~TJpegHandle()
    {
        // tjInitDecompress and tjInitCompress can yield null, which the callers test; only a real
        // handle is destroyed.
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

QString NotDecoded(const QString &aPath, const QString &aReason)
{
    return QCoreApplication::translate("TJpeg", "Das Bild %1 kann nicht gelesen werden: %2").arg(aPath, aReason);
}

QByteArray ReadWholeFile(const QString &aPath)
{
    return platform::ReadRegularFileOrRaise(aPath, platform::kJpegMaxFileBytes);
}

} // namespace

namespace platform {

QImage DecodeJpegFile(const QString &aPath)
{
    const QByteArray data = ReadWholeFile(aPath);
    // An empty file is refused here with its own reason, ahead of the header parser.
    if (data.isEmpty())
        throw TDecodeError(NotDecoded(aPath, QCoreApplication::translate("TJpeg", "die Datei ist leer")));

    TJpegHandle decoder(tjInitDecompress());
    if (!decoder.fHandle)
        throw TDecodeError(NotDecoded(aPath, DecoderText(nullptr)));

    const auto *source = reinterpret_cast<const unsigned char *>(data.constData());
    const auto sourceSize = static_cast<unsigned long>(data.size());
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colorspace = 0;
    // Only the header is parsed here, so width and height are known before any memory is allocated
    // for the pixels.
    if (tjDecompressHeader3(decoder.fHandle, source, sourceSize, &width, &height, &subsampling, &colorspace) != 0)
        throw TDecodeError(NotDecoded(aPath, DecoderText(decoder.fHandle)));
    // The product is taken in 64 bits so that two large int dimensions cannot overflow; e.g. 8000
    // × 6000 = 48,000,000 pixels exceeds the 40,000,000 bound and is refused.
    if (width <= 0 || height <= 0 || static_cast<qint64>(width) * height > kJpegMaxPixels)
        throw TDecodeError(NotDecoded(aPath,
                                      QCoreApplication::translate("TJpeg", "%1 × %2 Bildpunkte sind zu viele")
                                          .arg(QString::number(width), QString::number(height))));

    // The decoder writes into this buffer with bytesPerLine as its row pitch, which may be longer
    // than width × 3 when Qt pads rows; a null image means the allocation failed.
    QImage image(width, height, QImage::Format_RGB888);
    if (image.isNull())
        throw TDecodeError(NotDecoded(aPath,
                                      QCoreApplication::translate("TJpeg", "kein Speicher für %1 × %2 Bildpunkte")
                                          .arg(QString::number(width), QString::number(height))));
    // a warning ("premature end of data", "corrupt data") means a damaged picture: stop at once
    // and report it instead of showing a half-grey image; a progressive file with an absurd
    // number of scans is refused rather than decoded for minutes
    if (tjDecompress2(decoder.fHandle, source, sourceSize, image.bits(), width, static_cast<int>(image.bytesPerLine()),
                      height, TJPF_RGB, TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS)
        != 0)
        throw TDecodeError(NotDecoded(aPath, DecoderText(decoder.fHandle)));
    return image;
}

QByteArray EncodeJpeg(const QImage &aImage, int aQuality)
{
    if (aImage.isNull())
        throw TError(QCoreApplication::translate("TJpeg", "Ein leeres Bild kann nicht als JPEG gespeichert werden"));
    // The conversion yields the packed three-byte layout TJPF_RGB expects, whatever the source
    // format was.
    const QImage rgb = aImage.convertToFormat(QImage::Format_RGB888);

    TJpegHandle encoder(tjInitCompress());
    if (!encoder.fHandle)
        throw TDecodeError(QCoreApplication::translate("TJpeg", "Das Bild kann nicht als JPEG gespeichert werden: %1")
                               .arg(DecoderText(nullptr)));

    // The library allocates the output buffer itself, so it must be released with tjFree on both
    // the success and the failure path.
    unsigned char *output = nullptr;
    unsigned long outputSize = 0;
    // Qualities outside 1..100 are clamped; e.g. 0 becomes 1 and 150 becomes 100.
    const int quality = std::clamp(aQuality, 1, 100);
    if (tjCompress2(encoder.fHandle, rgb.constBits(), rgb.width(), static_cast<int>(rgb.bytesPerLine()), rgb.height(),
                    TJPF_RGB, &output, &outputSize, TJSAMP_444, quality, 0)
        != 0) {
        // The error text is taken before the buffer is freed and before the throw destroys the
        // handle.
        const QString text = DecoderText(encoder.fHandle);
        tjFree(output);
        throw TDecodeError(
            QCoreApplication::translate("TJpeg", "Das Bild kann nicht als JPEG gespeichert werden: %1").arg(text));
    }
    // The bytes are copied into the QByteArray, which lets the library's buffer be freed right
    // after.
    QByteArray result(reinterpret_cast<const char *>(output), static_cast<qsizetype>(outputSize));
    tjFree(output);
    return result;
}

} // namespace platform
