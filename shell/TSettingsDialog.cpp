/*
 * Edits the program's settings file and the router password in the system keyring. Load reads the
 * file into fShown and the fields, and sets fPasswordHost, which ReadPasswordState then asks the
 * keyring about. Save checks the fields, writes only the keys whose values differ from fShown,
 * then works through a queue of keyring steps (write, remove, or carry to a new address), one
 * asynchronous call at a time, and accepts the dialog when the queue is empty. Every keyring
 * answer carries the round it was asked in and is dropped once fStepRound has moved on. The
 * connection check runs a TCP connect on the thread pool and reports back through a shared TCheck
 * that StopCheck can cut off. An event filter on the scrolled page lets the dialog grow when
 * wrapped texts need more lines.
 */
#include "TSettingsDialog.h"

#include <atomic>
#include <cerrno>
#include <exception>

#include <unistd.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QThreadPool>
#include <QUrl>
#include <QVBoxLayout>

#include "TCodePage.h"
#include "TConnect.h"
#include "TError.h"
#include "TFormSettings.h"
#include "TIniFile.h"
#include "TIniWriter.h"
#include "TLimits.h"
#include "TProgramFolder.h"
#include "TSecretStore.h"
#include "TSettings.h"

namespace {

// the reader keeps no more of a value
constexpr int kMaxValueLength = 2047;

// QT_TRANSLATE_NOOP only marks the text; it is translated where tr is given the pointer.
const char *const kSwitchOnHint =
    QT_TRANSLATE_NOOP("TSettingsDialog",
                      "Den Anrufmonitor der FRITZ!Box schalten Sie einmal ein, indem Sie an einem Telefon, das an der "
                      "FRITZ!Box angeschlossen ist, #96*5* wählen.");

// For example, "fritz.box" and 1012 give "fritz.box:1012".
QString Endpoint(const QString &aHost, int aPort)
{
    return aHost + u':' + QString::number(aPort);
}

// the sentence for no answer from aEndpoint within aMilliseconds
QString NoAnswerText(const QString &aEndpoint, int aMilliseconds)
{
    // Whole seconds get a seconds sentence and anything else milliseconds. 2500 gives "2500
    // Millisekunden", 1000 the singular sentence, and 3000 gives "3 Sekunden".
    if (aMilliseconds % 1000 != 0)
        return QCoreApplication::translate("TSettingsDialog",
                                           "Von %1 kam innerhalb von %2 Millisekunden keine Antwort. "
                                           "Stimmen Router-Adresse und Anrufmonitor-Port?")
            .arg(aEndpoint, QString::number(aMilliseconds));
    if (aMilliseconds == 1000)
        return QCoreApplication::translate("TSettingsDialog",
                                           "Von %1 kam innerhalb von einer Sekunde keine Antwort. "
                                           "Stimmen Router-Adresse und Anrufmonitor-Port?")
            .arg(aEndpoint);
    return QCoreApplication::translate("TSettingsDialog",
                                       "Von %1 kam innerhalb von %2 Sekunden keine Antwort. "
                                       "Stimmen Router-Adresse und Anrufmonitor-Port?")
        .arg(aEndpoint, QString::number(aMilliseconds / 1000));
}

QLineEdit *NewEdit(const QString &aName, QWidget *aParent)
{
    auto *edit = new QLineEdit(aParent);
    edit->setObjectName(aName);
    // Edits stop at kMaxValueLength characters, the longest value the settings reader keeps.
    edit->setMaxLength(kMaxValueLength);
    return edit;
}

//: the placeholder of the password field when the keyring holds one
const char *const kPasswordStored = QT_TRANSLATE_NOOP("TSettingsDialog", "gespeichert");

QLabel *NewText(const QString &aName, QWidget *aParent)
{
    // the texts hold what the user typed and what the system said: never markup
    auto *label = new QLabel(aParent);
    label->setObjectName(aName);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // under its field, also where its row is higher than its lines
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Selectable by mouse only, so the texts can be copied but take no keyboard focus and stay out
    // of the tab chain.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Rows of a label and its field, on a grid: a text that wraps gets the height it needs there
// (a form layout gives such rows more than they need). The label leads to its field.
class TFormGrid
{
public:
    explicit TFormGrid(QGridLayout *aGrid)
        : fGrid(aGrid)
    {
        // Column 1 holds the fields and takes all spare width; the labels in column 0 keep their
        // natural width.
        fGrid->setColumnStretch(1, 1);
    }

    void addRow(const QString &aLabel, QWidget *aField)
    {
        // An empty label leaves column 0 free, so a button, hint or check box sits under the
        // fields it belongs to.
        if (!aLabel.isEmpty()) {
            auto *label = new QLabel(aLabel);
            label->setBuddy(aField);
            fGrid->addWidget(label, fRow, 0);
        }
        fGrid->addWidget(aField, fRow, 1);
        // fRow is the next free row; each call fills exactly one.
        ++fRow;
    }

private:
    QGridLayout *fGrid;
    int fRow = 0;
};

} // namespace

namespace shell {

QString ConnectionCheckText(const QString &aHost, int aPort, const TConnectResult &aResult, int aTimeoutMs)
{
    const QString endpoint = Endpoint(aHost, aPort);
    // Each error kind gives its own sentence; None names the endpoint that answered.
    switch (aResult.Error) {
    case TConnectError::None:
        return QCoreApplication::translate("TSettingsDialog", "Der Anrufmonitor antwortet auf %1.").arg(endpoint);
    case TConnectError::Address:
        return QCoreApplication::translate("TSettingsDialog",
                                           "Die Router-Adresse „%1“ ist nicht bekannt. Prüfen Sie die Schreibweise, "
                                           "zum Beispiel fritz.box oder 192.168.178.1.")
            .arg(aHost);
    case TConnectError::Timeout:
        return NoAnswerText(endpoint, aTimeoutMs);
    case TConnectError::Connect:
        // Only a refusal (ECONNREFUSED) gets the hint about switching the call monitor on; any
        // other connect failure shows the system's reason.
        if (aResult.SystemError == ECONNREFUSED)
            return QCoreApplication::translate("TSettingsDialog",
                                               "Auf %1 nimmt niemand die Verbindung an. Meist ist der Anrufmonitor der "
                                               "FRITZ!Box ausgeschaltet: Wählen Sie an einem Telefon, das an der "
                                               "FRITZ!Box angeschlossen ist, #96*5*, um ihn einzuschalten.")
                .arg(endpoint);
        //: the system's reason why the connection failed
        return QCoreApplication::translate("TSettingsDialog", "%1. Stimmt die Router-Adresse?").arg(aResult.Reason);
    case TConnectError::Socket:
        // Socket errors, including exceptions caught during the check, fall through to the bare
        // reason with a full stop.
        break;
    }
    return aResult.Reason + u'.';
}

} // namespace shell

// One run of "Verbindung prüfen". The worker thread only reads fCancel; fDialog is set and
// read on the dialog's thread alone and cleared when the dialog stops caring, so a result
// that comes back late finds no dialog and is dropped.
struct TSettingsDialog::TCheck
{
    // StopCheck sets it, and ConnectTcp reads it through the pointer handed to it.
    std::atomic<bool> fCancel {false};
    TSettingsDialog *fDialog = nullptr;
};

// An empty path means the settings file in the program folder. A keychain store is made and owned
// only when none is given. Because fSecrets is initialised from fOwnSecrets, fOwnSecrets has to be
// declared before fSecrets.
TSettingsDialog::TSettingsDialog(QWidget *aParent, const QString &aPath, platform::TSecretStore *aSecrets)
    : QDialog(aParent)
    , fPath(aPath.isEmpty() ? platform::ProgramFile(TSettings::kFileName) : aPath)
    , fCheckTimeoutMs(platform::kConnectTimeoutMs)
    , fOwnSecrets(aSecrets ? nullptr : std::make_unique<platform::TKeychainStore>())
    , fSecrets(aSecrets ? aSecrets : fOwnSecrets.get())
{
    setObjectName(QStringLiteral("SettingsDialog"));
    setWindowTitle(tr("Tonwacht – Einstellungen"));
    setModal(false);

    auto *help = NewText(QStringLiteral("lblHelp"), this);
    help->setText(tr(kSwitchOnHint));

    fIP = NewEdit(QStringLiteral("edtIP"), this);
    fPort = NewEdit(QStringLiteral("edtPort"), this);
    fCheckButton = new QPushButton(tr("Verbindung prüfen"), this);
    fCheckButton->setObjectName(QStringLiteral("btnCheck"));
    // Not auto-default, so Enter in a field saves rather than running the check.
    fCheckButton->setAutoDefault(false);
    fCheckText = NewText(QStringLiteral("lblCheck"), this);
    fWebPort = NewEdit(QStringLiteral("edtWebPort"), this);
    fSoapPort = NewEdit(QStringLiteral("edtSoapPort"), this);
    fBenutzer = NewEdit(QStringLiteral("edtBenutzer"), this);
    fBenutzer->setPlaceholderText(tr("nur wenn der Router Benutzernamen verlangt"));
    fPassword = NewEdit(QStringLiteral("edtPassword"), this);
    fPassword->setEchoMode(QLineEdit::Password);
    fPasswordText = NewText(QStringLiteral("lblPassword"), this);
    fRemovePassword = new QCheckBox(tr("Gespeichertes Passwort ent&fernen"), this);
    fRemovePassword->setObjectName(QStringLiteral("chkRemovePassword"));
    // The box stays disabled until the keyring reports a stored password.
    fRemovePassword->setEnabled(false);
    fVorwahl = NewEdit(QStringLiteral("edtVorwahl"), this);
    fBewertung = new QCheckBox(tr("Anrufer beim &Bewertungsdienst nachschlagen"), this);
    fBewertung->setObjectName(QStringLiteral("chkBewertung"));
    auto *bewertungHint = NewText(QStringLiteral("lblBewertungHint"), this);
    bewertungHint->setText(tr("Dabei wird die Rufnummer des Anrufers an den Bewertungsdienst tellows gesendet."));
    fSperrenAb = new QComboBox(this);
    fSperrenAb->setObjectName(QStringLiteral("cmbSperrenAb"));
    //: the choice of automatic blocking: never
    fSperrenAb->addItem(tr("nie"), 0);
    // Item data is the score: 0 for never, or a threshold from 1 to kMaxSperrenAb. Save stores
    // currentData.
    for (int score = 1; score <= TSettings::kMaxSperrenAb; ++score)
        fSperrenAb->addItem(QString::number(score), score);
    auto *sperrenHint = NewText(QStringLiteral("lblSperrenHint"), this);
    sperrenHint->setText(
        tr("Nach einem Anruf mit dieser Bewertung oder einer schlechteren kommt die Nummer auf die "
           "Sperrliste der FRITZ!Box (die Nummern der Telefonbücher nie). Braucht das Router-Passwort."));
    // The threshold only matters while the lookup is on, so its box follows the check box.
    connect(fBewertung, &QCheckBox::toggled, fSperrenAb, &QWidget::setEnabled);
    fAnrufen = NewEdit(QStringLiteral("edtAnrufen"), this);
    auto *anrufenHint = NewText(QStringLiteral("lblAnrufenHint"), this);
    //: %s stays as it is: the action's template holds it in the place of the number
    anrufenHint->setText(tr("Eine Adresse, ein Dokument oder ein Programm; %s steht für die Rufnummer des "
                            "Anrufers. Leer: keine Aktion."));
    fBenachrichtigung = new QCheckBox(tr("&Desktop-Benachrichtigungen"), this);
    fBenachrichtigung->setObjectName(QStringLiteral("chkBenachrichtigung"));
    fIpExtern = NewEdit(QStringLiteral("edtIpExtern"), this);
    // the address is the program's own default, not a text to translate
    fIpExtern->setPlaceholderText(TSettings::kDefaultIpExtern);
    auto *ipExternHint = NewText(QStringLiteral("lblIpExternHint"), this);
    ipExternHint->setText(tr("Eine Webseite, die die öffentliche IP-Adresse Ihres Internetanschlusses anzeigt; "
                             "Tonwacht ruft sie beim Start ab. Leer: der voreingestellte Dienst."));
    fWebPort->setToolTip(tr("Der Port der Weboberfläche der FRITZ!Box, meist 80. Über ihn liest Tonwacht die "
                            "Laufzeit, die Neustarts und die Gerätedaten der FRITZ!Box."));
    fSoapPort->setToolTip(tr("Der Port der TR-064-Schnittstelle der FRITZ!Box, meist 49000. Über ihn liest "
                             "Tonwacht die Anrufliste und die Telefonbücher und wählt beim Zurückrufen."));
    fErrorText = NewText(QStringLiteral("lblError"), this);
    fErrorText->setStyleSheet(QStringLiteral("color: #b00020;"));
    // Hidden until Save has something to complain about.
    fErrorText->hide();
    fSaveButton = new QPushButton(tr("Speichern"), this);
    fSaveButton->setObjectName(QStringLiteral("btnSave"));
    // As the default button, it makes Enter anywhere in the dialog save.
    fSaveButton->setDefault(true);
    fCancelButton = new QPushButton(tr("Abbrechen"), this);
    fCancelButton->setObjectName(QStringLiteral("btnCancel"));
    fCancelButton->setAutoDefault(false);

    auto *grid = new QGridLayout;
    TFormGrid rows(grid);
    TFormGrid *form = &rows;
    // addRow makes each label the buddy of its field, so Alt with the marked letter goes there
    form->addRow(tr("&Router-Adresse:"), fIP);
    form->addRow(tr("Anrufmonitor-P&ort:"), fPort);
    form->addRow(QString(), fCheckButton);
    form->addRow(QString(), fCheckText);
    form->addRow(tr("&Web-Port:"), fWebPort);
    form->addRow(tr("&SOAP-Port:"), fSoapPort);
    form->addRow(tr("Ben&utzer:"), fBenutzer);
    form->addRow(tr("Router-&Passwort:"), fPassword);
    form->addRow(QString(), fPasswordText);
    form->addRow(QString(), fRemovePassword);
    form->addRow(tr("&Vorwahl:"), fVorwahl);
    form->addRow(QString(), fBewertung);
    form->addRow(QString(), bewertungHint);
    form->addRow(tr("Automatisch sperren ab Bewertu&ng:"), fSperrenAb);
    form->addRow(QString(), sperrenHint);
    form->addRow(tr("&Aktion bei eingehenden Anrufen:"), fAnrufen);
    form->addRow(QString(), anrufenHint);
    form->addRow(QString(), fBenachrichtigung);
    form->addRow(tr("Dienst für die &externe IP:"), fIpExtern);
    form->addRow(QString(), ipExternHint);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(fSaveButton);
    buttons->addWidget(fCancelButton);

    // the fields scroll where the screen is too small for all of them; the buttons stay
    fPage = new QWidget;
    fPage->setObjectName(QStringLiteral("SettingsPage"));
    auto *page = new QVBoxLayout(fPage);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(help);
    page->addLayout(grid);
    page->addWidget(fErrorText);
    page->addStretch();
    fScroll = new QScrollArea(this);
    fScroll->setObjectName(QStringLiteral("SettingsScroller"));
    fScroll->setFrameShape(QFrame::NoFrame);
    // The scroll area takes no focus, so Tab goes straight through the fields.
    fScroll->setFocusPolicy(Qt::NoFocus);
    fScroll->setWidgetResizable(true);
    // No horizontal scrolling: the page is always as wide as the area, and its texts wrap.
    fScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fScroll->setWidget(fPage);
    // a text that changed may need more lines: the dialog grows instead of cutting it
    fPage->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fScroll);
    layout->addLayout(buttons);

