#pragma once

#include <QString>

/// What the choice of the program folder depends on: the environment and the executable's folder.
struct TProgramFolderInputs
{
    QString fTonwachtHome;                  ///< $TONWACHT_HOME; empty when unset
    QString fXdgConfigHome;                 ///< $XDG_CONFIG_HOME; empty when unset
    QString fHome;                          ///< $HOME; empty when unset
    QString fExecutableFolder;              ///< the folder of the running executable
    bool fExecutableHasSettings = false;    ///< the executable's folder holds fritz_config.cfg
    bool fExecutableFolderWritable = false; ///< the user may create files there (access W_OK)
};

/// Where the program folder comes from.
enum class TProgramFolderSource
{
    TonwachtHome,
    ExecutableFolder,
    ConfigFolder
};

/// The chosen program folder, with a trailing "/".
struct TProgramFolderChoice
{
    QString fFolder;
    TProgramFolderSource fSource = TProgramFolderSource::ExecutableFolder;
};

namespace platform {

/// The rule for the program folder, without touching the file system: $TONWACHT_HOME when set;
/// else the executable's folder when it holds the settings file or is writable; else
/// $XDG_CONFIG_HOME/tonwacht (an absolute $XDG_CONFIG_HOME only, else $HOME/.config/tonwacht);
/// the executable's folder again when neither variable gives an absolute folder.
TProgramFolderChoice ChooseProgramFolder(const TProgramFolderInputs &aInputs);

/// The inputs of ChooseProgramFolder for this process: its environment and executable.
TProgramFolderInputs CurrentProgramFolderInputs();

/// Creates aFolder and any missing parents with mode 0700; a folder that exists keeps its
/// mode. Returns true when aFolder is a folder afterwards, else false with the system's
/// reason in aReason.
bool MakePrivateFolder(const QString &aFolder, QString &aReason);

/// The program folder, with a trailing "/", chosen by ChooseProgramFolder. The per-user
/// configuration folder is created (mode 0700) when it is chosen; when that fails, the
/// executable's folder is used and standard error says so, once per process.
QString ProgramFolder();

/// ProgramFolder() followed by aName.
QString ProgramFile(const QString &aName);

/// The installed rating pictures, with a trailing "/": <executable's folder>/../share/tonwacht/pic/.
QString InstalledPictureFolder();

/// The picture aName ("app_5.jpg") of aProgramFolder's "pic/" when that is a file, else the one
/// of aInstalledFolder when that is a file, else the first all the same (so that a missing
/// picture is named where the user would put it). Both folders end with "/".
QString ChoosePictureFile(const QString &aProgramFolder, const QString &aInstalledFolder, const QString &aName);

/// ChoosePictureFile for the program folder and the installed pictures.
QString PictureFile(const QString &aName);

} // namespace platform
