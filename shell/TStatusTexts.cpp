/*
 * Turns raw router texts into the texts the status display and its log files show: fields of the
 * status page, the external address, byte counts with units, the PowerShell command of the traffic
 * helper and the counters of its output file. The functions share no state. feld_lesen and
 * tag_auslesen are the text cutters that StatusPageTexts and TrafficCounter build on. Number
 * places that hold no number raise TConvertError, quoting a short excerpt of the text.
 */
#include "TStatusTexts.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDomDocument>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include "TCodePage.h"
#include "TError.h"
#include "TFormats.h"
#include "TIntConvert.h"

namespace shell {

QString feld_lesen(const QString &aText, const QString &aDelimiter, int aIndex)
{
    // With no delimiter or a negative index, the whole text counts as the only field: index 0
    // gives aText and every other index gives an empty text.
    if (aDelimiter.isEmpty() || aIndex < 0)
        return aIndex == 0 ? aText : QString();
    qsizetype start = 0;
    // Steps past aIndex delimiters. For "a-b-c" with "-" and index 2, start moves to 2 and then to
    // 4, giving "c".
    for (int field = 0; field < aIndex; ++field) {
        const qsizetype found = aText.indexOf(aDelimiter, start);
        if (found < 0)
            return QString();
        start = found + aDelimiter.size();
    }
    const qsizetype end = aText.indexOf(aDelimiter, start);
    // When no delimiter follows, mid with -1 takes the rest of the text, so the last field needs
    // no trailing delimiter.
    return aText.mid(start, end < 0 ? -1 : end - start);
}

QString tag_auslesen(const QString &aText, const QString &aTag)
{
    const qsizetype at = aText.indexOf(aTag);
    // The empty-tag check comes after indexOf, which finds an empty tag at 0; without the check
    // the text's own start would be read.
    if (at < 0 || aTag.isEmpty())
        return QString();
    // Only 50 characters after the tag are searched, so a longer value, or one whose "</" is cut
    // off by the window, gives an empty text.
    const QString window = aText.mid(at + aTag.size(), 50);
    const qsizetype close = window.indexOf(QStringLiteral("</"));
    return close < 0 ? QString() : window.left(close);
}

QString bytes_formatieren(int aUnit, quint64 aValue, const QLocale &aLocale)
{
    static const char *const kUnits[] = {"KB", "MB", "GB", "TB"};
    int unit = aUnit;
    // Choosing by size: for 1536, limit 1024 raises the unit to 2, and limit 1048576 stops the
    // loop, giving KB and 1.5. Values below 1024 stay at unit 1, and unit 5 (TB) is the cap.
    if (unit <= 0 || unit > 5) {
        unit = 1;
        for (quint64 limit = 1024; unit < 5 && aValue >= limit; limit *= 1024)
            ++unit;
    }
    if (unit == 1)
        return QString::number(aValue) + QStringLiteral(" bytes");
    QLocale locale = aLocale;
    // the C locale leaves groups out unless told otherwise
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    double value = double(aValue);
    for (int i = 1; i < unit; ++i)
        value /= 1024.0;
    // kUnits starts at KB, so units 2 to 5 are taken at index unit - 2.
    return locale.toString(value, 'f', 1) + u' ' + QLatin1String(kUnits[unit - 2]);
}

namespace {

// a number place of the status page
int StatusNumber(const QString &aText)
{
    int value = 0;
    if (!platform::TryStrToInt(platform::StringToAnsi(aText), value))
        throw TConvertError(
            QCoreApplication::translate("TStatusTexts", "Ungültige Zahl in der Statusseite der FRITZ!Box: '%1'")
                .arg(platform::ErrorExcerpt(aText)));
    return value;
}

} // namespace

bool StatusPageTexts(const QString &aPage, QString &aLaufzeit, QString &aBoxstarts)
{
    // Fields 2 and 3 of the "-" split. The uptime field holds hours, days and months as two digits
    // each; the counts field holds two digits of years and then four of restarts.
    const QString uptime = feld_lesen(aPage, QStringLiteral("-"), 2);
    const QString counts = feld_lesen(aPage, QStringLiteral("-"), 3);
    if (uptime.size() < 6 || counts.size() < 6)
        return false;
    const QString years = counts.mid(0, 2);
    // Parsed only so that a non-number in the years raises TConvertError. Every parse happens
    // before aLaufzeit or aBoxstarts is written, so a throw leaves both untouched.
    StatusNumber(years);
    const QString days = uptime.mid(2, 2);
    const int dayCount = StatusNumber(days);
    const int restarts = StatusNumber(counts.mid(2, 4));
    //: years, months, days and hours the router has been running, as its status page gives them
    aLaufzeit = (dayCount <= 1
                     ? QCoreApplication::translate("TStatusTexts", "Laufzeit der Box\r\n%1 J. %2 Mon. %3 Tag %4 Std ")
                     : QCoreApplication::translate("TStatusTexts", "Laufzeit der Box\r\n%1 J. %2 Mon. %3 Tage %4 Std "))
                    .arg(years, uptime.mid(4, 2), days, uptime.mid(0, 2));
    aBoxstarts = QCoreApplication::translate("TStatusTexts", "Boxneustarts: %1").arg(QString::number(restarts));
    return true;
}

QString ExternalAddressIn(const QString &aPage)
{
    // ASCII digits only: the address is written in them, whatever else the page holds
    static const QRegularExpression pattern(QStringLiteral("([0-9]{1,3}\\.){3}[0-9]{1,3}"));
    const QRegularExpressionMatch match = pattern.match(aPage);
    if (!match.hasMatch())
        return QStringLiteral("IP address not found");
    const QString found = match.captured(0);
    QStringList groups;
    bool allZero = true;
    for (const QString &group : found.split(u'.')) {
        const int value = group.toInt();
        if (value > 255)
            return QStringLiteral("Invalid address: ") + found;
        allZero = allZero && value == 0;
        groups << QString::number(value);
    }
    if (allZero)
        return QStringLiteral("Invalid address: ") + found;
    return groups.join(u'.');
}

QString TrafficHelperScript(const QString &aScript)
{
    // PowerShell ends a single-quoted string at a lone quote; a doubled one stands for itself
    QString quoted = aScript;
    // For the path C:\it's\x.ps1 the script gets 'C:\it''s\x.ps1'.
    quoted.replace(u'\'', QStringLiteral("''"));
    return QStringLiteral(
               "if((Get-ExecutionPolicy ) -ne 'AllSigned'){ Set-ExecutionPolicy -Scope Process Bypass }; & '")
        + quoted + QStringLiteral("' >fritz_test.txt");
}

QString TrafficHelperCommand(const QString &aScript)
{
    // The script is wrapped in double quotes as the single argument that follows "-Command".
    return QStringLiteral("\"-Command\" \"") + TrafficHelperScript(aScript) + u'"';
}

TBoxInfoTexts BoxInfoTexts(const QDomDocument &aBoxInfo)
{
    const QDomElement root = aBoxInfo.documentElement();
    // The names are matched with their "j:" prefix as written. A missing element gives an empty
    // text, so its place in the output stays empty.
    const auto element = [&root](const char *aName) { return root.firstChildElement(QLatin1String(aName)).text(); };
    TBoxInfoTexts texts;
    texts.fModel = QCoreApplication::translate("TStatusTexts", "Modell: %1").arg(element("j:Name"));
    texts.fFirmware =
        QCoreApplication::translate("TStatusTexts", "Firmware: %1 OEM: %2 LANG: %3 Annex: %4 Country: %5 Flag: %6")
            .arg(element("j:Version"), element("j:OEM"), element("j:Lang"), element("j:Annex"), element("j:Country"),
                 element("j:Flag"));
    texts.fSerial = QCoreApplication::translate("TStatusTexts", "Seriennummer: %1").arg(element("j:Serial"));
    return texts;
}

QString TrafficLogLine(const QDateTime &aTime, const QString &aSent, const QString &aReceived,
                       const QString &aReceived64, const QString &aSent64)
{
    return platform::FormatLogTimestamp(aTime) + QStringLiteral(" NewTotalBytesSent: ") + aSent
        + QStringLiteral(" NewTotalBytesReceived: ") + aReceived + QStringLiteral(" TotalBytesReceived64: ")
        + aReceived64 + QStringLiteral(" TotalBytesSent64: ") + aSent64;
}

QString AddressLogLine(const QDateTime &aTime, const QString &aAddress)
{
    return platform::FormatLogTimestamp(aTime) + QStringLiteral(" IP: ") + aAddress;
}

quint64 TrafficCounter(const QString &aXml, const QString &aElement)
{
    // Only the bare form "<aElement>" is found; a tag that carries attributes counts as missing
    // and gives 0.
    const QString text = tag_auslesen(aXml, u'<' + aElement + u'>');
    if (text.isEmpty())
        return 0;
    qint64 value = 0;
    // Negatives are refused here so that the quint64 cast below cannot wrap them to a huge count.
    if (!platform::TryStrToInt64(platform::StringToAnsi(text), value) || value < 0)
        throw TConvertError(QCoreApplication::translate("TStatusTexts", "Ungültiger Zählerstand in %1, %2: '%3'")
                                .arg(kTrafficFile, aElement, platform::ErrorExcerpt(text)));
    return quint64(value);
}

} // namespace shell