    // The chain follows the rows; the text labels, which take no focus, stay out of it.
    QWidget::setTabOrder(fIP, fPort);
    QWidget::setTabOrder(fPort, fCheckButton);
    QWidget::setTabOrder(fCheckButton, fWebPort);
    QWidget::setTabOrder(fWebPort, fSoapPort);
    QWidget::setTabOrder(fSoapPort, fBenutzer);
    QWidget::setTabOrder(fBenutzer, fPassword);
    QWidget::setTabOrder(fPassword, fRemovePassword);
    QWidget::setTabOrder(fRemovePassword, fVorwahl);
    QWidget::setTabOrder(fVorwahl, fBewertung);
    QWidget::setTabOrder(fBewertung, fSperrenAb);
    QWidget::setTabOrder(fSperrenAb, fAnrufen);
    QWidget::setTabOrder(fAnrufen, fBenachrichtigung);
    QWidget::setTabOrder(fBenachrichtigung, fIpExtern);
    QWidget::setTabOrder(fIpExtern, fSaveButton);
    QWidget::setTabOrder(fSaveButton, fCancelButton);

    connect(fCheckButton, &QPushButton::clicked, this, &TSettingsDialog::CheckConnection);
    connect(fSaveButton, &QPushButton::clicked, this, &TSettingsDialog::Save);
    connect(fCancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(fRemovePassword, &QCheckBox::toggled, this, [this](bool aRemove) {
        // a password to remove is no password to type
        if (aRemove)
            fPassword->clear();
        // Unchecking enables the field again, but a password that was cleared does not come back.
        fPassword->setEnabled(!aRemove);
    });

    // Load runs first because it sets fPasswordHost, which ReadPasswordState asks the keyring
    // about.
    Load();
    fIP->setFocus();
    ReadPasswordState();
    // The width is the page's natural width plus room for a vertical scroll bar and the margins,
    // so a bar that appears later does not squeeze the fields. Height 0 is only a start that
    // GrowToFit replaces.
    resize(fPage->sizeHint().width() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, fScroll)
               + layout->contentsMargins().left() + layout->contentsMargins().right(),
           0);
    GrowToFit();
}

