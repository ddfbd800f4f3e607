#pragma once

#include <QLocale>
#include <QString>

class QDateTime;
class QDomDocument;

namespace shell {

// Texts of the router status display, free of any window.

/// Field aIndex (from 0) of aText split at every aDelimiter (found left to right without
/// overlap); empty when the text has fewer fields.
QString feld_lesen(const QString &aText, const QString &aDelimiter, int aIndex);

/// The text after the first aTag (exact case) up to the first "</" that lies wholly within
/// the 50 characters after the tag; empty when the tag or such an end is missing.
QString tag_auslesen(const QString &aText, const QString &aTag);

/// aValue with a unit: aUnit 0 chooses by size, 1 to 5 force bytes, KB, MB, GB, TB. Above
/// bytes one decimal, with aLocale's group and decimal separators.
QString bytes_formatieren(int aUnit, quint64 aValue, const QLocale &aLocale = QLocale::system());

/// The running time and restart count of the router's status page: the texts of the
/// labels Laufzeit and boxstarts. False (texts untouched) when the page is too short to
/// hold them; raises TConvertError, quoting the place, when their number places hold no
/// number.
bool StatusPageTexts(const QString &aPage, QString &aLaufzeit, QString &aBoxstarts);

/// The first dotted IPv4 address in aPage: the address, "IP address not found" or
/// "Invalid address: " and the matched text.
QString ExternalAddressIn(const QString &aPage);

/// The command text that runs the traffic script aScript (a full path) with its output
/// redirected into fritz_test.txt, quoted for PowerShell.
QString TrafficHelperCommand(const QString &aScript);

/// The script part of that command text: what PowerShell gets after -Command.
QString TrafficHelperScript(const QString &aScript);

/// The router's identity as the labels friendlyName, modellnumber and UDN show it.
struct TBoxInfoTexts
{
    QString fModel;
    QString fFirmware;
    QString fSerial;
};

/// The identity texts of the router's box information file (elements j:Name, j:Version,
/// ...); missing elements leave their places empty.
TBoxInfoTexts BoxInfoTexts(const QDomDocument &aBoxInfo);

/// The line of verbrauch.txt (without its line end) for the traffic texts at aTime.
QString TrafficLogLine(const QDateTime &aTime, const QString &aSent, const QString &aReceived,
                       const QString &aReceived64, const QString &aSent64);

/// The line of ips.txt (without its line end) for the external address text at aTime.
QString AddressLogLine(const QDateTime &aTime, const QString &aAddress);

/// The traffic file the traffic helper writes into the current folder.
inline const QString kTrafficFile = QStringLiteral("fritz_test.txt");

/// The counter aElement of the traffic file's text aXml: an empty or missing counter is 0.
/// Raises TConvertError, naming the counter, for anything but a non-negative number.
quint64 TrafficCounter(const QString &aXml, const QString &aElement);

} // namespace shell
