#pragma once

#include <QCoreApplication>
#include <QString>

#include "TClient.h"

/// The job of the sibling traffic program: asks the router for the action GetAddonInfos of
/// the service WANCommonInterfaceConfig and writes the answer's body to a file, complete or
/// not at all. The control path comes from the router's device description; without a
/// readable description, or one that lacks the service, the older routers' path is used.
/// Every exchange is bounded by the request limits, so a run never hangs: at most two
/// exchanges (description and action).
class TPegelwerk
{
    Q_DECLARE_TR_FUNCTIONS(TPegelwerk)

public:
    static inline const QString kServiceType =
        QStringLiteral("urn:schemas-upnp-org:service:WANCommonInterfaceConfig:1");
    static inline const QString kAction = QStringLiteral("GetAddonInfos");
    static inline const QString kDescriptionPath = QStringLiteral("/igddesc.xml");
    /// The control path of older routers, used when the description does not name one.
    static inline const QString kOlderControlPath = QStringLiteral("/upnp/control/WANCommonIFC1");
    /// Written in the current working directory unless SetOutputFile says otherwise.
    static inline const QString kOutputFileName = QStringLiteral("fritz_test.txt");

    /// A job for the default router host and SOAP port with the default limits.
    TPegelwerk();

    /// Router host name or dotted address.
    QString Host() const { return fHost; }
    void SetHost(const QString &aHost) { fHost = aHost; }
    /// TCP port of the router's SOAP service.
    int SoapPort() const { return fSoapPort; }
    void SetSoapPort(int aPort) { fSoapPort = aPort; }
    /// Bounds of each exchange.
    const TClientLimits &Limits() const { return fLimits; }
    void SetLimits(const TClientLimits &aLimits) { fLimits = aLimits; }
    /// File the answer goes to; a relative path is taken from the current working directory.
    QString OutputFile() const { return fOutputFile; }
    void SetOutputFile(const QString &aPath) { fOutputFile = aPath; }

    /// The settings file "fritz_config.cfg" in the program folder.
    static QString SettingsFile();
    /// Takes the router host ("IP") and the SOAP port ("soapport") from section MAIN of the
    /// settings file aPath. A missing file or key, or a port that is no integer, keeps the
    /// default (fritz.box, 49000).
    void ReadSettings(const QString &aPath);

    /// The control path of WANCommonInterfaceConfig as the router's description names it,
    /// or kOlderControlPath when the description cannot be read or does not list the
    /// service. Raises TRangeError for a SOAP port outside 0..65535.
    QString ControlPath() const;

    /// Asks the router and writes the answer's body to OutputFile. Returns true when the file
    /// was written; otherwise false with Reason() set, and the file is left as it was. Only a
    /// status 200 answer that is a well-formed XML document is written. Raises nothing.
    bool Run();
    /// One line saying why the last Run failed; empty after a successful one.
    QString Reason() const { return fReason; }

private:
    QString Url(const QString &aPath) const;
    bool Fail(const QString &aReason);

    QString fHost;
    int fSoapPort;
    // why the settings file could not be read; empty when it was, or is missing
    QString fSettingsProblem;
    TClientLimits fLimits;
    QString fOutputFile = kOutputFileName;
    QString fReason;
};
