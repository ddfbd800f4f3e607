#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace platform {

/// Largest JPEG file read, in bytes.
inline constexpr qint64 kJpegMaxFileBytes = qint64(32) * 1024 * 1024;
/// Largest picture decoded, in pixels (width × height), whatever the file claims.
inline constexpr qint64 kJpegMaxPixels = qint64(40) * 1000 * 1000;

/// Decodes the JPEG file aPath into an RGB888 image. Raises TIOError when the file cannot
/// be read or is larger than kJpegMaxFileBytes, and TDecodeError, with the decoder's own
/// text, when its content is not a complete JPEG picture (also a truncated one) or the
/// picture is larger than kJpegMaxPixels.
QImage DecodeJpegFile(const QString &aPath);

/// Encodes aImage as a baseline JPEG of aQuality (1 to 100; values outside are brought
/// into that range) without chroma subsampling. Raises TError for a null image and
/// TDecodeError when the encoder fails.
QByteArray EncodeJpeg(const QImage &aImage, int aQuality);

} // namespace platform