TSettingsDialog::~TSettingsDialog()
{
    // A running check is stopped, so its late result finds no dialog to write to.
    StopCheck();
}

void TSettingsDialog::done(int aResult)
{
    StopCheck();
    // a keyring change already asked for may still happen; its answer no longer shows here
    ++fStepRound;
    // Pending steps are dropped, the label returns from "wird geändert" to the last known state,
    // and Save is enabled for the next opening.
    fSteps.clear();
    fPasswordText->setText(fPasswordState);
    fSaveButton->setEnabled(true);
    QDialog::done(aResult);
}

void TSettingsDialog::Load()
{
    const TIniFile settings(fPath);
    const shell::TFormSettings form = shell::ReadFormSettings(settings);
    const shell::TCallAction action = shell::ReadCallAction(settings);
    fShown.fIP = form.ip;
    fShown.fPort = form.port;
    fShown.fWebPort = shell::ReadWebPort(settings);
    fShown.fSoapPort = shell::ReadSoapPort(settings);
    fShown.fVorwahl = action.Vorwahl;
    fShown.fBewertung = form.bewertung;
    fShown.fSperrenAb = form.sperren_ab;
    fShown.fAnrufen = action.Anrufen;
    fShown.fBenachrichtigung = form.benachrichtigung;
    fShown.fBenutzer = settings.ReadString(TSettings::kSection, TSettings::kBenutzer, QString());
    // a missing key shows the default service; an empty one stays empty (the default at the start)
    fShown.fIpExtern = form.ip_extern;

    fIP->setText(fShown.fIP);
    fPort->setText(QString::number(fShown.fPort));
    fWebPort->setText(QString::number(fShown.fWebPort));
    fSoapPort->setText(QString::number(fShown.fSoapPort));
    fVorwahl->setText(fShown.fVorwahl);
    fBewertung->setChecked(fShown.fBewertung);
    // A stored score that has no item gives index -1, and the box then shows no choice.
    fSperrenAb->setCurrentIndex(fSperrenAb->findData(fShown.fSperrenAb));
    fSperrenAb->setEnabled(fShown.fBewertung);
    fAnrufen->setText(fShown.fAnrufen);
    fBenachrichtigung->setChecked(fShown.fBenachrichtigung);
    fBenutzer->setText(fShown.fBenutzer);
    fIpExtern->setText(fShown.fIpExtern);
    // The keyring is asked about the address as stored, not as edited; Save moves the password
    // when the address changes.
    fPasswordHost = fShown.fIP;
}

