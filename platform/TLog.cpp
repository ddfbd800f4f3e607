/*
 * Masks phone numbers and names before they reach the developer log, unless a process-wide switch
 * asks for them in full. The switch is an atomic flag, so it can be changed while other threads
 * log. LogText finds digit runs in free text, and LogUrl strips user info, query and fragment from
 * an address before both pass through the same number masking.
 */
#include "TLog.h"

#include <atomic>

#include <QRegularExpression>
#include <QUrl>

Q_LOGGING_CATEGORY(LogPlatform, "tonwacht.platform", QtInfoMsg)

namespace platform {

namespace {

std::atomic<bool> gPersonalData {false};

QString Shortened(const QString &aText, qsizetype aHead, qsizetype aTail)
{
    // U+2026 is the ellipsis; e.g. "03012345667" with head 3 and tail 2 gives "030…67".
    return aText.left(aHead) + QChar(0x2026) + aText.right(aTail);
}

} // namespace

void SetLogPersonalData(bool aInFull)
{
    gPersonalData = aInFull;
}

QString LogNumber(const QString &aNumber)
{
    if (aNumber.isEmpty() || gPersonalData)
        return aNumber;
    // A number of seven characters or fewer keeps only its first one, e.g. "1234567" gives "1…".
    return aNumber.size() < 8 ? Shortened(aNumber, 1, 0) : Shortened(aNumber, 3, 2);
}

QString LogNumber(const QByteArray &aNumber)
{
    return LogNumber(QString::fromLatin1(aNumber));
}

QString LogName(const QString &aName)
{
    if (aName.isEmpty() || gPersonalData)
        return aName;
    // a surrogate pair stays whole
    return Shortened(aName, aName.at(0).isHighSurrogate() ? 2 : 1, 0);
}

QString LogText(const QString &aText)
{
    if (gPersonalData)
        return aText;
    static const QRegularExpression number(QStringLiteral("[0-9]{6,}"));
    QString shortened;
    qsizetype done = 0;
    for (const QRegularExpressionMatch &match : number.globalMatch(aText)) {
        // Text between matches is copied unchanged and each run of six or more digits is replaced
        // by its masked form; the tail after the last match is added on return.
        shortened += aText.mid(done, match.capturedStart() - done) + LogNumber(match.captured());
        done = match.capturedEnd();
    }
    return shortened + aText.mid(done);
}

QString LogUrl(const QUrl &aUrl)
{
    // a rating service's address carries the caller's number in its path
    return LogText(aUrl.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString());
}

} // namespace platform
