#pragma once

#include <QString>

// Keys of section MAIN of fritz_config.cfg and their defaults, shared by tonwacht and its
// tools.
namespace TSettings {

inline const QString kFileName = QStringLiteral("fritz_config.cfg");
inline const QString kSection = QStringLiteral("MAIN");

inline const QString kIP = QStringLiteral("IP");
inline const QString kPort = QStringLiteral("port");
inline const QString kBleibOnline = QStringLiteral("bleib_online");
inline const QString kWarte = QStringLiteral("WARTE");
inline const QString kIpExtern = QStringLiteral("IP_EXTERN");
inline const QString kAnrufen = QStringLiteral("anrufen");
inline const QString kVorwahl = QStringLiteral("vorwahl");
inline const QString kWebPort = QStringLiteral("webport");
inline const QString kSoapPort = QStringLiteral("soapport");
inline const QString kTellowsHost = QStringLiteral("tellows_host");
inline const QString kTellowsPartner = QStringLiteral("tellows_partner");
inline const QString kTellowsApiKey = QStringLiteral("tellows_apikey");
inline const QString kBenachrichtigung = QStringLiteral("benachrichtigung");
inline const QString kBewertung = QStringLiteral("bewertung");
/// Minutes between two readings of the traffic counters; 0 reads them only at the start.
inline const QString kTrafficMinuten = QStringLiteral("traffic_minuten");
/// After a call whose rating score is at least this (1–9), its number goes on the router's
/// barring list; 0 never.
inline const QString kSperrenAb = QStringLiteral("sperren_ab");
/// The user name of the router's login, for routers set up with user names; its password
/// lives in the desktop's keyring, never in this file.
inline const QString kBenutzer = QStringLiteral("benutzer");

/// The router's name on the home network.
inline const QString kDefaultRouterHost = QStringLiteral("fritz.box");
/// A public page that shows the caller's IPv4 address.
inline const QString kDefaultIpExtern = QStringLiteral("http://checkip.dyndns.org/");
inline constexpr int kDefaultWebPort = 80;
inline constexpr int kDefaultSoapPort = 49000;
inline const QString kDefaultTellowsHost = QStringLiteral("www.tellows.de");
inline const QString kDefaultTellowsPartner = QStringLiteral("morva");
inline const QString kDefaultTellowsApiKey = QStringLiteral("wq7mzt2pxb");
/// 1: balloons also go to the desktop's notification service; 0: tray balloons only.
inline constexpr int kDefaultBenachrichtigung = 1;
/// 1: incoming callers are rated by the rating service; 0: no rating request.
inline constexpr int kDefaultBewertung = 1;
inline constexpr int kDefaultTrafficMinuten = 5;
inline constexpr int kDefaultSperrenAb = 0;
/// The highest rating score.
inline constexpr int kMaxSperrenAb = 9;
/// Longest period of the traffic refresh: a day.
inline constexpr int kMaxTrafficMinuten = 1440;

} // namespace TSettings
