#include "TFormSettings.h"

#include <climits>

#include "TCallMonitor.h"
#include "TIniFile.h"
#include "TProgramFolder.h"
#include "TSettings.h"

namespace shell {

namespace {

TIniFile SettingsFile()
{
    return TIniFile(platform::ProgramFile(TSettings::kFileName));
}

} // namespace

TFormSettings ReadFormSettings()
{
    return ReadFormSettings(SettingsFile());
}

TFormSettings ReadFormSettings(const TIniFile &aSettings)
{
    TFormSettings result;
    result.ip = aSettings.ReadString(TSettings::kSection, TSettings::kIP, TSettings::kDefaultRouterHost);
    result.port = aSettings.ReadInteger(TSettings::kSection, TSettings::kPort, TCallMonitor::kDefaultPort);
    result.bleib_online = aSettings.ReadInteger(TSettings::kSection, TSettings::kBleibOnline, 0);
    const int warte = aSettings.ReadInteger(TSettings::kSection, TSettings::kWarte, 0);
    result.StartPauseMs = warte > 0 ? int(qMin<qint64>(qint64(warte) * 1000, INT_MAX)) : 1000;
    result.ip_extern = aSettings.ReadString(TSettings::kSection, TSettings::kIpExtern, TSettings::kDefaultIpExtern);
    result.benachrichtigung =
        aSettings.ReadInteger(TSettings::kSection, TSettings::kBenachrichtigung, TSettings::kDefaultBenachrichtigung)
        != 0;
    result.bewertung =
        aSettings.ReadInteger(TSettings::kSection, TSettings::kBewertung, TSettings::kDefaultBewertung) != 0;
    result.benutzer = aSettings.ReadString(TSettings::kSection, TSettings::kBenutzer, QString()).trimmed();
    return result;
}

TRatingSettings ReadRatingSettings()
{
    const TIniFile settings = SettingsFile();
    return {settings.ReadString(TSettings::kSection, TSettings::kTellowsHost, TSettings::kDefaultTellowsHost),
            settings.ReadString(TSettings::kSection, TSettings::kTellowsPartner, TSettings::kDefaultTellowsPartner),
            settings.ReadString(TSettings::kSection, TSettings::kTellowsApiKey, TSettings::kDefaultTellowsApiKey)};
}

TCallAction ReadCallAction()
{
    return ReadCallAction(SettingsFile());
}

TCallAction ReadCallAction(const TIniFile &aSettings)
{
    return {aSettings.ReadString(TSettings::kSection, TSettings::kAnrufen, QString()),
            aSettings.ReadString(TSettings::kSection, TSettings::kVorwahl, QString())};
}

int ReadWebPort()
{
    return ReadWebPort(SettingsFile());
}

int ReadWebPort(const TIniFile &aSettings)
{
    return aSettings.ReadInteger(TSettings::kSection, TSettings::kWebPort, TSettings::kDefaultWebPort);
}

int ReadSoapPort()
{
    return ReadSoapPort(SettingsFile());
}

int ReadSoapPort(const TIniFile &aSettings)
{
    return aSettings.ReadInteger(TSettings::kSection, TSettings::kSoapPort, TSettings::kDefaultSoapPort);
}

} // namespace shell
