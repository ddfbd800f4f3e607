#pragma once

#include <QString>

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
};

/// The start-up settings from fritz_config.cfg in the program folder; defaults for a
/// missing file or key.
TFormSettings ReadFormSettings();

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

/// The router's web port and SOAP port, read anew from fritz_config.cfg.
int ReadWebPort();
int ReadSoapPort();

} // namespace shell
