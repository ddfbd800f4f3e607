/*
 * Builds and reads the length-prefixed argument message sent between two starts of the program.
 * Encode writes the magic, a four-byte big-endian length and the zero-terminated UTF-8 arguments.
 * Add collects blocks into fBytes, checks the header as soon as its bytes are there, and hands the
 * full message to Decode. Every failure goes through Refuse, which empties the buffer and the
 * arguments and leaves the state Bad.
 */
#include "TInstanceMessage.h"

#include <QStringDecoder>

namespace {

constexpr char kMagic[] = "TWA1";
constexpr int kMagicSize = 4;
constexpr int kHeaderSize = kMagicSize + 4;

// Big-endian: header bytes 00 00 01 02 after the magic give 258.
quint32 ReadLength(const QByteArray &aBytes)
{
    quint32 length = 0;
    for (int i = kMagicSize; i < kHeaderSize; ++i)
        length = (length << 8) | quint32(quint8(aBytes.at(i)));
    return length;
}

} // namespace

QByteArray TInstanceMessage::Encode(const QStringList &aArguments)
{
    QByteArray payload;
    for (const QString &argument : aArguments) {
        const QByteArray bytes = argument.toUtf8();
        // an argument holding a zero byte could not be told apart from two
        if (bytes.contains('\0') || payload.size() + bytes.size() + 1 > kMaxPayload)
            break;
        payload += bytes;
        payload += '\0';
    }
    QByteArray message(kMagic, kMagicSize);
    const quint32 length = quint32(payload.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        message += char((length >> shift) & 0xFF);
    return message + payload;
}

TInstanceMessage::TState TInstanceMessage::Add(const QByteArray &aBytes)
{
    // An empty block changes nothing, even after Complete or Bad.
    if (aBytes.isEmpty())
        return fState;
    if (fState == TState::Complete)
        return Refuse(QStringLiteral("Daten nach dem Ende der Nachricht"));
    if (fState == TState::Bad)
        return fState;
    fBytes += aBytes;
    // Compares only the bytes that have come so far, so a wrong first byte is refused without
    // waiting for the whole magic.
    const int magic = int(qMin<qsizetype>(fBytes.size(), kMagicSize));
    if (fBytes.left(magic) != QByteArray(kMagic, magic))
        return Refuse(QStringLiteral("unbekannte Nachricht"));
    if (fBytes.size() < kHeaderSize)
        return fState;
    const quint32 length = ReadLength(fBytes);
    if (length > quint32(kMaxPayload))
        return Refuse(QStringLiteral("Nachricht zu lang"));
    // More bytes than header plus length is refused rather than kept for a next message.
    if (fBytes.size() > kHeaderSize + qsizetype(length))
        return Refuse(QStringLiteral("Daten nach dem Ende der Nachricht"));
    if (fBytes.size() < kHeaderSize + qsizetype(length))
        return fState;
    return Decode();
}

TInstanceMessage::TState TInstanceMessage::End()
{
    if (fState == TState::Incomplete)
        return Refuse(QStringLiteral("Nachricht unvollständig"));
    return fState;
}

TInstanceMessage::TState TInstanceMessage::Decode()
{
    const QByteArray payload = fBytes.mid(kHeaderSize);
    // Each argument ends with a zero byte, so a non-empty payload must end with one; this also
    // makes indexOf below always find a terminator.
    if (!payload.isEmpty() && !payload.endsWith('\0'))
        return Refuse(QStringLiteral("Nachricht unvollständig"));
    QStringList arguments;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    qsizetype start = 0;
    while (start < payload.size()) {
        const qsizetype end = payload.indexOf('\0', start);
        const QString argument = decoder.decode(QByteArrayView(payload).sliced(start, end - start));
        if (decoder.hasError())
            return Refuse(QStringLiteral("kein UTF-8"));
        arguments.append(argument);
        start = end + 1;
    }
    fArguments = arguments;
    fState = TState::Complete;
    return fState;
}

TInstanceMessage::TState TInstanceMessage::Refuse(const QString &aError)
{
    fArguments.clear();
    fBytes.clear();
    fError = aError;
    fState = TState::Bad;
    return fState;
}
