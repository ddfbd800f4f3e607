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
                   "# \"Host:Port Fingerabdruck\"; ein Fingerabdruck gilt für den Router auf jedem Port.\n"
                   "# \"tonwacht-box trust\" nimmt ein neues Zertifikat an.\n");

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

// entry and fingerprint of a line that is neither empty nor a comment; false when it is not
// of the form "ENTRY FINGERPRINT", the entry a host ("fritz.box", "[fd00::1]") or, as older
// files have it, "host:port"
bool SplitLine(const QString &aLine, QString &aEntry, QString &aFingerprint)
{
    const QStringList fields = aLine.split(QRegularExpression(QStringLiteral("[ \\t]+")), Qt::SkipEmptyParts);
    if (fields.size() != 2 || !IsFingerprint(fields.at(1).toUpper()))
        return false;
    aEntry = fields.first();
    aFingerprint = fields.at(1).toUpper();
    return true;
}

// the host an entry names, as TrustKey gives it: "[v6]" and "[v6]:port" the address in the
// brackets, "host:port" the text before the colon, a text with several colons and no
// brackets an IPv6 address, any other the entry itself
QString HostOfEntry(const QString &aEntry)
{
    if (aEntry.startsWith(u'[')) {
        const qsizetype close = aEntry.indexOf(u']');
        if (close < 0)
            return router::TrustKey(aEntry);
        const QString rest = aEntry.mid(close + 1);
        // "[a]b" names no host in any form: a key no host has
        if (!rest.isEmpty() && !rest.startsWith(u':'))
            return QStringLiteral("[]") + aEntry;
        return router::TrustKey(aEntry.left(close + 1));
    }
    if (aEntry.count(u':') == 1)
        return router::TrustKey(aEntry.left(aEntry.indexOf(u':')));
    return router::TrustKey(aEntry);
}

// aMessage names the file and what is wrong with it, and says how to mend it
[[noreturn]] void RaiseBroken(const QString &aMessage)
{
    throw TTr64Error(TTr64Error::TKind::TrustFileBroken, aMessage);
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

QString TrustKey(const QString &aHost)
{
    QString host = aHost.trimmed().toLower();
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2);
    return host.contains(u':') ? u'[' + host + u']' : host;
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
        RaiseBroken(tr("Die Datei %1 mit den Zertifikaten der Router ist zu groß (mehr als %2 Bytes). Korrigieren "
                       "oder löschen Sie sie; danach nimmt „tonwacht-box trust“ das Zertifikat des Routers neu an.")
                        .arg(fPath, QString::number(router::kMaxTrustFileBytes)));
    if (!read.Ok())
        RaiseBroken(tr("Die Datei %1 mit den Zertifikaten der Router kann nicht gelesen werden: %2. Korrigieren "
                       "oder löschen Sie sie; danach nimmt „tonwacht-box trust“ das Zertifikat des Routers neu an.")
                        .arg(fPath, read.Reason));
    const QByteArray &bytes = read.Bytes;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError() || text.contains(QChar(0)))
        RaiseBroken(tr("Die Datei %1 mit den Zertifikaten der Router ist beschädigt (kein Text). Korrigieren oder "
                       "löschen Sie sie; danach nimmt „tonwacht-box trust“ das Zertifikat des Routers neu an.")
                        .arg(fPath));
    QStringList lines = text.split(u'\n');
    for (QString &line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString peer;
        QString fingerprint;
        if (!IsComment(lines.at(i)) && !SplitLine(lines.at(i), peer, fingerprint))
            RaiseBroken(tr("Die Datei %1 mit den Zertifikaten der Router ist beschädigt (Zeile %2). Korrigieren "
                           "oder löschen Sie sie; danach nimmt „tonwacht-box trust“ das Zertifikat des Routers neu "
                           "an.")
                            .arg(fPath, QString::number(i + 1)));
    }
    return lines;
}

QStringList TTr64Trust::Fingerprints(const QString &aHost) const
{
    const QString key = router::TrustKey(aHost);
    QStringList fingerprints;
    for (const QString &line : ReadLines()) {
        QString entry;
        QString fingerprint;
        if (!IsComment(line) && SplitLine(line, entry, fingerprint) && HostOfEntry(entry) == key
            && !fingerprints.contains(fingerprint))
            fingerprints.append(fingerprint);
    }
    return fingerprints;
}

QStringList TTr64Trust::EntriesOfHost(const QString &aHost) const
{
    const QString key = router::TrustKey(aHost);
    QStringList entries;
    for (const QString &line : ReadLines()) {
        QString entry;
        QString fingerprint;
        if (!IsComment(line) && SplitLine(line, entry, fingerprint) && HostOfEntry(entry) == key)
            entries.append(entry);
    }
    return entries;
}

void TTr64Trust::Store(const QString &aHost, const QString &aFingerprint, int aPort)
{
    QStringList lines = ReadLines();
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        lines = kHeader.trimmed().split(u'\n');
    const QString key = router::TrustKey(aHost);
    // with the port, the line has the form every version reads
    const QString trusted = (aPort > 0 ? key + u':' + QString::number(aPort) : key) + u' ' + aFingerprint;
    // the router's one line takes the place of its first one; older lines of the same host
    // (one per port) go, so that no other certificate stays trusted beside it
    QStringList kept;
    bool placed = false;
    for (const QString &line : std::as_const(lines)) {
        QString entry;
        QString fingerprint;
        if (IsComment(line) || !SplitLine(line, entry, fingerprint) || HostOfEntry(entry) != key) {
            kept.append(line);
        } else if (!placed) {
            kept.append(trusted);
            placed = true;
        }
    }
    if (!placed)
        kept.append(trusted);
    platform::WriteFileAtomic(fPath, (kept.join(u'\n') + u'\n').toUtf8());
}
