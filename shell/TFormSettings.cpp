/*
 * Turns the key values of fritz_config.cfg into a TFormSettings. ReadFormSettings starts from
 * DefaultFormSettings. It reads each text key with its default and each integer key through
 * ReadInteger, which checks the value against a TRange. When a value is refused, ReadInteger keeps
 * the running value and adds a line to Refused. The start-up pause is derived from WARTE by
 * PauseMs only after that value is settled, and the one-argument overload passes the defaults as
 * the running values, so a refused value falls back to its default.
 */
#include "TFormSettings.h"

#include <climits>

#include <QCoreApplication>

#include "TCallMonitor.h"
#include "TCodePage.h"
#include "TError.h"
#include "TIniFile.h"
#include "TIntConvert.h"
#include "TSettings.h"

namespace shell {

namespace {

// The bounds an integer key is checked against; Integer takes every value TryStrToInt accepts.
enum class TRange
{
    Integer, ///< any integer of 32 bits
    Port,    ///< 1 to 65535
    Minutes, ///< 0 to TSettings::kMaxTrafficMinuten
    Score,   ///< 0 to TSettings::kMaxSperrenAb
};

bool InRange(int aValue, TRange aRange)
{
    switch (aRange) {
    case TRange::Integer:
        return true;
    case TRange::Port:
        return aValue >= 1 && aValue <= 65535;
    case TRange::Minutes:
        return aValue >= 0 && aValue <= TSettings::kMaxTrafficMinuten;
    case TRange::Score:
        return aValue >= 0 && aValue <= TSettings::kMaxSperrenAb;
    }
    // Reached only for a value outside the enumerators.
    return false;
}

// The reason text for a number out of range. Only Port, Score and Minutes reach it, since InRange
// never refuses an Integer, so the last return serves Minutes.
QString RangeText(TRange aRange)
{
    if (aRange == TRange::Port)
        return QCoreApplication::translate("TFormSettings", "kein Port (1–65535)");
    if (aRange == TRange::Score)
        return QCoreApplication::translate("TFormSettings", "keine Bewertung (0–%1)")
            .arg(QString::number(TSettings::kMaxSperrenAb));
    return QCoreApplication::translate("TFormSettings", "keine Minutenzahl (0–%1)")
        .arg(QString::number(TSettings::kMaxTrafficMinuten));
}

QString Value(const TIniFile &aSettings, const QString &aKey, const QString &aDefault)
{
    return aSettings.ReadString(TSettings::kSection, aKey, aDefault);
}

// the integer aKey: its default when missing or empty, its value when it is one of aRange,
// aCurrent otherwise, with the line that says so in aRefused
int ReadInteger(const TIniFile &aSettings, const QString &aKey, TRange aRange, int aDefault, int aCurrent,
                QStringList &aRefused)
{
    // The empty default makes a missing key and an empty value the same case: both give aDefault,
    // not aCurrent.
    const QString text = Value(aSettings, aKey, QString());
    if (text.isEmpty())
        return aDefault;
    int value = 0;
    const bool number = platform::TryStrToInt(platform::StringToAnsi(text), value);
    if (number && InRange(value, aRange))
        return value;
    // the value is the user's text: quoted as data, never as a format
    //: the key, the value as the file has it, why it was refused, the value that holds instead
    aRefused.append(
        QCoreApplication::translate("TFormSettings", "Einstellung %1=%2 nicht übernommen: %3; es gilt %4")
            .arg(aKey, platform::ErrorExcerpt(text),
                 number ? RangeText(aRange) : QCoreApplication::translate("TFormSettings", "keine ganze Zahl"),
                 QString::number(aCurrent)));
    // Example: port=70000 is a number outside Port, so the line names "kein Port (1–65535)" and,
    // with aCurrent.port 5000, the port stays 5000.
    return aCurrent;
}

// Seconds to milliseconds, computed in 64 bits so the product cannot overflow: 3 gives 3000,
// 3000000 gives INT_MAX, and 0 or a negative value gives 1000.
int PauseMs(int aWarte)
{
    return aWarte > 0 ? int(qMin<qint64>(qint64(aWarte) * 1000, INT_MAX)) : 1000;
}

} // namespace

TFormSettings DefaultFormSettings()
{
    TFormSettings result;
    result.ip = TSettings::kDefaultRouterHost;
    result.port = TCallMonitor::kDefaultPort;
    result.bleib_online = 0;
    result.warte = 0;
    // PauseMs(0) makes the default pause equal to what a WARTE of 0 gives: 1000 ms.
    result.StartPauseMs = PauseMs(0);
    result.ip_extern = TSettings::kDefaultIpExtern;
    result.benachrichtigung = TSettings::kDefaultBenachrichtigung != 0;
    result.bewertung = TSettings::kDefaultBewertung != 0;
    result.traffic_minuten = TSettings::kDefaultTrafficMinuten;
    result.sperren_ab = TSettings::kDefaultSperrenAb;
    result.webport = TSettings::kDefaultWebPort;
    result.soapport = TSettings::kDefaultSoapPort;
    result.Rating = {TSettings::kDefaultTellowsHost, TSettings::kDefaultTellowsPartner,
                     TSettings::kDefaultTellowsApiKey};
    return result;
}

TSettingsRead ReadFormSettings(const TIniFile &aSettings, const TFormSettings &aCurrent)
{
    const TFormSettings defaults = DefaultFormSettings();
    TSettingsRead read;
    TFormSettings &result = read.Settings;
    QStringList &refused = read.Refused;
    result.ip = Value(aSettings, TSettings::kIP, defaults.ip);
    result.port = ReadInteger(aSettings, TSettings::kPort, TRange::Port, defaults.port, aCurrent.port, refused);
    result.bleib_online = ReadInteger(aSettings, TSettings::kBleibOnline, TRange::Integer, defaults.bleib_online,
                                      aCurrent.bleib_online, refused);
    result.warte = ReadInteger(aSettings, TSettings::kWarte, TRange::Integer, defaults.warte, aCurrent.warte, refused);
    // Derived after warte is settled, so a refused WARTE keeps the pause that aCurrent.warte
    // gives.
    result.StartPauseMs = PauseMs(result.warte);
    result.ip_extern = Value(aSettings, TSettings::kIpExtern, defaults.ip_extern);
    // The flags are read as integers, and any value other than 0 means on; the running flag goes
    // in as 1 or 0 so that a refused value keeps it.
    result.benachrichtigung =
        ReadInteger(aSettings, TSettings::kBenachrichtigung, TRange::Integer, TSettings::kDefaultBenachrichtigung,
                    aCurrent.benachrichtigung ? 1 : 0, refused)
        != 0;
    result.bewertung = ReadInteger(aSettings, TSettings::kBewertung, TRange::Integer, TSettings::kDefaultBewertung,
                                   aCurrent.bewertung ? 1 : 0, refused)
        != 0;
    result.traffic_minuten = ReadInteger(aSettings, TSettings::kTrafficMinuten, TRange::Minutes,
                                         defaults.traffic_minuten, aCurrent.traffic_minuten, refused);
    result.sperren_ab =
        ReadInteger(aSettings, TSettings::kSperrenAb, TRange::Score, defaults.sperren_ab, aCurrent.sperren_ab, refused);
    // The login user is trimmed of surrounding blanks and has no default.
    result.benutzer = Value(aSettings, TSettings::kBenutzer, QString()).trimmed();
    result.webport =
        ReadInteger(aSettings, TSettings::kWebPort, TRange::Port, defaults.webport, aCurrent.webport, refused);
    result.soapport =
        ReadInteger(aSettings, TSettings::kSoapPort, TRange::Port, defaults.soapport, aCurrent.soapport, refused);
    result.Rating = {Value(aSettings, TSettings::kTellowsHost, defaults.Rating.Host),
                     Value(aSettings, TSettings::kTellowsPartner, defaults.Rating.Partner),
                     Value(aSettings, TSettings::kTellowsApiKey, defaults.Rating.ApiKey)};
    // The call action is read without range checks and never adds to Refused.
    result.Action = ReadCallAction(aSettings);
    return read;
}

TFormSettings ReadFormSettings(const TIniFile &aSettings)
{
    return ReadFormSettings(aSettings, DefaultFormSettings()).Settings;
}

TCallAction ReadCallAction(const TIniFile &aSettings)
{
    return {Value(aSettings, TSettings::kAnrufen, QString()), Value(aSettings, TSettings::kVorwahl, QString())};
}

// Reads the port straight from the file with its default, without the TRange check of
// ReadFormSettings and without a Refused line.
int ReadWebPort(const TIniFile &aSettings)
{
    return aSettings.ReadInteger(TSettings::kSection, TSettings::kWebPort, TSettings::kDefaultWebPort);
}

int ReadSoapPort(const TIniFile &aSettings)
{
    return aSettings.ReadInteger(TSettings::kSection, TSettings::kSoapPort, TSettings::kDefaultSoapPort);
}

} // namespace shell
