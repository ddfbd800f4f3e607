#include "TTr64Trust.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QStringDecoder>

#include <openssl/x509.h>

#include "TRegularFile.h"
#include "TTempFolder.h"
#include "TTr64Client.h"

namespace {

const QString kHeader =
    QStringLiteral("# Tonwacht: die SHA-256-Fingerabdrücke der TR-064-Zertifikate der Router, je Zeile\n"
                   "# \"Host:Port Fingerabdruck\". \"tonwacht-box trust\" nimmt ein neues Zertifikat an.\n");

bool IsFingerprint(const QString &aText)
{
    static const QRegularExpression form(QStringLiteral("^([0-9A-F]{2}:){31}[0-9A-F]{2}$"));
    return form.match(aText).hasMatch();
}

bool IsComment(const QString &aLine)
{
    const QString trimmed = aLine.trimmed();
    return trimmed.isEmpty() || trimmed.startsWith(u'#');
}

// peer and fingerprint of a line that is neither empty nor a comment; false when it is not
// of the form "host:port FINGERPRINT"
bool SplitLine(const QString &aLine, QString &aPeer, QString &aFingerprint)
{
    const QStringList fields = aLine.split(QRegularExpression(QStringLiteral("[ \\t]+")), Qt::SkipEmptyParts);
    if (fields.size() != 2 || !fields.first().contains(u':') || !IsFingerprint(fields.at(1).toUpper()))
        return false;
    aPeer = fields.first();
    aFingerprint = fields.at(1).toUpper();
    return true;
}

[[noreturn]] void RaiseBroken(const QString &aPath, const QString &aWhat)
{
    throw TTr64Error(TTr64Error::TKind::TrustFileBroken,
                     QStringLiteral("Die Datei ") + aPath + QStringLiteral(" mit den Zertifikaten der Router ") + aWhat
                         + QStringLiteral(". Korrigieren oder löschen Sie sie; danach nimmt „tonwacht-box trust“ das "
                                          "Zertifikat des Routers neu an."));
}

} // namespace

namespace router {

QString CertificateFingerprint(const QByteArray &aDer)
{
    const QByteArray hash = QCryptographicHash::hash(aDer, QCryptographicHash::Sha256);
    return QString::fromLatin1(hash.toHex(':').toUpper());
}

QByteArray PublicKeyPin(const QByteArray &aDer)
{
    const unsigned char *at = reinterpret_cast<const unsigned char *>(aDer.constData());
    X509 *certificate = d2i_X509(nullptr, &at, long(aDer.size()));
    if (!certificate)
        return QByteArray();
    unsigned char *key = nullptr;
    const int length = i2d_X509_PUBKEY(X509_get_X509_PUBKEY(certificate), &key);
    QByteArray pin;
    if (length > 0) {
        const QByteArray hash = QCryptographicHash::hash(QByteArrayView(key, length), QCryptographicHash::Sha256);
        pin = "sha256//" + hash.toBase64();
    }
    OPENSSL_free(key);
    X509_free(certificate);
    return pin;
}

} // namespace router

TTr64Trust::TTr64Trust(const QString &aPath)
    : fPath(aPath)
{
}

QStringList TTr64Trust::ReadLines() const
{
    // never waits: a FIFO in the file's place is refused at once
    const platform::TFileRead read = platform::ReadRegularFile(fPath, router::kMaxTrustFileBytes);
    if (read.Problem == platform::TFileProblem::Missing)
        return QStringList();
    if (read.Problem == platform::TFileProblem::TooLarge)
        RaiseBroken(fPath,
                    QStringLiteral("ist zu groß (mehr als ") + QString::number(router::kMaxTrustFileBytes)
                        + QStringLiteral(" Bytes)"));
    if (!read.Ok())
        RaiseBroken(fPath, QStringLiteral("kann nicht gelesen werden: ") + read.Reason);
    const QByteArray &bytes = read.Bytes;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError() || text.contains(QChar(0)))
        RaiseBroken(fPath, QStringLiteral("ist beschädigt (kein Text)"));
    QStringList lines = text.split(u'\n');
    for (QString &line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString peer;
        QString fingerprint;
        if (!IsComment(lines.at(i)) && !SplitLine(lines.at(i), peer, fingerprint))
            RaiseBroken(fPath, QStringLiteral("ist beschädigt (Zeile ") + QString::number(i + 1) + u')');
    }
    return lines;
}

QString TTr64Trust::Fingerprint(const QString &aPeer) const
{
    for (const QString &line : ReadLines()) {
        QString peer;
        QString fingerprint;
        if (!IsComment(line) && SplitLine(line, peer, fingerprint) && peer.compare(aPeer, Qt::CaseInsensitive) == 0)
            return fingerprint;
    }
    return QString();
}

QStringList TTr64Trust::PeersOfHost(const QString &aHost) const
{
    QStringList peers;
    for (const QString &line : ReadLines()) {
        QString peer;
        QString fingerprint;
        if (!IsComment(line) && SplitLine(line, peer, fingerprint)
            && peer.left(peer.lastIndexOf(u':')).compare(aHost, Qt::CaseInsensitive) == 0)
            peers.append(peer);
    }
    return peers;
}

void TTr64Trust::Store(const QString &aPeer, const QString &aFingerprint)
{
    QStringList lines = ReadLines();
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        lines = kHeader.trimmed().split(u'\n');
    const QString entry = aPeer + u' ' + aFingerprint;
    bool replaced = false;
    for (QString &line : lines) {
        QString peer;
        QString fingerprint;
        if (!IsComment(line) && SplitLine(line, peer, fingerprint) && peer.compare(aPeer, Qt::CaseInsensitive) == 0) {
            line = entry;
            replaced = true;
        }
    }
    if (!replaced)
        lines.append(entry);
    platform::WriteFileAtomic(fPath, (lines.join(u'\n') + u'\n').toUtf8());
}