void TSettingsDialog::ReadPasswordState()
{
    // The placeholder is cleared while the answer is pending, so an old "gespeichert" does not
    // linger.
    fPassword->setPlaceholderText(QString());
    ShowPasswordText(tr("Im Schlüsselbund wird nachgesehen …"));
    // The host is copied into the callback and compared with fPasswordHost when the answer comes.
    const QString host = fPasswordHost;
    fSecrets->Read(platform::RouterSecretKey(host), this, [this, host](const platform::TSecretResult &aResult) {
        // the answer is about an address the field no longer stands for
        if (host == fPasswordHost)
            ShowPasswordState(aResult);
    });
}

void TSettingsDialog::ShowPasswordState(const platform::TSecretResult &aResult)
{
    // only whether there is one: the password itself stays in the keyring
    switch (aResult.Error) {
    case platform::TSecretError::None:
        SetPasswordStored(true);
        break;
    case platform::TSecretError::NotFound:
        SetPasswordStored(false);
        break;
    case platform::TSecretError::NoKeyring:
    case platform::TSecretError::AccessDenied:
    case platform::TSecretError::Failed:
        // fPasswordStored is 1 for stored, 0 for none, -1 when the keyring failed and -2 when
        // there is no keyring; PasswordSteps decides by these values.
        fPasswordStored = aResult.Error == platform::TSecretError::NoKeyring ? -2 : -1;
        fPassword->setPlaceholderText(QString());
        fRemovePassword->setEnabled(false);
        ShowPasswordText(aResult.Message);
        break;
    }
    // Emitted for every answer, and true only when a password is known to be stored.
    emit PasswordStateKnown(fPasswordStored == 1);
}

