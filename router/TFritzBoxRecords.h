#pragma once

#include <QList>
#include <QString>

// What the router object reads from the router. Every text field holds the router's element
// or value text unconverted.

/// The router's identity, from the box information file "jason_boxinfo.xml".
struct TBoxInfo
{
    QString Name;
    QString HW;
    QString Version; ///< firmware version; decides the login scheme
    QString Revision;
    QString Serial;
    QString OEM;
    QString Lang;
    QString Annex;
    QString Lab;
    QString Country;
    QString Flag;
};

/// The UPnP device description "igddesc.xml", root/device.
struct TDevice
{
    QString deviceType;
    QString friendlyName;
    QString manufacturer;
    QString manufacturerURL;
    QString modelDescription;
    QString modelName;
    QString modelNumber;
    QString modelURL;
    QString UDN;
    QString presentationURL;
};

/// Link properties and DNS servers; bit rates as the decimal texts the router sends.
struct TDSL
{
    QString LinkType;
    QString LinkStatus;
    QString ModulationType;
    QString ATMEncapsulation;
    QString WANAccessType;
    QString UpstreamMaxBR;
    QString DownstreamMaxBR;
    QString PhysLinkStatus;
    QString DNSServer1;
    QString DNSServer2;
    QString VoipDNSServer1;
    QString VoipDNSServer2;
};

/// The UPnP version the device description names, root/specVersion.
struct TUPnPVersion
{
    QString major;
    QString minor;
};

/// One entry of the session's rights list.
struct TRights
{
    QString Name;
    QString Access;
};

/// The login session. A SID of sixteen zeros stands for no session.
struct TSession
{
    QString isWriteAccess; ///< older login scheme only
    QString SID;
    QString Challenge;
    QString BlockTime; ///< seconds the router refuses logins; newer scheme only
    QList<TRights> Rights;
};

/// One telephone number of a phone book entry.
struct TNumber
{
    QString Number;
    // the name callers know the type by; NOLINTNEXTLINE(bugprone-reserved-identifier)
    QString _Type;
    QString Prio;
};

using TNumbers = QList<TNumber>;

/// One phone book entry with its numbers in the router's order.
struct TPhones
{
    QString Name;
    QString Category;
    TNumbers Number;
};

/// The night-time ring block: while active the phones do not ring between start and end.
struct TNightServiceExtension
{
    bool Active = false;
    QString StartHour;
    QString StartMinute;
    QString EndHour;
    QString EndMinute;
};

/// The internet connection's state.
struct TStatus
{
    QString ConnectionStatus;
    QString LastConnectionError;
    QString Uptime; ///< the local date and time the connection came up
};

/// The four traffic counters as decimal texts.
struct TUpDown
{
    QString TotalBytesSent;
    QString TotalBytesReceived;
    QString TotalPacketsSent;
    QString TotalPacketsReceived;
};
