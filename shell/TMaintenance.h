#pragma once

#include <functional>
#include <optional>

#include <QDateTime>
#include <QObject>
#include <QString>

class TTelephony;
class TTr64Client;
class TWindowContext;

/// The maintenance menu (the scripts menu): each entry runs its script from the program
/// folder's scripte/ when the user has one there, in the folder logs/. Without the script the
/// entry does the script's job itself over TR-064 and writes into logs/, with the router
/// password of the keyring: the call list (as the router's XML and as CSV), the
/// configuration export (its password asked for each time, never kept) and the event log (as
/// text). Files are named with date and time and never replace one that is there. Either way
/// an information box says where the result is, or an error box why there is none.
class TMaintenance : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TMaintenance)

public:
    TMaintenance(TWindowContext &aContext, TTelephony &aTelephony, QObject *aParent = nullptr);

    /// The three entries.
    void Anruflistenabrufen1Click();
    void Konfigurationspeichern1Click();
    void Logdatei1Click();

    /// The folder the entries write to, with a trailing "/".
    static QString LogsFolder();

private:
    /// The texts of one entry, marked for translation: where its result is (the information
    /// box), what it saved (the log pane, the files as %1) and why it saved nothing (the error
    /// box, the reason as %1).
    struct TTexts
    {
        const char *Done;
        const char *Saved;
        const char *Failed;
    };
    static const TTexts kCallListTexts;
    static const TTexts kConfigTexts;
    static const TTexts kLogTexts;

    /// Runs the script aScript when it is there and tells how it went; false when there is none.
    bool RunScript(const QString &aScript, const QString &aSuccess);
    /// Saves over TR-064 as a job: aSave writes its files into the folder it gets, named with
    /// the time it gets, and returns them for the log pane; the outcome is told with aTexts.
    using TSave = std::function<QString(TTr64Client &aClient, const QString &aFolder, const QDateTime &aNow)>;
    void Save(const TTexts &aTexts, TSave aSave);
    void AskExportPassword();
    /// Saves the configuration export encrypted with aPassword; none or an empty one saves nothing.
    void SaveConfig(const std::optional<QString> &aPassword);
    /// Tells the outcome of an entry done here: aWritten (the files, for the log pane) or why not.
    void Tell(const TTexts &aTexts, const QString &aWritten, const QString &aProblem);

    TWindowContext &fContext;
    TTelephony &fTelephony;
};
