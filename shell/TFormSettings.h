#pragma once

#include <QString>

class TIniFile;

namespace shell {

/// The settings of fritz_config.cfg that the start-up reads once, each with its default.
struct TFormSettings
{
    /// The router's address.
    QString ip;
    /// The call monitor's port.
    int port = 0;
    /// Watchdog period in seconds; 0 or less: no watchdog.
    int bleib_online = 0;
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
};

/// The start-up settings from fritz_config.cfg in the program folder; defaults for a
/// missing file or key.
TFormSettings ReadFormSettings();
/// The start-up settings as aSettings holds them; defaults for a missing key.
TFormSettings ReadFormSettings(const TIniFile &aSettings);

/// The rating service's host, partner name and key.
struct TRatingSettings
{
    QString Host;
    QString Partner;
    QString ApiKey;
};

/// The rating service settings, read anew from fritz_config.cfg.
TRatingSettings ReadRatingSettings();

/// The incoming-call action: a template with one place for the number, and the area code
/// put in front of numbers without one.
struct TCallAction
{
    QString Anrufen;
    QString Vorwahl;
};

/// The incoming-call action, read anew from fritz_config.cfg; an empty template when none.
TCallAction ReadCallAction();
/// The incoming-call action as aSettings holds it.
TCallAction ReadCallAction(const TIniFile &aSettings);

/// The router's web port and SOAP port, read anew from fritz_config.cfg.
int ReadWebPort();
int ReadSoapPort();
/// The router's web port and SOAP port as aSettings holds them.
int ReadWebPort(const TIniFile &aSettings);
int ReadSoapPort(const TIniFile &aSettings);

} // namespace shell
