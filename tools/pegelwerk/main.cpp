// Pegelwerk: asks the router for its traffic counters (GetAddonInfos of
// WANCommonInterfaceConfig) and writes the answer to "fritz_test.txt" in the current
// working directory, where tonwacht reads it.
//
//   Pegelwerk [anything]
//   Pegelwerk --help | --version
//
// The router host and SOAP port come from IP and soapport in section MAIN of
// fritz_config.cfg in the program folder. Exit status 0 when the file was written, 1
// otherwise, with the reason on standard error.

#include <cstdio>
#include <cstring>

#include <QCoreApplication>

#include "TPegelwerk.h"
#include "TTranslations.h"

namespace {

//: The usage of Pegelwerk. GetAddonInfos, WANCommonInterfaceConfig, fritz_test.txt, IP, soapport,
//: fritz_config.cfg and TONWACHT_HOME stay as they are; keep the lines within 80 characters.
const char kUsage[] =
    QT_TRANSLATE_NOOP("TPegelwerk",
                      "Aufruf: Pegelwerk [BEFEHLSTEXT ...]\n"
                      "        Pegelwerk --help | --version\n"
                      "\n"
                      "Pegelwerk fragt den Router nach seinen Datenzählern (GetAddonInfos des Dienstes\n"
                      "WANCommonInterfaceConfig) und schreibt die Antwort nach fritz_test.txt im\n"
                      "aktuellen Ordner, ganz oder gar nicht. Tonwacht startet es mit dem Befehlstext\n"
                      "des Verkehrsskripts; diese Parameter werden nicht ausgewertet. --help und\n"
                      "--version gelten nur als erstes Argument, so löst ein Befehlstext sie nie aus.\n"
                      "\n"
                      "Router und SOAP-Port kommen aus IP und soapport in fritz_config.cfg im\n"
                      "Programmordner (TONWACHT_HOME, wenn gesetzt), sonst fritz.box und 49000.\n"
                      "\n"
                      "Exit-Status: 0 Datei geschrieben, 1 nicht geschrieben (der Grund auf der\n"
                      "Standardfehlerausgabe).\n");

} // namespace

int main(int argc, char **argv)
{
    // tonwacht passes the traffic script's PowerShell command text, which may hold any word
    // after its first: only a first argument of exactly --help or --version is ours, read
    // before the application object takes its own options out
    const bool help = argc >= 2 && std::strcmp(argv[1], "--help") == 0;
    const bool version = argc >= 2 && std::strcmp(argv[1], "--version") == 0;
    // the program folder is found through the application object, and the usage is
    // translated through it
    QCoreApplication application(argc, argv);
    platform::InstallUserLanguage();
    if (help) {
        const QByteArray usage = QCoreApplication::translate("TPegelwerk", kUsage).toUtf8();
        std::fwrite(usage.constData(), 1, size_t(usage.size()), stdout);
        return 0;
    }
    if (version) {
        std::fputs("Pegelwerk " TONWACHT_VERSION "\n", stdout);
        return 0;
    }
    TPegelwerk pegelwerk;
    pegelwerk.ReadSettings(TPegelwerk::SettingsFile());
    if (pegelwerk.Run())
        return 0;
    std::fprintf(stderr, "Pegelwerk: %s\n", pegelwerk.Reason().toLocal8Bit().constData());
    return 1;
}
