#pragma once

#include <QString>
#include <QStringList>

class TIniFile;

namespace shell {

/// The rating service's host, partner name and key.
struct TRatingSettings
{
    QString Host;
    QString Partner;
    QString ApiKey;
};

/// The incoming-call action: a template with one place for the number, and the area code
/// put in front of numbers without one.
struct TCallAction
{
    QString Anrufen;
    QString Vorwahl;
};

/// The settings of fritz_config.cfg that the program runs with.
struct TFormSettings
{
    /// The router's address.
    QString ip;
    /// The call monitor's port.
    int port = 0;
    /// Watchdog period in seconds; 0 or less: no watchdog.
    int bleib_online = 0;
    /// WARTE as the file gives it: the start-up pause in seconds.
    int warte = 0;
    /// The start-up pause in milliseconds of real seconds (WARTE, 1 s when not positive).
    int StartPauseMs = 0;
    /// The IP-echo page.
    QString ip_extern;
    /// Balloons also go to the desktop's notification service (benachrichtigung not 0).
    bool benachrichtigung = true;
    /// Incoming callers are rated by the rating service (bewertung not 0); the local phone
    /// book names callers either way.
    bool bewertung = true;
    /// The user of the router's login (benutzer); its password is in the keyring.
    QString benutzer;
    /// Minutes between two readings of the traffic counters (traffic_minuten, 0–1440); 0:
    /// only at the start.
    int traffic_minuten = 0;
    /// After a call rated at least this (sperren_ab, 0–9), its number goes on the router's
    /// barring list, unless a phone book knows it; 0: never.
    int sperren_ab = 0;
    /// The router's web port and SOAP port.
    int webport = 0;
    int soapport = 0;
    /// The rating service.
    TRatingSettings Rating;
    /// The incoming-call action; an empty template when none.
    TCallAction Action;
};

/// Every setting at its documented default.
TFormSettings DefaultFormSettings();

/// The settings of a file read value by value.
struct TSettingsRead
{
    TFormSettings Settings;
    /// One German line per value that was not taken, naming its key, its text and the value
    /// that holds instead; empty when every value was taken.
    QStringList Refused;
};

/// The settings as aSettings holds them: a missing key, or one without a value, gives its
/// default. A value of an integer key that is no integer, a port (port, webport,
/// soapport) outside 1–65535, traffic_minuten outside 0–1440 or sperren_ab outside 0–9, is
/// refused on its own: its value in aCurrent holds, and Refused names it. The other values are taken.
TSettingsRead ReadFormSettings(const TIniFile &aSettings, const TFormSettings &aCurrent);
/// The settings as aSettings holds them, a refused value at its default.
TFormSettings ReadFormSettings(const TIniFile &aSettings);

/// The incoming-call action as aSettings holds it.
TCallAction ReadCallAction(const TIniFile &aSettings);

/// The router's web port and SOAP port as aSettings holds them.
int ReadWebPort(const TIniFile &aSettings);
int ReadSoapPort(const TIniFile &aSettings);

} // namespace shell
