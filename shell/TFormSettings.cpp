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
    const TIniFile settings = SettingsFile();
    TFormSettings result;
    result.ip = settings.ReadString(TSettings::kSection, TSettings::kIP, TSettings::kDefaultRouterHost);
    result.port = settings.ReadInteger(TSettings::kSection, TSettings::kPort, TCallMonitor::kDefaultPort);
    result.bleib_online = settings.ReadInteger(TSettings::kSection, TSettings::kBleibOnline, 0);
    const int warte = settings.ReadInteger(TSettings::kSection, TSettings::kWarte, 0);
    result.StartPauseMs = warte > 0 ? int(qMin<qint64>(qint64(warte) * 1000, INT_MAX)) : 1000;
    result.ip_extern = settings.ReadString(TSettings::kSection, TSettings::kIpExtern, TSettings::kDefaultIpExtern);
    result.benachrichtigung = settings.ReadInteger(TSettings::kSection, TSettings::kBenachrichtigung,
                                                   TSettings::kDefaultBenachrichtigung)
                              != 0;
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
    const TIniFile settings = SettingsFile();
    return {settings.ReadString(TSettings::kSection, TSettings::kAnrufen, QString()),
            settings.ReadString(TSettings::kSection, TSettings::kVorwahl, QString())};
}

int ReadWebPort()
{
    return SettingsFile().ReadInteger(TSettings::kSection, TSettings::kWebPort, TSettings::kDefaultWebPort);
}

int ReadSoapPort()
{
    return SettingsFile().ReadInteger(TSettings::kSection, TSettings::kSoapPort, TSettings::kDefaultSoapPort);
}

} // namespace shell
