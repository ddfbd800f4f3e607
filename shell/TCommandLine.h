#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace shell {

/// What a call of tonwacht asks for.
enum class TCommandAction
{
    Run,        ///< the program itself, with or without a window
    Help,       ///< the usage on standard output, exit 0
    Version,    ///< the version line on standard output, exit 0
    UsageError, ///< an option the program does not know: the usage on standard error, exit 2
};

/// Exit statuses of tonwacht.
enum class TCommandExit
{
    Done = 0,      ///< help, version, or the program ended normally
    NoDisplay = 1, ///< the desktop program found no display
    Running = 1,   ///< another copy runs for the program folder and took nothing from this start
    NoLock = 1,    ///< the program folder can be locked in no way, so a second start would go unseen
    Usage = 2,     ///< an option the program does not know
};

/// tonwacht's command line, read.
struct TCommandLine
{
    TCommandAction Action = TCommandAction::Run;
    /// "--headless" stood somewhere on the line.
    bool Headless = false;
    /// "--verbose" stood somewhere on the line: the developer log goes to standard error.
    bool Verbose = false;
    /// "--log-personal-data" stood somewhere on the line: phone numbers and names go into the
    /// developer log in full.
    bool PersonalData = false;
    /// The arguments for the window logic: every argument but the three switches above, in
    /// their order.
    QStringList Arguments;
    /// With UsageError: the argument that was not understood.
    QString Unknown;
};

/// Reads tonwacht's arguments aArguments (without the program name). "--headless",
/// "--verbose" and "--log-personal-data" may stand anywhere. Of "--help", "--version" and an unknown argument beginning with "--", the first
/// decides the action; every other argument is left to the window logic unchanged.
TCommandLine ReadCommandLine(const QStringList &aArguments);

/// True when the desktop program can reach a display with the environment aEnvironment and
/// the arguments aArguments: DISPLAY or WAYLAND_DISPLAY is set and not empty, or the platform
/// Qt is told to use needs none (offscreen, minimal, vnc, eglfs, linuxfb). Qt's own
/// "-platform NAME" among aArguments outranks QT_QPA_PLATFORM, as it does in Qt.
bool DisplayAvailable(const QProcessEnvironment &aEnvironment, const QStringList &aArguments = {});

/// The usage of tonwacht (German source, translated; ends with a line break).
QString Usage();

/// "Tonwacht " and the version of the build, with a line break.
QString VersionLine();

/// The program's version number: the project version of the build ("1.5").
QString VersionNumber();

/// The line written to standard error when no display is found (translated, without line break).
QString NoDisplayMessage();

} // namespace shell
