/*
 * Tests a non-modal settings dialog that shows and saves the router settings of an ini file,
 * checks the call monitor connection in the background and keeps the router password in a keyring.
 * Each test builds the dialog on a file in a fresh temporary folder, finds its widgets by object
 * name, drives them with QTest clicks and keys, and then checks labels, the Saved signal and the
 * file's exact bytes. A global environment points the session bus at a path where nothing listens,
 * so the real keyring is never reached. THeldSecrets stands in for the keyring wherever a test
 * must decide when and how it answers. TFullListener provides a port whose connect stays pending,
 * so a check can be caught while it runs.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include "TConnect.h"
#include "TFormSettings.h"
#include "TIniFile.h"
#include "TNamedRow.h"
#include "TPrintTo.h"
#include "TReservedPort.h"
#include "TSecretStore.h"
#include "TSettingsDialog.h"
#include "TTestFiles.h"
#include "TWaitFor.h"

namespace {

// generous bounds so that a test cannot hang; nothing depends on them being short
constexpr int kWaitMs = 10000;

// The dialog asks the desktop's keyring for the router password on the session bus. The
// tests of this program get an address on which nothing listens, never the user's own bus;
// the tests with a keyring of their own are in test_settingsdialog_keyring.cpp.
class TNoSessionBus : public testing::Environment
{
public:
    // Runs once before the first test and saves the old value so that TearDown can put it back.
    void SetUp() override
    {
        // qgetenv gives a null array when the variable is unset, and TearDown relies on that to
        // tell unset apart from empty.
        fOld = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        // The path lies in a folder created for this environment that holds no socket, so every
        // attempt to reach a bus there fails.
        qputenv("DBUS_SESSION_BUS_ADDRESS",
                "unix:path=" + QFile::encodeName(fDir.filePath(QStringLiteral("kein-bus"))));
    }
    void TearDown() override
    {
        // A null saved value means the variable did not exist, so it is removed rather than set to
        // an empty string.
        if (fOld.isNull())
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        else
            qputenv("DBUS_SESSION_BUS_ADDRESS", fOld);
    }

private:
    // Lives as long as the environment, so the bus path stays inside a folder nothing else uses.
    QTemporaryDir fDir;
    QByteArray fOld;
};

// Registration during static initialisation makes googletest call SetUp before any test runs;
// googletest takes ownership of the environment object.
[[maybe_unused]] const testing::Environment *const kNoSessionBus = testing::AddGlobalTestEnvironment(new TNoSessionBus);

// Searches the dialog recursively by object name. A missing widget is recorded as a failure that
// carries its name, and the null pointer is still returned.
template<typename T>
T *Find(const QWidget &aDialog, const char *aName)
{
    T *widget = aDialog.findChild<T *>(QString::fromLatin1(aName));
    EXPECT_NE(widget, nullptr) << aName;
    return widget;
}

// Each test gets its own empty temporary folder, so tests never share a settings file.
class SettingsDialog : public testing::Test
{
protected:
    // The file is not created here; tests without a file rely on it being absent.
    QString Path() const { return fDir.filePath(QStringLiteral("fritz_config.cfg")); }

    // Removed with all its contents when the test ends.
    QTemporaryDir fDir;
};

// A loopback listener that never accepts and whose queue is full, so that a further connect
// neither opens nor is refused until its time runs out.
class TFullListener
{
public:
    // Listens with a backlog of 0 and never accepts, then fills the queue with eight loopback
    // connects until QueueFull reports it full.
    TFullListener()
    {
        // If listening fails there are no fillers; the test then catches it through Port or Full.
        if (!fListener.ListenWithoutAccepting(0))
            return;
        // The fillers go to the listener's own port on 127.0.0.1.
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(quint16(fListener.Port()));
        // SOCK_NONBLOCK makes each connect return at once, so a filler that finds no room cannot
        // block the constructor; the return values are ignored and only QueueFull below decides.
        for (int i = 0; i < 8; ++i) {
            const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(filler, reinterpret_cast<sockaddr *>(&address), sizeof address);
            // Kept so that the destructor can close them.
            fFillers.push_back(filler);
        }
        // the fillers' handshakes are done before the test's connect comes
        WaitFor([this] { return fListener.QueueFull(); });
    }
    // Closing the fillers frees their places in the listener's queue.
    ~TFullListener()
    {
        for (const int filler : fFillers)
            ::close(filler);
    }
    // A copy would close the same descriptors a second time.
    Q_DISABLE_COPY_MOVE(TFullListener)

    int Port() const { return fListener.Port(); }
    /// Whether a further connect waits: the queue is full.
    bool Full() const { return fListener.QueueFull(); }

private:
    // Owns the listening socket and its port for the object's whole life.
    TReservedPort fListener;
    // The non-blocking sockets that fill the queue.
    std::vector<int> fFillers;
};

// A keyring that answers when the test says so.
class THeldSecrets : public platform::TSecretStore
{
public:
    // One recorded call with its arguments and callback, held back until the test answers it.
    struct TRequest
    {
        QString fOperation;
        QString fKey;
        QString fSecret;
        // QPointer turns null once the context object is destroyed, and Answer uses this to skip
        // the callback.
        QPointer<QObject> fContext;
        // Called with the result only when the test answers the request.
        TDone fDone;
    };

    // Only queues the request, so the dialog sees a keyring that is still busy until Answer is
    // called.
    void Read(const QString &aKey, QObject *aContext, TDone aDone) override
    {
        fRequests.append({QStringLiteral("read"), aKey, {}, aContext, std::move(aDone)});
    }
    void Write(const QString &aKey, const QString &aSecret, QObject *aContext, TDone aDone) override
    {
        fRequests.append({QStringLiteral("write"), aKey, aSecret, aContext, std::move(aDone)});
    }
    void Remove(const QString &aKey, QObject *aContext, TDone aDone) override
    {
        fRequests.append({QStringLiteral("remove"), aKey, {}, aContext, std::move(aDone)});
    }

    /// Answers the oldest request with aResult, as the store would: not to a context gone.
    TRequest Answer(const platform::TSecretResult &aResult)
    {
        // Requests are answered oldest first; takeFirst needs a pending request, which is why the
        // tests assert the count before answering.
        TRequest request = fRequests.takeFirst();
        // A destroyed dialog gets no callback, just as the tests expect from the real store.
        if (request.fContext)
            request.fDone(aResult);
        // Returned so that a test can inspect what was asked.
        return request;
    }

    // Public so that tests can count and inspect the pending requests; each answered request is
    // removed from it.
    QList<TRequest> fRequests;
};

} // namespace

// The file mixes key cases and number notations. 0x3F4 is 3×256+15×16+4 = 1012, and $C351 is
// 50001; both are shown in decimal.
TEST_F(SettingsDialog, ShowsTheFileWithTheReadersRules)
{
    // CRLF line ends, and "benutzer" holds UTF-8 bytes that must come out as "Jörg".
    ASSERT_TRUE(WriteFileBytes(Path(),
                               "[main]\r\nip = 192.168.178.1\r\nPORT=0x3F4\r\nwebport=8080\r\nsoapport=$C351\r\n"
                               "vorwahl=030\r\nbewertung=0\r\nanrufen=xdg-open https://x.invalid/?n=%s\r\n"
                               "benachrichtigung=0\r\nbenutzer=J\xc3\xb6rg\r\nsperren_ab=7\r\n"));
    // The dialog reads the file in its constructor, so nothing needs to be shown first.
    const TSettingsDialog dialog(nullptr, Path());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Tonwacht – Einstellungen"));
    EXPECT_FALSE(dialog.isModal());
    EXPECT_EQ(Find<QLineEdit>(dialog, "edtIP")->text(), QStringLiteral("192.168.178.1"));
    EXPECT_EQ(Find<QLineEdit>(dialog, "edtPort")->text(), QStringLiteral("1012"));
    EXPECT_EQ(Find<QLineEdit>(dialog, "edtWebPort")->text(), QStringLiteral("8080"));
    EXPECT_EQ(Find<QLineEdit>(dialog, "edtSoapPort")->text(), QStringLiteral("50001"));
    EXPECT_EQ(Find<QLineEdit>(dialog, "edtVorwahl")->text(), QStringLiteral("030"));
    EXPECT_FALSE(Find<QCheckBox>(dialog, "chkBewertung")->isChecked());
    // blocking by the rating waits while there is no rating
    EXPECT_EQ(Find<QComboBox>(dialog, "cmbSperrenAb")->currentData().toInt(), 7);
    EXPECT_FALSE(Find<QComboBox>(dialog, "cmbSperrenAb")->isEnabled());
    EXPECT_EQ(Find<QLineEdit>(dialog, "edtAnrufen")->text(), QStringLiteral("xdg-open https://x.invalid/?n=%s"));
    EXPECT_FALSE(Find<QCheckBox>(dialog, "chkBenachrichtigung")->isChecked());
    EXPECT_EQ(Find<QLineEdit>(dialog, "edtBenutzer")->text(), QStringLiteral("Jörg"));
    // The password is never taken from the file; the field starts empty and masks what is typed.
    EXPECT_EQ(Find<QLineEdit>(dialog, "edtPassword")->text(), QString());
    EXPECT_EQ(Find<QLineEdit>(dialog, "edtPassword")->echoMode(), QLineEdit::Password);
    // The help text names the code that turns on the router's call monitor.
    EXPECT_TRUE(Find<QLabel>(dialog, "lblHelp")->text().contains(QStringLiteral("#96*5*")));
}

// With no file, every field shows the program's default.
TEST_F(SettingsDialog, ShowsTheDefaultsWithoutAFile)
{
    const TSettingsDialog dialog(nullptr, Path());
    EXPECT_EQ(Find<QLineEdit>(dialog, "edtIP")->text(), QStringLiteral("fritz.box"));
    EXPECT_EQ(Find<QLineEdit>(dialog, "edtPort")->text(), QStringLiteral("1012"));
    EXPECT_EQ(Find<QLineEdit>(dialog, "edtWebPort")->text(), QStringLiteral("80"));
    EXPECT_EQ(Find<QLineEdit>(dialog, "edtSoapPort")->text(), QStringLiteral("49000"));
    EXPECT_EQ(Find<QLineEdit>(dialog, "edtVorwahl")->text(), QString());
    EXPECT_TRUE(Find<QCheckBox>(dialog, "chkBewertung")->isChecked());
    // The default blocking level is shown as "nie".
    EXPECT_EQ(Find<QComboBox>(dialog, "cmbSperrenAb")->currentText(), QStringLiteral("nie"));
    EXPECT_TRUE(Find<QComboBox>(dialog, "cmbSperrenAb")->isEnabled());
    EXPECT_EQ(Find<QLineEdit>(dialog, "edtAnrufen")->text(), QString());
    EXPECT_TRUE(Find<QCheckBox>(dialog, "chkBenachrichtigung")->isChecked());
}

// Tab order and mnemonics must let every control be reached without a mouse.
TEST_F(SettingsDialog, IsUsableWithTheKeyboard)
{
    TSettingsDialog dialog(nullptr, Path());
    const QStringList order {
        QStringLiteral("edtIP"),        QStringLiteral("edtPort"),     QStringLiteral("btnCheck"),
        QStringLiteral("edtWebPort"),   QStringLiteral("edtSoapPort"), QStringLiteral("edtBenutzer"),
        QStringLiteral("edtPassword"),  QStringLiteral("edtVorwahl"),  QStringLiteral("chkBewertung"),
        QStringLiteral("cmbSperrenAb"), QStringLiteral("edtAnrufen"),  QStringLiteral("chkBenachrichtigung"),
        QStringLiteral("edtIpExtern"),  QStringLiteral("btnSave"),     QStringLiteral("btnCancel")};
    // The names actually met while walking the focus chain from edtIP.
    QStringList chain;
    QWidget *widget = Find<QWidget>(dialog, "edtIP");
    // Stops after as many entries as the expected list has, or at a null widget.
    for (int i = 0; i < order.size() && widget; ++i) {
        chain << widget->objectName();
        // Skips widgets that are not in the list, such as labels; the chain is circular and edtIP
        // is listed, so the inner loop always ends.
        do
            widget = widget->nextInFocusChain();
        while (!order.contains(widget->objectName()));
    }
    EXPECT_EQ(chain, order);

    // every text field has a label that leads to it
    for (const char *name : {"edtIP", "edtPort", "edtWebPort", "edtSoapPort", "edtBenutzer", "edtPassword",
                             "edtVorwahl", "edtAnrufen", "edtIpExtern"}) {
        // A field counts as labelled only when a label has it as buddy and its text holds '&',
        // which gives it an Alt shortcut.
        const QWidget *field = Find<QWidget>(dialog, name);
        bool labelled = false;
        for (const QLabel *label : dialog.findChildren<QLabel *>())
            labelled = labelled || (label->buddy() == field && label->text().contains(u'&'));
        EXPECT_TRUE(labelled) << name;
    }
    // Being the default button, "Speichern" answers the Enter key.
    EXPECT_TRUE(Find<QPushButton>(dialog, "btnSave")->isDefault());

    // Escape closes without writing
    QSignalSpy saved(&dialog, &TSettingsDialog::Saved);
    dialog.show();
    Find<QLineEdit>(dialog, "edtIP")->setText(QStringLiteral("10.0.0.1"));
    // Escape rejects even though a field was changed, and no file may appear.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(saved.count(), 0);
    EXPECT_FALSE(QFile::exists(Path()));
}

// Only changed values are written. Comments, the key spellings "IP" and "port", unknown keys and
// other sections keep their bytes; new keys are appended at the end of their section, before its
// blank line.
TEST_F(SettingsDialog, SavesOnlyWhatWasChangedAndKeepsTheRest)
{
    const QByteArray before = "; Tonwacht\r\n[MAIN]\r\nIP=192.168.178.1\r\nport=0x3F4\r\nunbekannt=bleibt\r\n\r\n"
                              "[NUMMNERN]\r\n0301234=Anna\r\n";
    ASSERT_TRUE(WriteFileBytes(Path(), before));
    TSettingsDialog dialog(nullptr, Path());
    QSignalSpy saved(&dialog, &TSettingsDialog::Saved);
    dialog.show();
    // The spaces around the address and the user name are trimmed before saving.
    Find<QLineEdit>(dialog, "edtIP")->setText(QStringLiteral(" 10.0.0.1 "));
    Find<QLineEdit>(dialog, "edtVorwahl")->setText(QStringLiteral("030"));
    Find<QLineEdit>(dialog, "edtBenutzer")->setText(QStringLiteral(" admin "));
    auto *sperrenAb = Find<QComboBox>(dialog, "cmbSperrenAb");
    sperrenAb->setCurrentIndex(sperrenAb->findData(8));
    Find<QCheckBox>(dialog, "chkBewertung")->setChecked(false);
    // Non-ASCII text in the action must reach the file as UTF-8.
    Find<QLineEdit>(dialog, "edtAnrufen")->setText(QStringLiteral("xdg-open https://x.invalid/?name=Müller&n=%s"));
    // the same port written another way is no change: "0x3F4" stays
    Find<QLineEdit>(dialog, "edtPort")->setText(QStringLiteral("01012"));

    QTest::mouseClick(Find<QPushButton>(dialog, "btnSave"), Qt::LeftButton);

    // Saved fires at once on the click, even though the dialog may close only later.
    EXPECT_EQ(saved.count(), 1);
    // with the address changed the dialog first asks the keyring for a password to take along
    EXPECT_TRUE(WaitFor([&dialog] { return !dialog.isVisible(); }, kWaitMs));
    EXPECT_EQ(
        ReadFileBytes(Path()),
        QByteArray(
            "; Tonwacht\r\n[MAIN]\r\nIP=10.0.0.1\r\nport=0x3F4\r\nunbekannt=bleibt\r\nbenutzer=admin\r\nvorwahl=030\r\n"
            "bewertung=0\r\nsperren_ab=8\r\n"
            "anrufen=xdg-open https://x.invalid/?name=M\xc3\xbcller&n=%s\r\n\r\n[NUMMNERN]\r\n0301234=Anna\r\n"));
    // Reads the file back through the program's own readers to prove the result is usable.
    const TIniFile settings(Path());
    EXPECT_EQ(shell::ReadFormSettings(settings).ip, QStringLiteral("10.0.0.1"));
    // The hexadecimal 0x3F4 that was kept still reads as 1012.
    EXPECT_EQ(shell::ReadFormSettings(settings).port, 1012);
    EXPECT_FALSE(shell::ReadFormSettings(settings).bewertung);
    // benachrichtigung never appears in the file, so it reads as its default of true.
    EXPECT_TRUE(shell::ReadFormSettings(settings).benachrichtigung);
    EXPECT_EQ(shell::ReadCallAction(settings).Anrufen, QStringLiteral("xdg-open https://x.invalid/?name=Müller&n=%s"));
}

// With all fields at their defaults nothing differs, so no file is created, though Saved is still
// emitted.
TEST_F(SettingsDialog, SavingWithoutChangesWritesNoFile)
{
    TSettingsDialog dialog(nullptr, Path());
    QSignalSpy saved(&dialog, &TSettingsDialog::Saved);
    dialog.show();
    QTest::mouseClick(Find<QPushButton>(dialog, "btnSave"), Qt::LeftButton);
    EXPECT_EQ(saved.count(), 1);
    EXPECT_FALSE(QFile::exists(Path()));
}

// One refused input. The first initializer fills the TNamedRow base, whose fName becomes the test
// name.
struct TRefusedInput : TNamedRow<TRefusedInput>
{
    const char *fField;
    const char *fText;
    // Compared only after QString::fromUtf8.
    const char *fMessage; ///< UTF-8
};

class SettingsDialogRefuses : public SettingsDialog, public testing::WithParamInterface<TRefusedInput>
{};

// A refused field keeps the dialog open with the reason shown; no signal is sent, the file is
// untouched and the typed text stays.
TEST_P(SettingsDialogRefuses, InTheDialogAndLeavesTheFileUnchanged)
{
    const QByteArray before = "[MAIN]\nIP=fritz.box\n";
    ASSERT_TRUE(WriteFileBytes(Path(), before));
    TSettingsDialog dialog(nullptr, Path());
    QSignalSpy saved(&dialog, &TSettingsDialog::Saved);
    dialog.show();
    // A valid change alongside the bad field means the file would be written if the bad field were
    // let through.
    Find<QLineEdit>(dialog, "edtVorwahl")->setText(QStringLiteral("030"));
    Find<QLineEdit>(dialog, GetParam().fField)->setText(QString::fromUtf8(GetParam().fText));

    QTest::mouseClick(Find<QPushButton>(dialog, "btnSave"), Qt::LeftButton);

    EXPECT_EQ(Find<QLabel>(dialog, "lblError")->text(), QString::fromUtf8(GetParam().fMessage));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(saved.count(), 0);
    EXPECT_EQ(ReadFileBytes(Path()), before);
    EXPECT_EQ(Find<QLineEdit>(dialog, GetParam().fField)->text(), QString::fromUtf8(GetParam().fText));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsDialogRefuses,
    testing::Values(
        TRefusedInput {"EmptyAddress", "edtIP", "  ", "Bitte geben Sie die Router-Adresse ein."},
        TRefusedInput {"PortZero", "edtPort", "0", "Der Anrufmonitor-Port muss eine Zahl von 1 bis 65535 sein."},
        TRefusedInput {"PortTooLarge", "edtPort", "65536",
                       "Der Anrufmonitor-Port muss eine Zahl von 1 bis 65535 sein."},
        TRefusedInput {"PortNotANumber", "edtPort", "zwölf",
                       "Der Anrufmonitor-Port muss eine Zahl von 1 bis 65535 sein."},
        TRefusedInput {"PortEmpty", "edtPort", "", "Der Anrufmonitor-Port muss eine Zahl von 1 bis 65535 sein."},
        TRefusedInput {"WebPortNegative", "edtWebPort", "-80", "Der Web-Port muss eine Zahl von 1 bis 65535 sein."},
        TRefusedInput {"SoapPortHexadecimal", "edtSoapPort", "0xC350",
                       "Der SOAP-Port muss eine Zahl von 1 bis 65535 sein."},
        TRefusedInput {"ExternalAddressServiceWithoutScheme", "edtIpExtern", "127.0.0.1/ip",
                       "Der Dienst f\xc3\xbcr die externe IP muss eine Webadresse sein, die mit http:// oder https:// "
                       "beginnt."},
        TRefusedInput {"ExternalAddressServiceNoWebAddress", "edtIpExtern", "ftp://127.0.0.1/ip",
                       "Der Dienst f\xc3\xbcr die externe IP muss eine Webadresse sein, die mit http:// oder https:// "
                       "beginnt."}),
    [](const testing::TestParamInfo<TRefusedInput> &aInfo) { return std::string(aInfo.param.fName); });

// One path of the external IP service from the file, through the field and back to the file.
struct TServiceCase : TNamedRow<TServiceCase>
{
    const char *fBefore; ///< the file before
    const char *fShown;  ///< what the field shows
    // With null the field is left as shown.
    const char *fTyped;  ///< what is typed over it; null: nothing
    const char *fAfter;  ///< the file after "Speichern"
    const char *fRead;   ///< IP_EXTERN as the program reads it then
};

class SettingsDialogService : public SettingsDialog, public testing::WithParamInterface<TServiceCase>
{};

// The placeholder always shows the default service. The value saved is the one the program reads
// and the one a new dialog shows.
TEST_P(SettingsDialogService, GoesThroughTheFileAndBack)
{
    ASSERT_TRUE(WriteFileBytes(Path(), GetParam().fBefore));
    TSettingsDialog dialog(nullptr, Path());
    QSignalSpy saved(&dialog, &TSettingsDialog::Saved);
    dialog.show();
    QLineEdit *service = Find<QLineEdit>(dialog, "edtIpExtern");
    EXPECT_EQ(service->text(), QString::fromUtf8(GetParam().fShown));
    EXPECT_EQ(service->placeholderText(), QStringLiteral("http://checkip.dyndns.org/"));
    if (GetParam().fTyped)
        service->setText(QString::fromUtf8(GetParam().fTyped));

    QTest::mouseClick(Find<QPushButton>(dialog, "btnSave"), Qt::LeftButton);

    EXPECT_EQ(saved.count(), 1);
    EXPECT_FALSE(dialog.isVisible());
    // Byte comparison, so line endings and key spelling count.
    EXPECT_EQ(ReadFileBytes(Path()), QByteArray(GetParam().fAfter));
    const TIniFile settings(Path());
    EXPECT_EQ(shell::ReadFormSettings(settings).ip_extern, QString::fromUtf8(GetParam().fRead));
    // a dialog opened again shows what was saved
    const TSettingsDialog again(nullptr, Path());
    EXPECT_EQ(Find<QLineEdit>(again, "edtIpExtern")->text(), QString::fromUtf8(GetParam().fRead));
}

// A field emptied by hand writes an empty key that reads as empty, not as the default. A missing
// key shows the default but is written only when something else is typed.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsDialogService,
    testing::Values(TServiceCase {"TypedServiceIsSavedTrimmed",
                                  "[MAIN]\r\nIP=fritz.box\r\nIP_EXTERN=http://127.0.0.1:8080/ip\r\n",
                                  "http://127.0.0.1:8080/ip", "  https://127.0.0.1:8443/meine-ip?format=text  ",
                                  "[MAIN]\r\nIP=fritz.box\r\nIP_EXTERN=https://127.0.0.1:8443/meine-ip?format=text\r\n",
                                  "https://127.0.0.1:8443/meine-ip?format=text"},
                    TServiceCase {"EmptiedFieldIsSavedEmpty", "[MAIN]\r\nIP_EXTERN=http://127.0.0.1:8080/ip\r\n",
                                  "http://127.0.0.1:8080/ip", "", "[MAIN]\r\nIP_EXTERN=\r\n", ""},
                    TServiceCase {"MissingKeyShowsTheDefaultAndStaysMissing", "[MAIN]\r\nIP=fritz.box\r\n",
                                  "http://checkip.dyndns.org/", nullptr, "[MAIN]\r\nIP=fritz.box\r\n",
                                  "http://checkip.dyndns.org/"},
                    TServiceCase {"ServiceAddedWhereTheKeyWasMissing", "[MAIN]\r\nIP=fritz.box\r\n",
                                  "http://checkip.dyndns.org/", "http://127.0.0.1:8080/ip",
                                  "[MAIN]\r\nIP=fritz.box\r\nIP_EXTERN=http://127.0.0.1:8080/ip\r\n",
                                  "http://127.0.0.1:8080/ip"}),
    [](const testing::TestParamInfo<TServiceCase> &aInfo) { return std::string(aInfo.param.fName); });

// The hints name the rating service, the %s placeholder of the action and the purpose of both
// ports.
TEST_F(SettingsDialog, ExplainsTheRatingThePortsAndTheAction)
{
    const TSettingsDialog dialog(nullptr, Path());
    EXPECT_EQ(Find<QLabel>(dialog, "lblBewertungHint")->text(),
              QStringLiteral("Dabei wird die Rufnummer des Anrufers an den Bewertungsdienst tellows gesendet."));
    EXPECT_TRUE(Find<QLabel>(dialog, "lblAnrufenHint")->text().contains(QStringLiteral("%s steht für die Rufnummer")));
    EXPECT_TRUE(
        Find<QLineEdit>(dialog, "edtWebPort")->toolTip().startsWith(QStringLiteral("Der Port der Weboberfläche")));
    EXPECT_TRUE(Find<QLineEdit>(dialog, "edtSoapPort")->toolTip().contains(QStringLiteral("Anrufliste")));
}

// The file's folder is really a file, so saving fails; the error names the path, the dialog stays
// open, Saved is not sent and the typed address is kept.
TEST_F(SettingsDialog, WriteErrorIsShownAndTheDialogStaysOpen)
{
    // the file's folder is a file: nothing can be written there
    ASSERT_TRUE(WriteFileBytes(fDir.filePath(QStringLiteral("kein-ordner")), "x"));
    const QString path = fDir.filePath(QStringLiteral("kein-ordner/fritz_config.cfg"));
    TSettingsDialog dialog(nullptr, path);
    QSignalSpy saved(&dialog, &TSettingsDialog::Saved);
    dialog.show();
    Find<QLineEdit>(dialog, "edtIP")->setText(QStringLiteral("10.0.0.1"));

    QTest::mouseClick(Find<QPushButton>(dialog, "btnSave"), Qt::LeftButton);

    EXPECT_TRUE(Find<QLabel>(dialog, "lblError")->text().startsWith(QStringLiteral("Die Datei ") + path))
        << Find<QLabel>(dialog, "lblError")->text().toStdString();
    EXPECT_TRUE(Find<QLabel>(dialog, "lblError")->isVisible());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(saved.count(), 0);
    EXPECT_EQ(Find<QLineEdit>(dialog, "edtIP")->text(), QStringLiteral("10.0.0.1"));
}

// The session bus address leads nowhere, so both the initial lookup and the save fail with the
// same reason. The settings file is still written, without the password, while the typed password
// stays for another try.
TEST_F(SettingsDialog, WithoutAKeyringThePasswordStaysInTheFieldAndTheReasonIsShown)
{
    const QByteArray before = "[MAIN]\r\nIP=fritz.box\r\n";
    ASSERT_TRUE(WriteFileBytes(Path(), before));
    TSettingsDialog dialog(nullptr, Path());
    QSignalSpy saved(&dialog, &TSettingsDialog::Saved);
    dialog.show();
    const QString noKeyring =
        QStringLiteral("Kein Schlüsselbund erreichbar: Es läuft keine D-Bus-Sitzung, über die er zu "
                       "finden wäre.");
    // the question whether a password is stored gets the same answer
    EXPECT_TRUE(WaitFor([&] { return Find<QLabel>(dialog, "lblPassword")->text() == noKeyring; }, kWaitMs))
        << Find<QLabel>(dialog, "lblPassword")->text().toStdString();
    // With no keyring there is nothing to remove, so the remove option stays disabled.
    EXPECT_FALSE(Find<QCheckBox>(dialog, "chkRemovePassword")->isEnabled());

    Find<QLineEdit>(dialog, "edtVorwahl")->setText(QStringLiteral("030"));
    Find<QLineEdit>(dialog, "edtPassword")->setText(QStringLiteral("geheim-7"));
    QTest::mouseClick(Find<QPushButton>(dialog, "btnSave"), Qt::LeftButton);
    QLabel *error = Find<QLabel>(dialog, "lblError");
    EXPECT_TRUE(WaitFor([&] { return error->isVisible(); }, kWaitMs));
    // The keyring reason is followed by a note that the file part has been saved.
    EXPECT_EQ(error->text(), noKeyring + QStringLiteral(" Die übrigen Einstellungen sind gespeichert."));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Find<QLineEdit>(dialog, "edtPassword")->text(), QStringLiteral("geheim-7"));
    EXPECT_TRUE(Find<QPushButton>(dialog, "btnSave")->isEnabled());
    // the file part is written, without the password
    EXPECT_EQ(saved.count(), 1);
    // Only vorwahl is appended; no password reaches the file.
    EXPECT_EQ(ReadFileBytes(Path()), "[MAIN]\r\nIP=fritz.box\r\nvorwahl=030\r\n");
}

// THeldSecrets lets each keyring answer arrive exactly when the test chooses, so every state in
// between can be checked.
TEST_F(SettingsDialog, StaysUsableWhileTheKeyringThinksAndKeepsThePasswordWhenItRefuses)
{
    ASSERT_TRUE(WriteFileBytes(Path(), "[MAIN]\r\nIP=Fritz.Box\r\n"));
    THeldSecrets secrets;
    // Heap-allocated so it can be deleted while a keyring request is pending, near the end.
    auto *dialog = new TSettingsDialog(nullptr, Path(), &secrets);
    QSignalSpy saved(dialog, &TSettingsDialog::Saved);
    dialog->show();
    ASSERT_EQ(secrets.fRequests.size(), 1);
    EXPECT_EQ(secrets.fRequests.at(0).fOperation, QStringLiteral("read"));
    // The keyring key uses the address in lower case, while the file keeps "Fritz.Box" as written.
    EXPECT_EQ(secrets.fRequests.at(0).fKey, QStringLiteral("router:fritz.box"));
    EXPECT_EQ(Find<QLabel>(*dialog, "lblPassword")->text(), QStringLiteral("Im Schlüsselbund wird nachgesehen …"));

    // the keyring has not answered: the fields take input, "Speichern" writes what was typed
    QTest::keyClicks(Find<QLineEdit>(*dialog, "edtPassword"), QStringLiteral("neu 1"));
    QTest::keyClicks(Find<QLineEdit>(*dialog, "edtVorwahl"), QStringLiteral("030"));
    // Saving during the lookup writes the file at once and queues the password write; the dialog
    // stays open, with "Speichern" disabled, until the keyring answers.
    QTest::mouseClick(Find<QPushButton>(*dialog, "btnSave"), Qt::LeftButton);
    ASSERT_EQ(secrets.fRequests.size(), 2);
    EXPECT_EQ(secrets.fRequests.at(1).fOperation, QStringLiteral("write"));
    EXPECT_EQ(secrets.fRequests.at(1).fKey, QStringLiteral("router:fritz.box"));
    EXPECT_EQ(secrets.fRequests.at(1).fSecret, QStringLiteral("neu 1"));
    EXPECT_EQ(saved.count(), 1);
    EXPECT_EQ(ReadFileBytes(Path()), "[MAIN]\r\nIP=Fritz.Box\r\nvorwahl=030\r\n");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(Find<QPushButton>(*dialog, "btnSave")->isEnabled());

    // the late answer to the first question still shows, once the change is over
    secrets.Answer({});
    EXPECT_EQ(Find<QLineEdit>(*dialog, "edtPassword")->placeholderText(), QStringLiteral("gespeichert"));
    EXPECT_EQ(Find<QLabel>(*dialog, "lblPassword")->text(), QStringLiteral("Der Schlüsselbund wird geändert …"));
    // the keyring refuses the new password: the dialog says so and keeps it for another try
    secrets.Answer({platform::TSecretError::AccessDenied, {}, QStringLiteral("Zugriff verweigert: gesperrt.")});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Find<QLabel>(*dialog, "lblError")->text(),
              QStringLiteral("Zugriff verweigert: gesperrt. Die übrigen Einstellungen sind gespeichert."));
    EXPECT_EQ(Find<QLineEdit>(*dialog, "edtPassword")->text(), QStringLiteral("neu 1"));
    EXPECT_EQ(Find<QLabel>(*dialog, "lblPassword")->text(),
              QStringLiteral("Das Passwort liegt im Schlüsselbund. Leer lassen, um es zu behalten."));
    EXPECT_TRUE(Find<QPushButton>(*dialog, "btnSave")->isEnabled());

    // the second try: the file has nothing new, the keyring takes it, the dialog closes
    QTest::mouseClick(Find<QPushButton>(*dialog, "btnSave"), Qt::LeftButton);
    ASSERT_EQ(secrets.fRequests.size(), 1);
    EXPECT_EQ(secrets.fRequests.at(0).fSecret, QStringLiteral("neu 1"));
    // A successful write closes the dialog as accepted and clears the password field.
    secrets.Answer({});
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(Find<QLineEdit>(*dialog, "edtPassword")->text(), QString());

    // closed or deleted while the keyring works, the dialog hears nothing of it any more
    dialog->show();
    Find<QLineEdit>(*dialog, "edtPassword")->setText(QStringLiteral("neu 2"));
    QTest::mouseClick(Find<QPushButton>(*dialog, "btnSave"), Qt::LeftButton);
    ASSERT_EQ(secrets.fRequests.size(), 1);
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    secrets.Answer({platform::TSecretError::Failed, {}, QStringLiteral("zu spät")});
    EXPECT_EQ(Find<QLabel>(*dialog, "lblError")->text(), QString());
    dialog->show();
    // The dialog is deleted while its write is pending; Answer then finds the context gone and
    // calls nothing. The password never reaches the file.
    QTest::mouseClick(Find<QPushButton>(*dialog, "btnSave"), Qt::LeftButton);
    delete dialog;
    ASSERT_EQ(secrets.fRequests.size(), 1);
    secrets.Answer({});
    EXPECT_FALSE(ReadFileBytes(Path()).contains("neu"));
}

// One connection check case and the text it must produce.
struct TCheckCase : TNamedRow<TCheckCase>
{
    enum
    {
        // A port that listens but never accepts, with a backlog of 8.
        Listening,
        // A reserved port on which nothing listens.
        Closed,
        // A host with 999 as its first part, which no IPv4 address can have.
        NoAddress
    } fTarget;
    // Compared with startsWith after the placeholder is replaced.
    const char *fStart; ///< how the answer begins, UTF-8; "<endpoint>" stands for host:port
    const char *fAlso;  ///< what it also holds
};

class SettingsDialogCheck : public SettingsDialog, public testing::WithParamInterface<TCheckCase>
{};

// The check answers through the event loop. While it runs, the label shows progress and the button
// is disabled; afterwards the button is enabled again, and no file is written by checking.
TEST_P(SettingsDialogCheck, SaysWhatTheConnectionFound)
{
    TReservedPort port;
    ASSERT_NE(port.Port(), 0);
    if (GetParam().fTarget == TCheckCase::Listening) {
        ASSERT_TRUE(port.ListenWithoutAccepting(8));
    }
    const QString host =
        GetParam().fTarget == TCheckCase::NoAddress ? QStringLiteral("999.1.1.1") : QStringLiteral("127.0.0.1");
    const QString endpoint = host + u':' + QString::number(port.Port());

    TSettingsDialog dialog(nullptr, Path());
    dialog.show();
    Find<QLineEdit>(dialog, "edtIP")->setText(host);
    Find<QLineEdit>(dialog, "edtPort")->setText(QString::number(port.Port()));
    QLabel *answer = Find<QLabel>(dialog, "lblCheck");

    QTest::mouseClick(Find<QPushButton>(dialog, "btnCheck"), Qt::LeftButton);
    // the click returns before the answer: it comes back through the event loop
    EXPECT_EQ(answer->text(), QStringLiteral("Die Verbindung zu ") + endpoint + QStringLiteral(" wird geprüft …"));
    EXPECT_FALSE(Find<QPushButton>(dialog, "btnCheck")->isEnabled());

    // Fills in the actual host and port for "<endpoint>".
    const QString start = QString::fromUtf8(GetParam().fStart).replace(QStringLiteral("<endpoint>"), endpoint);
    EXPECT_TRUE(WaitFor([&] { return answer->text().startsWith(start); }, kWaitMs)) << answer->text().toStdString();
    EXPECT_TRUE(answer->text().contains(QString::fromUtf8(GetParam().fAlso))) << answer->text().toStdString();
    EXPECT_TRUE(Find<QPushButton>(dialog, "btnCheck")->isEnabled());
    EXPECT_FALSE(QFile::exists(Path()));
}

// The closed port must name the switch-on code #96*5*; the unknown address is quoted in the
// answer.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsDialogCheck,
    testing::Values(
        TCheckCase {"Listening", TCheckCase::Listening, "Der Anrufmonitor antwortet auf <endpoint>.", ""},
        TCheckCase {"ClosedPortNamesTheSwitchOnCode", TCheckCase::Closed, "Auf <endpoint> nimmt niemand", "#96*5*"},
        TCheckCase {"UnknownAddress", TCheckCase::NoAddress, "Die Router-Adresse „999.1.1.1“ ist nicht bekannt", ""}),
    [](const testing::TestParamInfo<TCheckCase> &aInfo) { return std::string(aInfo.param.fName); });

// An impossible port is refused before any connection starts, so the message is there straight
// after the click and the button stays enabled.
TEST_F(SettingsDialog, CheckRefusesAPortThatIsNone)
{
    TSettingsDialog dialog(nullptr, Path());
    Find<QLineEdit>(dialog, "edtPort")->setText(QStringLiteral("99999"));
    QTest::mouseClick(Find<QPushButton>(dialog, "btnCheck"), Qt::LeftButton);
    EXPECT_EQ(Find<QLabel>(dialog, "lblCheck")->text(),
              QStringLiteral("Der Anrufmonitor-Port muss eine Zahl von 1 bis 65535 sein."));
    EXPECT_TRUE(Find<QPushButton>(dialog, "btnCheck")->isEnabled());
}

// The full listener keeps the connect pending. The timeout of 60000 ms is longer than kWaitMs, so
// a timeout cannot end the check during the test.
TEST_F(SettingsDialog, StaysResponsiveDuringACheckAndDropsItsResultWhenClosed)
{
    const TFullListener listener;
    ASSERT_NE(listener.Port(), 0);
    ASSERT_TRUE(listener.Full());
    auto *dialog = new TSettingsDialog(nullptr, Path());
    // The check timeout is set before the click, so it applies to this check.
    dialog->SetCheckTimeoutMs(60000);
    dialog->show();
    Find<QLineEdit>(*dialog, "edtIP")->setText(QStringLiteral("127.0.0.1"));
    Find<QLineEdit>(*dialog, "edtPort")->setText(QString::number(listener.Port()));
    QTest::mouseClick(Find<QPushButton>(*dialog, "btnCheck"), Qt::LeftButton);
    // Kept so the test can prove the check is still pending later on.
    const QString waiting = Find<QLabel>(*dialog, "lblCheck")->text();

    // the event loop goes on while the connect waits: a timer fires, a field takes input
    bool fired = false;
    // A zero-delay timer fires only if the event loop keeps running while the check waits.
    QTimer::singleShot(0, dialog, [&fired] { fired = true; });
    EXPECT_TRUE(WaitFor([&fired] { return fired; }, kWaitMs));
    QTest::keyClicks(Find<QLineEdit>(*dialog, "edtVorwahl"), QStringLiteral("030"));
    EXPECT_EQ(Find<QLineEdit>(*dialog, "edtVorwahl")->text(), QStringLiteral("030"));
    EXPECT_EQ(Find<QLabel>(*dialog, "lblCheck")->text(), waiting) << "the full listener let the connect through";

    // closing stops the check; what it brings back later is dropped: the check's thread has
    // posted its result once it is done, and what is posted after it is handled after it
    dialog->close();
    // Waits for the check's thread to finish, then handles what it posted, so a late result would
    // be visible by now.
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(kWaitMs));
    ASSERT_TRUE(WaitForPosted());
    EXPECT_EQ(Find<QLabel>(*dialog, "lblCheck")->text(), QString());
    EXPECT_TRUE(Find<QPushButton>(*dialog, "btnCheck")->isEnabled());

    // and deleting the dialog while a check runs is safe too
    dialog->show();
    QTest::mouseClick(Find<QPushButton>(*dialog, "btnCheck"), Qt::LeftButton);
    delete dialog;
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(kWaitMs));
    EXPECT_TRUE(WaitForPosted());
}

// The timeout text turns 5000 ms into "5 Sekunden". A connect failure repeats its Reason and adds
// a question about the router address.
TEST(ConnectionCheckText, SaysWhyInGerman)
{
    TConnectResult timeout;
    timeout.Error = TConnectError::Timeout;
    EXPECT_EQ(
        shell::ConnectionCheckText(QStringLiteral("fritz.box"), 1012, timeout, 5000),
        QStringLiteral("Von fritz.box:1012 kam innerhalb von 5 Sekunden keine Antwort. Stimmen Router-Adresse und "
                       "Anrufmonitor-Port?"));
    TConnectResult unreachable;
    unreachable.Error = TConnectError::Connect;
    unreachable.SystemError = EHOSTUNREACH;
    unreachable.Reason = QStringLiteral("Keine Verbindung zu 192.168.1.1:1012: No route to host");
    EXPECT_EQ(shell::ConnectionCheckText(QStringLiteral("192.168.1.1"), 1012, unreachable, 5000),
              QStringLiteral("Keine Verbindung zu 192.168.1.1:1012: No route to host. Stimmt die Router-Adresse?"));
}
