#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

namespace router {

/// The file in the program folder that keeps the routers' trusted TR-064 certificates.
inline constexpr char kTr64TrustFileName[] = "tr64-trust.txt";
/// Largest trust file read; a longer one is taken as damaged.
inline constexpr qint64 kMaxTrustFileBytes = qint64(64) * 1024;

/// The SHA-256 fingerprint of the certificate aDer: 32 bytes as upper-case hex pairs joined
/// by ":", as "openssl x509 -fingerprint -sha256" writes it.
QString CertificateFingerprint(const QByteArray &aDer);

/// The pin of the public key of the certificate aDer as libcurl takes it:
/// "sha256//" and the Base64 of the SHA-256 of the key's DER (SubjectPublicKeyInfo). Empty
/// when aDer is no certificate.
QByteArray PublicKeyPin(const QByteArray &aDer);

/// How the trust file names the router aHost: lower case, an IPv6 address in brackets
/// ("[fd00::1]") whether aHost has them or not.
QString TrustKey(const QString &aHost);

} // namespace router

/// The routers' certificates trusted on first use: a text file with a line
/// "host:port FINGERPRINT" per router (the host as in a URL, an IPv6 address in brackets;
/// the port where the certificate was seen), lines starting with "#" and empty lines
/// ignored. The pin belongs to the router, not to a port: a line counts for its host
/// whatever port the router names later, and a line "host FINGERPRINT" without a port is
/// read the same. Lines keep the form older versions wrote and read. Read on every question,
/// so a change by another process counts; written completely or not at all. A line that is
/// not of that form makes the file damaged: it is reported, never silently dropped or
/// overwritten.
class TTr64Trust
{
    Q_DECLARE_TR_FUNCTIONS(TTr64Trust)

public:
    /// The trust kept in the file aPath (which need not exist yet).
    explicit TTr64Trust(const QString &aPath);

    /// The fingerprints trusted for the router aHost (any letter case, an IPv6 address with
    /// or without brackets): that of its line and those of older "host:port" lines, in the
    /// file's order without repeats; empty when none is. Raises TTr64Error (TrustFileBroken)
    /// when the file cannot be read or is damaged.
    QStringList Fingerprints(const QString &aHost) const;

    /// The entries ("host" or "host:port", as written) of the lines that trust a certificate
    /// for aHost, in the file's order. Raises TTr64Error (TrustFileBroken) as Fingerprints
    /// does.
    QStringList EntriesOfHost(const QString &aHost) const;

    /// Trusts aFingerprint for the router aHost from now on, in place of any earlier one: a
    /// line "host:aPort FINGERPRINT" (aPort being where the certificate was seen; "host
    /// FINGERPRINT" when it is 0) takes the place of the host's first line, and its other
    /// lines go; every other line stays as it was. Raises TTr64Error (TrustFileBroken) for a
    /// damaged file, which is then left as it is, and TIOError when it cannot be written.
    void Store(const QString &aHost, const QString &aFingerprint, int aPort = 0);

    /// The file's path.
    QString Path() const { return fPath; }

private:
    QStringList ReadLines() const;

    QString fPath;
};
