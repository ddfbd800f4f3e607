#include "TPegelwerk.h"

#include <exception>
#include <memory>

#include <QDomDocument>

#include "TCodePage.h"
#include "TError.h"
#include "THTTPRequest.h"
#include "TIniFile.h"
#include "TPlainText.h"
#include "TProgramFolder.h"
#include "TServiceDescription.h"
#include "TSettings.h"
#include "TTempFolder.h"
#include "TXmlReader.h"

namespace {

// a reason quotes the router's answer; more than this says nothing more
constexpr int kMaxReason = 1000;

// the reason goes to standard error as one line, and what the router wrote into it cannot
// act on the terminal

} // namespace

TPegelwerk::TPegelwerk()
    : fHost(TSettings::kDefaultRouterHost)
    , fSoapPort(TSettings::kDefaultSoapPort)
{
}

QString TPegelwerk::SettingsFile()
{
    return platform::ProgramFile(TSettings::kFileName);
}

void TPegelwerk::ReadSettings(const QString &aPath)
{
    const TIniFile settings(aPath);
    fHost = settings.ReadString(TSettings::kSection, TSettings::kIP, TSettings::kDefaultRouterHost);
    fSoapPort = settings.ReadInteger(TSettings::kSection, TSettings::kSoapPort, TSettings::kDefaultSoapPort);
    // a settings file that is there but cannot be read would send the request to the
    // default router: it is named instead
    if (settings.Problem() != platform::TFileProblem::Missing)
        fSettingsProblem = settings.ProblemMessage();
}

QString TPegelwerk::Url(const QString &aPath) const
{
    return QStringLiteral("http://") + fHost + u':' + QString::number(fSoapPort) + aPath;
}

bool TPegelwerk::Fail(const QString &aReason)
{
    // the reason goes to standard error as one line, and what the router wrote into it
    // cannot act on the terminal
    fReason = platform::ErrorExcerpt(platform::OneLine(aReason), kMaxReason);
    return false;
}

QString TPegelwerk::ControlPath() const
{
    THTTPRequest request;
    request.SetLimits(fLimits);
    request.SetAccept(QStringLiteral("text/xml"));
    request.SetURL(QStringLiteral("http://") + fHost + kDescriptionPath);
    request.SetPort(fSoapPort);
    if (!request.Execute())
        return kOlderControlPath;
    try {
        const std::unique_ptr<QDomDocument> description = request.XMLDoc();
        if (description) {
            QString path = router::FindControlPath(*description, kServiceType);
            if (!path.isEmpty())
                return path;
        }
    } catch (const TXmlError &) {
        // a description that does not parse tells as little as a missing one
    }
    return kOlderControlPath;
}

// The host comes from the settings, the control path from the router and the texts of a
// fault from its answer: each reason is filled in one step, so that a "%1" in any of them
// stays text.
bool TPegelwerk::Run()
{
    fReason.clear();
    if (!fSettingsProblem.isEmpty())
        return Fail(fSettingsProblem);
    if (fHost.isEmpty())
        //: IP is the setting's name in fritz_config.cfg.
        return Fail(tr("Kein Router angegeben: die Einstellung IP ist leer"));
    try {
        const QString path = ControlPath();

        THTTPRequest request;
        request.SetLimits(fLimits);
        request.SetMethod(QStringLiteral("POST"));
        request.SetContentType(QStringLiteral("text/xml"));
        request.SetSOAPName(kServiceType);
        request.SetSOAPRequest(kAction);
        request.SetURL(QStringLiteral("http://") + fHost + path);
        request.SetPort(fSoapPort);
        const bool answered = request.Execute();

        const int status = request.HTTPRcvd().StatusCode;
        if (status == 0)
            return Fail(tr("Keine Antwort von %1").arg(Url(path)));
        if (!answered) {
            const QString code = request.ReadString(QStringLiteral("errorCode"));
            //: %1 is the address asked, %2 the action's name, %3 the HTTP status.
            if (code.isEmpty())
                return Fail(tr("%1 beantwortete %2 mit Status %3").arg(Url(path), kAction, QString::number(status)));
            //: %1 is the address asked, %2 the action's name, %3 the HTTP status, %4 and %5 the router's error
            //: code and its description.
            return Fail(tr("%1 beantwortete %2 mit Status %3, UPnP-Fehler %4 (%5)")
                            .arg(Url(path), kAction, QString::number(status), code,
                                 request.ReadString(QStringLiteral("errorDescription"))));
        }

        const QByteArray body = platform::StringToAnsi(request.Content());
        if (body.trimmed().isEmpty())
            return Fail(tr("%1 beantwortete %2 ohne Inhalt").arg(Url(path), kAction));
        // tonwacht loads the file as an XML document; a cut or garbled answer would only
        // replace a good older file with one it cannot read
        //: Where an XML error was found, put into the XML error message ("XML-Fehler in %1, …").
        platform::ReadXml(body, tr("der Antwort von %1").arg(Url(path)));

        platform::WriteFileAtomic(fOutputFile, body);
        return true;
    } catch (const TError &error) {
        return Fail(error.Message());
    } catch (const std::exception &error) {
        return Fail(QString::fromLocal8Bit(error.what()));
    }
}
