#pragma once

#include <memory>

#include <QDialog>
#include <QList>
#include <QString>

struct TConnectResult;
namespace platform {
class TSecretStore;
struct TSecretResult;
} // namespace platform
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace shell {

/// The sentence shown after "Verbindung prüfen" for the attempt aResult to reach the call
/// monitor at aHost:aPort within aTimeoutMs: that it answers, or why not (refused: most
/// likely switched off, with the code that switches it on; unknown address; no answer in
/// time; the system's reason otherwise).
QString ConnectionCheckText(const QString &aHost, int aPort, const TConnectResult &aResult, int aTimeoutMs);

} // namespace shell

/// The settings a person sets up in fritz_config.cfg: the router's address and ports, its
/// user name, the area code, the rating switch, the incoming-call action and the desktop
/// notifications, the service that tells the external address; and the router password, which lives in the desktop's keyring under the
/// key of the router's address (platform::RouterSecretKey), never in the file.
/// Non-modal: the caller shows it with show(). Errors are shown in the dialog itself, never
/// in a box of their own; the dialog grows when a text under a field needs more lines.
/// Object names: edtIP, edtPort, edtWebPort, edtSoapPort, edtBenutzer, edtPassword,
/// lblPassword, chkRemovePassword, edtVorwahl, chkBewertung, lblBewertungHint, cmbSperrenAb,
/// lblSperrenHint, edtAnrufen, lblAnrufenHint, chkBenachrichtigung, edtIpExtern, lblIpExternHint, btnCheck, lblCheck,
/// lblError, btnSave, btnCancel.
///
/// The password field stays empty: its placeholder says whether a password is stored, which
/// the dialog asks the keyring for when it is made (the dialog stays usable meanwhile). A
/// password typed there replaces the stored one; "Gespeichertes Passwort entfernen" deletes
/// it; an empty field keeps it. When the router address changes, a stored password goes
/// along to the new address (the entry of the old one stays, for a folder that still uses
/// it); another address never gets one without the user saying so.
class TSettingsDialog : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TSettingsDialog)

public:
    /// Reads the settings of the file aPath (empty: fritz_config.cfg in the program folder)
    /// into the fields, defaults for what the file lacks, and asks aSecrets (not owned; null:
    /// the desktop's keyring) whether a password is stored. Nothing is written until
    /// "Speichern".
    explicit TSettingsDialog(QWidget *aParent = nullptr, const QString &aPath = QString(),
                             platform::TSecretStore *aSecrets = nullptr);
    /// A check still running is asked to stop; its result is dropped.
    ~TSettingsDialog() override;

    /// The file the dialog reads and writes.
    QString Path() const { return fPath; }
    /// How long "Verbindung prüfen" waits for the connection to open.
    void SetCheckTimeoutMs(int aTimeoutMs) { fCheckTimeoutMs = aTimeoutMs; }

    /// Closes the dialog; a check still running is asked to stop and its result dropped.
    void done(int aResult) override;

protected:
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override;

signals:
    /// "Speichern" wrote the file (or found every value there already). The dialog closes
    /// right after, or, when the password changed, once the keyring took the change; when the
    /// keyring refuses, it stays open with the reason and the typed password.
    void Saved();
    /// The keyring answered the question whether a password is stored (aStored), or could
    /// not be asked (aStored false, the reason in lblPassword).
    void PasswordStateKnown(bool aStored);

private slots:
    void CheckConnection();
    void Save();

private:
    // what the fields showed when the file was read, to write only what was changed
    struct TShown
    {
        QString fIP;
        int fPort = 0;
        int fWebPort = 0;
        int fSoapPort = 0;
        QString fVorwahl;
        bool fBewertung = true;
        int fSperrenAb = 0;
        QString fAnrufen;
        bool fBenachrichtigung = true;
        QString fBenutzer;
        QString fIpExtern;
    };
    struct TCheck;
    // one keyring change of "Speichern"
    struct TPasswordStep
    {
        enum
        {
            Write,
            Remove,
            Carry
        } fKind;
        QString fKey;
        QString fFrom;   ///< Carry: the key whose password goes to fKey
        QString fSecret; ///< Write: the new password
    };

    void Load();
    /// The port in aEdit, or 0 with aComplaint in aError when it is no port.
    static int PortOf(const QLineEdit *aEdit, const QString &aComplaint, QString &aError);
    /// True when aText is empty (the default service) or an http or https address.
    static bool IsServiceAddress(const QString &aText);
    void GrowToFit();
    void StopCheck();
    void ShowCheckResult(const QString &aHost, int aPort, const TConnectResult &aResult, int aTimeoutMs);
    void ReadPasswordState();
    void ShowPasswordState(const platform::TSecretResult &aResult);
    void ShowPasswordText(const QString &aText);
    void SetPasswordStored(bool aStored);
    QList<TPasswordStep> PasswordSteps(const QString &aNewHost) const;
    void RunPasswordSteps();
    void PasswordStepDone(const platform::TSecretResult &aResult, bool aAbsentIsFine);
    void PasswordStepsFailed(const QString &aMessage);

    QString fPath;
    TShown fShown;
    int fCheckTimeoutMs;
    std::shared_ptr<TCheck> fCheck;
    std::unique_ptr<platform::TSecretStore> fOwnSecrets;
    platform::TSecretStore *fSecrets = nullptr;
    // the address whose password the field stands for, and what the keyring said about it:
    // -2 no keyring, -1 not known (yet, or the keyring failed), 0 none, 1 stored
    QString fPasswordHost;
    int fPasswordStored = -1;
    // the keyring changes of "Speichern" not yet done; a result of an earlier round (the
    // dialog was closed meanwhile) carries another number and is dropped
    QList<TPasswordStep> fSteps;
    int fStepRound = 0;
    // what the keyring holds once the steps are done, as fPasswordStored
    int fStoredAfterSteps = -1;
    // what lblPassword says about the keyring when no change is under way
    QString fPasswordState;

    QLineEdit *fIP = nullptr;
    QLineEdit *fPort = nullptr;
    QLineEdit *fWebPort = nullptr;
    QLineEdit *fSoapPort = nullptr;
    QLineEdit *fBenutzer = nullptr;
    QLineEdit *fPassword = nullptr;
    QLabel *fPasswordText = nullptr;
    QCheckBox *fRemovePassword = nullptr;
    QLineEdit *fVorwahl = nullptr;
    QCheckBox *fBewertung = nullptr;
    QComboBox *fSperrenAb = nullptr;
    QLineEdit *fAnrufen = nullptr;
    QCheckBox *fBenachrichtigung = nullptr;
    QLineEdit *fIpExtern = nullptr;
    QWidget *fPage = nullptr;
    QScrollArea *fScroll = nullptr;
    QPushButton *fCheckButton = nullptr;
    QLabel *fCheckText = nullptr;
    QLabel *fErrorText = nullptr;
    QPushButton *fSaveButton = nullptr;
    QPushButton *fCancelButton = nullptr;
};