void TSettingsDialog::ShowPasswordText(const QString &aText)
{
    // The text is remembered even when not shown, so the label can return to it after the keyring
    // steps.
    fPasswordState = aText;
    // while "Speichern" changes the keyring, the label says so; the state shows afterwards
    if (fSteps.isEmpty())
        fPasswordText->setText(aText);
}

void TSettingsDialog::SetPasswordStored(bool aStored)
{
    fPasswordStored = aStored ? 1 : 0;
    fPassword->setPlaceholderText(aStored ? tr(kPasswordStored) : QString());
    ShowPasswordText(aStored ? tr("Das Passwort liegt im Schlüsselbund. Leer lassen, um es zu behalten.")
                             : tr("Noch kein Passwort im Schlüsselbund."));
    fRemovePassword->setEnabled(aStored);
    // With nothing to remove, an earlier tick is cleared, which re-enables the password field
    // through the toggled handler.
    if (!aStored)
        fRemovePassword->setChecked(false);
}

int TSettingsDialog::PortOf(const QLineEdit *aEdit, const QString &aComplaint, QString &aError)
{
    const QString text = aEdit->text().trimmed();
    // Only ASCII digits count, and an empty text is no number.
    bool digits = !text.isEmpty();
    for (const QChar ch : text)
        digits = digits && ch >= u'0' && ch <= u'9';
    // At most five digits reach toInt. "08080" gives 8080, "123456" gives 0, and "99999" passes
    // here but then fails the range check.
    const int port = digits && text.size() <= 5 ? text.toInt() : 0;
    if (port >= 1 && port <= 65535)
        return port;
    // aError is written only on failure, so a message already there is replaced only by a port
    // complaint.
    aError = aComplaint;
    return 0;
}

bool TSettingsDialog::IsServiceAddress(const QString &aText)
{
    // Empty stands for the built-in service and is accepted.
    if (aText.isEmpty())
        return true;
    const QUrl url(aText, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QStringLiteral("http") || scheme == QStringLiteral("https"))
        && !url.host().isEmpty();
}

bool TSettingsDialog::eventFilter(QObject *aWatched, QEvent *aEvent)
{
    // the page's layout is brought up to date first, then the dialog measures it
    if (aWatched == fPage && aEvent->type() == QEvent::LayoutRequest) {
        // The layout is activated so the page's size hints are current before GrowToFit measures
        // them.
        fPage->layout()->activate();
        GrowToFit();
    }
    // The event is passed on, never swallowed.
    return QDialog::eventFilter(aWatched, aEvent);
}

