#pragma once

#include <QByteArray>

/// One parsed call monitor event. Texts are the router's 8-bit Windows-1252 bytes.
struct TCallEventData
{
    QByteArray DateTime;
    int EventType = 0; ///< 1 CALL, 2 RING, 3 CONNECT, 4 DISCONNECT, 0 not recognised
    int ConnectionID = 0;
    QByteArray RemoteNumber;
    QByteArray LocalNumber;
    QByteArray Extension;
    int Duration = 0; ///< seconds, DISCONNECT only
};

/// Event type numbers.
enum TCallEventType : int
{
    kEventUnknown = 0,
    kEventCall = 1,
    kEventRing = 2,
    kEventConnect = 3,
    kEventDisconnect = 4,
};

namespace callmonitor {

/// Turns one call monitor line into its event: blanks and control characters around the
/// line are ignored, fields end at ";" and are not trimmed, a last field without its ";"
/// still counts. Raises TConvertError when the connection id or the duration is not an
/// integer.
TCallEventData ParseCallLine(const QByteArray &aLine);

} // namespace callmonitor
