#pragma once

#include <memory>

#include <QDialog>
#include <QString>

struct TConnectResult;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace shell {

/// The sentence shown after "Verbindung prüfen" for the attempt aResult to reach the call
/// monitor at aHost:aPort within aTimeoutMs: that it answers, or why not (refused: most
/// likely switched off, with the code that switches it on; unknown address; no answer in
/// time; the system's reason otherwise).
QString ConnectionCheckText(const QString &aHost, int aPort, const TConnectResult &aResult, int aTimeoutMs);

} // namespace shell

/// The settings a person sets up in fritz_config.cfg: the router's address and ports, the
/// area code, the rating switch, the incoming-call action and the desktop notifications.
/// Non-modal: the caller shows it with show(). Errors are shown in the dialog itself, never
/// in a box of their own. Object names: edtIP, edtPort, edtWebPort, edtSoapPort, edtVorwahl,
/// chkBewertung, edtAnrufen, chkBenachrichtigung, btnCheck, lblCheck, lblError, btnSave,
/// btnCancel.
class TSettingsDialog : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TSettingsDialog)

public:
    /// Reads the settings of the file aPath (empty: fritz_config.cfg in the program folder)
    /// into the fields, defaults for what the file lacks. Nothing is written until "Speichern".
    explicit TSettingsDialog(QWidget *aParent = nullptr, const QString &aPath = QString());
    /// A check still running is asked to stop; its result is dropped.
    ~TSettingsDialog() override;

    /// The file the dialog reads and writes.
    QString Path() const { return fPath; }
    /// How long "Verbindung prüfen" waits for the connection to open.
    void SetCheckTimeoutMs(int aTimeoutMs) { fCheckTimeoutMs = aTimeoutMs; }

    /// Closes the dialog; a check still running is asked to stop and its result dropped.
    void done(int aResult) override;

signals:
    /// "Speichern" wrote the file (or found every value there already); the dialog closes
    /// right after.
    void Saved();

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
        QString fAnrufen;
        bool fBenachrichtigung = true;
    };
    struct TCheck;

    void Load();
    /// The port in aEdit, or 0 with the German complaint in aError when it is no port.
    static int PortOf(const QLineEdit *aEdit, const QString &aName, QString &aError);
    void StopCheck();
    void ShowCheckResult(const QString &aHost, int aPort, const TConnectResult &aResult, int aTimeoutMs);

    QString fPath;
    TShown fShown;
    int fCheckTimeoutMs;
    std::shared_ptr<TCheck> fCheck;

    QLineEdit *fIP = nullptr;
    QLineEdit *fPort = nullptr;
    QLineEdit *fWebPort = nullptr;
    QLineEdit *fSoapPort = nullptr;
    QLineEdit *fVorwahl = nullptr;
    QCheckBox *fBewertung = nullptr;
    QLineEdit *fAnrufen = nullptr;
    QCheckBox *fBenachrichtigung = nullptr;
    QPushButton *fCheckButton = nullptr;
    QLabel *fCheckText = nullptr;
    QLabel *fErrorText = nullptr;
    QPushButton *fSaveButton = nullptr;
    QPushButton *fCancelButton = nullptr;
};