void TSettingsDialog::GrowToFit()
{
    // the scroll area's own size: its view follows it only once the dialog is shown
    layout()->activate();
    // This is the width available to the page: the area less a visible scroll bar.
    const int bar = fScroll->verticalScrollBar()->isVisible() ? fScroll->verticalScrollBar()->width() : 0;
    const int pageWidth = fScroll->width() - bar;
    // With height-for-width, the page reports what its wrapped texts need at exactly that width.
    const int pageHeight = fPage->hasHeightForWidth() ? fPage->heightForWidth(pageWidth) : fPage->sizeHint().height();
    // The dialog's height minus the area's is the room taken by buttons and margins. With a dialog
    // of 400, an area of 300 and a page needing 500, wanted is 600. If the screen offers 560 less
    // a 30-pixel title bar, it becomes 530 and the page scrolls. Before the dialog is shown, the
    // size may also shrink.
    int wanted = height() - fScroll->height() + pageHeight;
    // within the screen, less a title bar: beyond that the page scrolls
    if (const QScreen *screen = this->screen())
        wanted = qMin(wanted, screen->availableGeometry().height() - style()->pixelMetric(QStyle::PM_TitleBarHeight));
    // shown, it only grows: a dialog that shrinks under the pointer is hard to use
    if (wanted > height() || !isVisible())
        resize(width(), wanted);
}

void TSettingsDialog::CheckConnection()
{
    const QString host = fIP->text().trimmed();
    QString error;
    const int port = PortOf(fPort, tr("Der Anrufmonitor-Port muss eine Zahl von 1 bis 65535 sein."), error);
    // A missing address overrides a port complaint, so only one message shows.
    if (host.isEmpty())
        error = tr("Bitte geben Sie die Router-Adresse ein.");
    if (!error.isEmpty()) {
        fCheckText->setText(error);
        return;
    }

    // Any earlier run is cut off first; otherwise its result would overwrite this one's.
    StopCheck();
    // Shared between the dialog and the worker; either may be the last to hold it.
    auto check = std::make_shared<TCheck>();
    check->fDialog = this;
    fCheck = check;
    fCheckButton->setEnabled(false);
    fCheckText->setText(tr("Die Verbindung zu %1 wird geprüft …").arg(Endpoint(host, port)));

    // the name lookup and the connect may take seconds: they run on a thread of the pool, and
    // the result comes back as a queued call on the application's thread
    const int timeoutMs = fCheckTimeoutMs;
    // The lambda copies host, port and timeout and never touches the dialog itself.
    QThreadPool::globalInstance()->start([check, host, port, timeoutMs] {
        TConnectResult result;
        try {
            // check->fCancel lets StopCheck end the wait.
            result = platform::ConnectTcp(platform::StringToAnsi(host), port, timeoutMs, {}, &check->fCancel);
        } catch (const std::exception &aError) {
            result.Error = TConnectError::Socket;
            result.Reason = QString::fromLocal8Bit(aError.what());
        }
        // Only whether a connection could be made matters, so a socket that opened is closed at
        // once; -1 then keeps the copied result free of a descriptor.
        if (result.Socket >= 0)
            ::close(result.Socket);
        result.Socket = -1;
        // gone once the application ends; the result then has no one to go to
        if (QCoreApplication *application = QCoreApplication::instance()) {
            // Queued onto the application object, so the call runs on the application's thread,
            // where fDialog may be read.
            QMetaObject::invokeMethod(
                application,
                [check, host, port, result, timeoutMs] {
                    // fDialog is null after StopCheck, and the result is then dropped.
                    if (check->fDialog)
                        check->fDialog->ShowCheckResult(host, port, result, timeoutMs);
                },
                Qt::QueuedConnection);
        }
    });
}

void TSettingsDialog::StopCheck()
{
    if (!fCheck)
        return;
    // The flag is set before the dialog pointer is cleared and this share released; the worker
    // keeps its own share until it ends.
    fCheck->fCancel = true;
    fCheck->fDialog = nullptr;
    fCheck.reset();
    fCheckButton->setEnabled(true);
    // "wird geprüft" would no longer be true
    fCheckText->clear();
}

void TSettingsDialog::ShowCheckResult(const QString &aHost, int aPort, const TConnectResult &aResult, int aTimeoutMs)
{
    // The run is over; the worker's copy ends with the queued call.
    fCheck.reset();
    fCheckButton->setEnabled(true);
    fCheckText->setText(shell::ConnectionCheckText(aHost, aPort, aResult, aTimeoutMs));
}

