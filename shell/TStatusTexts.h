#pragma once

#include <QLocale>
#include <QString>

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
