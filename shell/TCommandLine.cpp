/*
 * Reads tonwacht's command line and answers what the start needs from it: the action to take,
 * whether a display can be reached, and the usage, version and no-display texts. ReadCommandLine
 * pulls the three switches out wherever they stand and passes every other argument on in its
 * order. DisplayAvailable looks at the display variables first and only then at the chosen Qt
 * platform, where Qt's own "-platform" argument outranks QT_QPA_PLATFORM. The usage and no-display
 * texts go through the translator; the version line does not.
 */
#include "TCommandLine.h"

#include <QCoreApplication>

namespace shell {

namespace {

// Qt platforms that draw into memory, a frame buffer or a network client
const char *const kPlatformsWithoutDisplay[] = {"offscreen", "minimal", "vnc", "eglfs", "linuxfb"};

// The name is compared without regard to case, so "Offscreen" counts as well as "offscreen".
bool NeedsNoDisplay(const QString &aPlatform)
{
    for (const char *name : kPlatformsWithoutDisplay) {
        if (aPlatform.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

TCommandLine ReadCommandLine(const QStringList &aArguments)
{
    TCommandLine line;
    for (const QString &argument : aArguments) {
        if (argument == QLatin1String("--headless")) {
            line.Headless = true;
            continue;
        }
        if (argument == QLatin1String("--verbose")) {
            line.Verbose = true;
            continue;
        }
        if (argument == QLatin1String("--log-personal-data")) {
            line.PersonalData = true;
            continue;
        }
        // "--help", "--version" and unknown options are kept in Arguments too; only the three
        // switches are dropped from it.
        line.Arguments.append(argument);
        // Once the action is no longer Run, later "--" arguments are kept but not examined. So
        // "--version --bogus" shows the version, and "--bogus --help" is a usage error naming
        // "--bogus". Arguments without "--", such as "/tray", never change the action.
        if (line.Action != TCommandAction::Run || !argument.startsWith(QLatin1String("--")))
            continue;
        if (argument == QLatin1String("--help")) {
            line.Action = TCommandAction::Help;
        } else if (argument == QLatin1String("--version")) {
            line.Action = TCommandAction::Version;
        } else {
            line.Action = TCommandAction::UsageError;
            line.Unknown = argument;
        }
    }
    return line;
}

bool DisplayAvailable(const QProcessEnvironment &aEnvironment, const QStringList &aArguments)
{
    // A set display variable wins over any platform choice, even when "-platform" names one that
    // needs a display.
    if (!aEnvironment.value(QStringLiteral("DISPLAY")).isEmpty()
        || !aEnvironment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty())
        return true;
    QString platform = aEnvironment.value(QStringLiteral("QT_QPA_PLATFORM"));
    // Only the first "-platform" counts; one at the very end, with no name after it, leaves
    // QT_QPA_PLATFORM in force.
    const qsizetype option = aArguments.indexOf(QStringLiteral("-platform"));
    if (option >= 0 && option + 1 < aArguments.size())
        platform = aArguments.at(option + 1);
    // Qt tries the platforms of a ";" list in turn; each may carry ":"-separated options
    const QStringList platforms = platform.split(u';');
    // Example: "xcb;offscreen" or "vnc:size=800x600" counts, because the name of one entry before
    // its first ":" is on the list. An unset platform gives one empty entry and so false.
    for (const QString &entry : platforms) {
        if (NeedsNoDisplay(entry.section(u':', 0, 0).trimmed()))
            return true;
    }
    return false;
}

QString Usage()
{
    //: The usage of tonwacht. The options, SIGINT, SIGTERM, JSON, fritz_config.cfg and TONWACHT_HOME
    //: stay as they are; keep the description column at 15 characters and the lines within 80.
    return QCoreApplication::translate(
        "TCommandLine",
        "Aufruf: tonwacht [/tray] [--headless] [--verbose [--log-personal-data]]\n"
        "        tonwacht --help | --version\n"
        "\n"
        "Tonwacht zeigt die Anrufe, die der Anrufmonitor der FRITZ!Box meldet.\n"
        "\n"
        "  /tray        startet im Infobereich (nur als erstes Argument)\n"
        "  --headless   ohne Fenster: jede Fensteroperation als eine JSON-Zeile auf der\n"
        "               Standardausgabe; braucht keinen Bildschirm und endet mit\n"
        "               SIGINT oder SIGTERM\n"
        "  --verbose    schreibt das Entwicklerprotokoll auf die Standardfehlerausgabe;\n"
        "               Rufnummern und Namen darin gekürzt\n"
        "  --log-personal-data\n"
        "               Rufnummern und Namen im Protokoll vollständig\n"
        "  --help       zeigt diese Hilfe\n"
        "  --version    zeigt die Version\n"
        "\n"
        "Die Einstellungen stehen in fritz_config.cfg im Programmordner (TONWACHT_HOME,\n"
        "wenn gesetzt).\n"
        "\n"
        "Exit-Status: 0 beendet, 1 kein Bildschirm gefunden, 2 unbekannte Option.\n");
}

QString VersionLine()
{
    return QStringLiteral("Tonwacht ") + VersionNumber() + u'\n';
}

QString VersionNumber()
{
    // TONWACHT_VERSION must be defined as a string literal at build time, since QStringLiteral
    // accepts nothing else.
    return QStringLiteral(TONWACHT_VERSION);
}

QString NoDisplayMessage()
{
    return QCoreApplication::translate(
        "TCommandLine", "Kein Bildschirm gefunden: starten Sie Tonwacht mit --headless oder setzen Sie DISPLAY.");
}

} // namespace shell