void TSettingsDialog::Save()
{
    // The message is cleared on each try, so an old one does not stand beside a new one.
    fErrorText->clear();
    fErrorText->hide();
    // the first field in the dialog's order that is wrong gets the message and the focus
    QString error;
    QLineEdit *wrong = nullptr;
    // complain keeps only its first call. The fields are checked top to bottom, so the topmost
    // wrong field wins.
    const auto complain = [&error, &wrong](QLineEdit *aEdit, const QString &aMessage) {
        if (!wrong) {
            wrong = aEdit;
            error = aMessage;
        }
    };
    const QString ip = fIP->text().trimmed();
    if (ip.isEmpty())
        complain(fIP, tr("Bitte geben Sie die Router-Adresse ein."));
    QString complaint;
    // complaint is reused, so each PortOf result is checked right after its call, before the next
    // call can overwrite it.
    const int port = PortOf(fPort, tr("Der Anrufmonitor-Port muss eine Zahl von 1 bis 65535 sein."), complaint);
    if (port == 0)
        complain(fPort, complaint);
    const int webPort = PortOf(fWebPort, tr("Der Web-Port muss eine Zahl von 1 bis 65535 sein."), complaint);
    if (webPort == 0)
        complain(fWebPort, complaint);
    const int soapPort = PortOf(fSoapPort, tr("Der SOAP-Port muss eine Zahl von 1 bis 65535 sein."), complaint);
    if (soapPort == 0)
        complain(fSoapPort, complaint);
    const QString ipExtern = fIpExtern->text().trimmed();
    // a value written by hand that was left alone stays as it is
    if (ipExtern != fShown.fIpExtern && !IsServiceAddress(ipExtern))
        complain(fIpExtern,
                 tr("Der Dienst für die externe IP muss eine Webadresse sein, die mit http:// oder https:// beginnt."));
    if (wrong) {
        fErrorText->setText(error);
        fErrorText->show();
        // Focus and selection go to the wrong field, so typing replaces the value at once.
        wrong->setFocus();
        wrong->selectAll();
        return;
    }

    TShown entered;
    entered.fIP = ip;
    entered.fPort = port;
    entered.fWebPort = webPort;
    entered.fSoapPort = soapPort;
    entered.fVorwahl = fVorwahl->text().trimmed();
    entered.fBewertung = fBewertung->isChecked();
    entered.fSperrenAb = fSperrenAb->currentData().toInt();
    entered.fAnrufen = fAnrufen->text().trimmed();
    entered.fBenachrichtigung = fBenachrichtigung->isChecked();
    entered.fBenutzer = fBenutzer->text().trimmed();
    entered.fIpExtern = ipExtern;

    // only what was changed: a value written by hand ("0x3F4", a missing key) stays as it is
    platform::TIniValues values;
    // For example, a port shown as 1012 and typed as 1012 writes nothing; typed as 1013, it
    // appends its key with "1013".
    const auto text = [&values](const QString &aKey, const QString &aShown, const QString &aEntered) {
        if (aEntered != aShown)
            values.append({aKey, aEntered});
    };
    const auto number = [&values](const QString &aKey, int aShown, int aEntered) {
        if (aEntered != aShown)
            values.append({aKey, QString::number(aEntered)});
    };
    text(TSettings::kIP, fShown.fIP, entered.fIP);
    number(TSettings::kPort, fShown.fPort, entered.fPort);
    number(TSettings::kWebPort, fShown.fWebPort, entered.fWebPort);
    number(TSettings::kSoapPort, fShown.fSoapPort, entered.fSoapPort);
    text(TSettings::kBenutzer, fShown.fBenutzer, entered.fBenutzer);
    text(TSettings::kVorwahl, fShown.fVorwahl, entered.fVorwahl);
    // The bools compare as 0 and 1 and are written as "0" or "1".
    number(TSettings::kBewertung, fShown.fBewertung, entered.fBewertung);
    number(TSettings::kSperrenAb, fShown.fSperrenAb, entered.fSperrenAb);
    text(TSettings::kAnrufen, fShown.fAnrufen, entered.fAnrufen);
    number(TSettings::kBenachrichtigung, fShown.fBenachrichtigung, entered.fBenachrichtigung);
    text(TSettings::kIpExtern, fShown.fIpExtern, entered.fIpExtern);

    try {
        platform::WriteIniValues(fPath, TSettings::kSection, values);
    } catch (const TError &aError) {
        fErrorText->setText(aError.Message());
        fErrorText->show();
        return;
    } catch (const std::exception &aError) {
        fErrorText->setText(
            tr("Die Einstellungen wurden nicht gespeichert: %1").arg(QString::fromLocal8Bit(aError.what())));
        fErrorText->show();
        return;
    }
    // fShown follows the file only after a good write, so the next Save compares against what is
    // now stored.
    fShown = entered;
    // Saved is emitted before the keyring steps, so the file's changes count even if a step then
    // fails.
    emit Saved();

    // Without keyring work the dialog closes at once, and fPasswordHost follows the new address.
    fSteps = PasswordSteps(entered.fIP);
    if (fSteps.isEmpty()) {
        fPasswordHost = entered.fIP;
        accept();
        return;
    }
    // Save stays disabled until the steps end; -1 means the steps have not yet decided the stored
    // state.
    fSaveButton->setEnabled(false);
    fStoredAfterSteps = -1;
    fPasswordText->setText(tr("Der Schlüsselbund wird geändert …"));
    RunPasswordSteps();
}

QList<TSettingsDialog::TPasswordStep> TSettingsDialog::PasswordSteps(const QString &aNewHost) const
{
    const QString oldKey = platform::RouterSecretKey(fPasswordHost);
    const QString newKey = platform::RouterSecretKey(aNewHost);
    QList<TPasswordStep> steps;
    // The cases go in priority order: remove, write the typed password, carry. With the address
    // changed from "a" to "b", a password stored under "a" and nothing typed, one Carry step reads
    // a's key and writes the password under b's key.
    if (fRemovePassword->isChecked()) {
        // after "entfernen" the router has no password, under its old address or its new one
        steps.append({TPasswordStep::Remove, oldKey, {}, {}});
        // After a change of address, the old key and the new key are both removed.
        if (newKey != oldKey)
            steps.append({TPasswordStep::Remove, newKey, {}, {}});
    } else if (!fPassword->text().isEmpty()) {
        // A typed password goes only under the new address's key; the old key is left as it is.
        steps.append({TPasswordStep::Write, newKey, {}, fPassword->text()});
    } else if (newKey != oldKey && fPasswordStored != 0 && fPasswordStored != -2) {
        // The password is carried when it is stored (1) or when its state is unknown because the
        // keyring failed (-1). It is not carried when none is stored (0) or there is no keyring
        // (-2).
        steps.append({TPasswordStep::Carry, newKey, oldKey, {}});
    }
    return steps;
}

void TSettingsDialog::RunPasswordSteps()
{
    if (fSteps.isEmpty()) {
        fPasswordHost = fShown.fIP;
        fPassword->clear();
        fRemovePassword->setChecked(false);
        // -1 leaves the shown password state as it was.
        if (fStoredAfterSteps >= 0)
            SetPasswordStored(fStoredAfterSteps == 1);
        // The label that showed "wird geändert" returns to the state that ShowPasswordText kept.
        fPasswordText->setText(fPasswordState);
        fSaveButton->setEnabled(true);
        accept();
        return;
    }
    // The step is copied, because the callback may run after fSteps has changed.
    const TPasswordStep step = fSteps.first();
    const int round = fStepRound;
    // whenDone builds a step's callback; the round captured now makes an answer that comes after
    // done() be ignored.
    const auto whenDone = [this, round](bool aAbsentIsFine) {
        return [this, round, aAbsentIsFine](const platform::TSecretResult &aResult) {
            if (round == fStepRound)
                PasswordStepDone(aResult, aAbsentIsFine);
        };
    };
    switch (step.fKind) {
    case TPasswordStep::Write:
        // The value is set before the call, so when all steps end, the last step decides what
        // SetPasswordStored is told.
        fStoredAfterSteps = 1;
        fSecrets->Write(step.fKey, step.fSecret, this, whenDone(false));
        break;
    case TPasswordStep::Remove:
        fStoredAfterSteps = 0;
        fSecrets->Remove(step.fKey, this, whenDone(false));
        break;
    case TPasswordStep::Carry:
        // Carry reads first; the write is chained inside the read's answer, and both belong to the
        // same round.
        fSecrets->Read(step.fFrom, this, [this, round, step, whenDone](const platform::TSecretResult &aResult) {
            if (round != fStepRound)
                return;
            if (!aResult.Ok()) {
                // nothing stored, or no keyring to store it in: nothing to carry along
                fStoredAfterSteps = aResult.Error == platform::TSecretError::NotFound ? 0 : -1;
                // Passed as absent-is-fine, so a missing password or keyring lets the steps go on,
                // while any other error stops them.
                PasswordStepDone(aResult, true);
                return;
            }
            fStoredAfterSteps = 1;
            fSecrets->Write(step.fKey, aResult.Secret, this, whenDone(false));
        });
        break;
    }
}

void TSettingsDialog::PasswordStepDone(const platform::TSecretResult &aResult, bool aAbsentIsFine)
{
    const bool absent =
        aResult.Error == platform::TSecretError::NotFound || aResult.Error == platform::TSecretError::NoKeyring;
    // Any other error, or an absence where none is accepted, stops the queue.
    if (!aResult.Ok() && !(aAbsentIsFine && absent)) {
        PasswordStepsFailed(aResult.Message);
        return;
    }
    // The steps run strictly one after another: the next starts only when this one's answer has
    // come.
    fSteps.removeFirst();
    RunPasswordSteps();
}

void TSettingsDialog::PasswordStepsFailed(const QString &aMessage)
{
    // the typed password stays in its field for another try
    fSteps.clear();
    // The settings file is already written, so only the keyring part can be tried again with Save.
    fSaveButton->setEnabled(true);
    fPasswordText->setText(fPasswordState);
    //: the keyring's reason, then that the file was saved
    fErrorText->setText(tr("%1 Die übrigen Einstellungen sind gespeichert.").arg(aMessage));
    fErrorText->show();
}
