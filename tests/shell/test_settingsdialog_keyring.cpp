// The settings dialog's router password against a real Secret Service (gnome-keyring) on a
// session bus of the test's own, offscreen.

#include <optional>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "TPrintTo.h"
#include "TPrivateKeyring.h"
#include "TSecretStore.h"
#include "TSettingsDialog.h"
#include "TTestFiles.h"
#include "TWaitFor.h"

namespace {

[[maybe_unused]] const testing::Environment *const kKeyring =
    testing::AddGlobalTestEnvironment(new TKeyringEnvironment);

// generous bounds so that a test cannot hang; nothing depends on them being short
constexpr int kWaitMs = 20000;

template<typename T>
T *Find(const QWidget &aDialog, const char *aName)
{
    T *widget = aDialog.findChild<T *>(QString::fromLatin1(aName));
    EXPECT_NE(widget, nullptr) << aName;
    return widget;
}

class SettingsDialogKeyring : public testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_KEYRING();
        ASSERT_TRUE(fDir.isValid());
    }
    void TearDown() override
    {
        if (!TKeyringEnvironment::Keyring())
            return;
        for (const char *host : {"fritz.box", "192.168.178.1", "10.0.0.1"})
            Wait([&](auto aDone) {
                fStore.Remove(platform::RouterSecretKey(QString::fromLatin1(host)), &fContext, aDone);
            });
    }

    QString Path() const { return fDir.filePath(QStringLiteral("fritz_config.cfg")); }

    /// What the keyring holds for aHost: the password, or nothing.
    std::optional<QString> Stored(const QString &aHost)
    {
        const platform::TSecretResult result =
            Wait([&](auto aDone) { fStore.Read(platform::RouterSecretKey(aHost), &fContext, aDone); });
        EXPECT_TRUE(result.Ok() || result.Error == platform::TSecretError::NotFound) << result.Message.toStdString();
        return result.Ok() ? std::optional<QString>(result.Secret) : std::nullopt;
    }
    void Store(const QString &aHost, const QString &aPassword)
    {
        const platform::TSecretResult result =
            Wait([&](auto aDone) { fStore.Write(platform::RouterSecretKey(aHost), aPassword, &fContext, aDone); });
        ASSERT_TRUE(result.Ok()) << result.Message.toStdString();
    }

    /// Opens a dialog on the settings file and waits until it knows whether a password is
    /// stored.
    std::unique_ptr<TSettingsDialog> Open()
    {
        auto dialog = std::make_unique<TSettingsDialog>(nullptr, Path());
        QSignalSpy known(dialog.get(), &TSettingsDialog::PasswordStateKnown);
        dialog->show();
        EXPECT_TRUE(WaitFor([&known] { return known.count() == 1; }, kWaitMs));
        return dialog;
    }

    /// Clicks "Speichern" and waits until the dialog closed.
    static void SaveAndWaitForClose(TSettingsDialog &aDialog)
    {
        QSignalSpy saved(&aDialog, &TSettingsDialog::Saved);
        QTest::mouseClick(Find<QPushButton>(aDialog, "btnSave"), Qt::LeftButton);
        EXPECT_TRUE(WaitFor([&aDialog] { return !aDialog.isVisible(); }, kWaitMs))
            << Find<QLabel>(aDialog, "lblError")->text().toStdString();
        EXPECT_EQ(saved.count(), 1);
        EXPECT_EQ(aDialog.result(), QDialog::Accepted);
    }

    static void ExpectShowsStored(const TSettingsDialog &aDialog, bool aStored)
    {
        const QLineEdit *field = Find<QLineEdit>(aDialog, "edtPassword");
        EXPECT_EQ(field->text(), QString()) << "the dialog must not show the password";
        EXPECT_EQ(field->echoMode(), QLineEdit::Password);
        EXPECT_EQ(field->placeholderText(), aStored ? QStringLiteral("gespeichert") : QString());
        EXPECT_EQ(Find<QLabel>(aDialog, "lblPassword")->text(),
                  aStored ? QStringLiteral("Das Passwort liegt im Schlüsselbund. Leer lassen, um es zu behalten.")
                          : QStringLiteral("Noch kein Passwort im Schlüsselbund."));
        EXPECT_EQ(Find<QCheckBox>(aDialog, "chkRemovePassword")->isEnabled(), aStored);
    }

    void ExpectNotInTheFile(const QString &aPassword) const
    {
        const QByteArray file = ReadFileBytes(Path());
        EXPECT_FALSE(file.contains(aPassword.toUtf8())) << file.toStdString();
    }

    QTemporaryDir fDir;
    platform::TKeychainStore fStore;
    QObject fContext;

private:
    template<typename TStart>
    static platform::TSecretResult Wait(TStart aStart)
    {
        std::optional<platform::TSecretResult> result;
        aStart([&result](const platform::TSecretResult &aResult) { result = aResult; });
        EXPECT_TRUE(WaitFor([&result] { return result.has_value(); }, kWaitMs)) << "the keyring did not answer";
        return result.value_or(
            platform::TSecretResult {platform::TSecretError::Failed, {}, QStringLiteral("no answer")});
    }
};

TEST_F(SettingsDialogKeyring, StoresReplacesAndRemovesThePasswordOfTheRouter)
{
    ASSERT_TRUE(WriteFileBytes(Path(), "[MAIN]\r\nIP=fritz.box\r\n"));
    auto dialog = Open();
    ExpectShowsStored(*dialog, false);

    // typed and saved: the dialog closes once the keyring has it
    Find<QLineEdit>(*dialog, "edtPassword")->setText(QStringLiteral("Erstes Passwört 1"));
    Find<QLineEdit>(*dialog, "edtBenutzer")->setText(QStringLiteral("admin"));
    QTest::mouseClick(Find<QPushButton>(*dialog, "btnSave"), Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible()) << "closed before the keyring answered";
    EXPECT_FALSE(Find<QPushButton>(*dialog, "btnSave")->isEnabled());
    EXPECT_TRUE(WaitFor([&dialog] { return !dialog->isVisible(); }, kWaitMs));
    EXPECT_EQ(Stored(QStringLiteral("fritz.box")), QStringLiteral("Erstes Passwört 1"));
    EXPECT_EQ(ReadFileBytes(Path()), "[MAIN]\r\nIP=fritz.box\r\nbenutzer=admin\r\n");

    // a dialog opened later says that one is stored, without showing it; leaving the field
    // empty keeps it
    dialog = Open();
    ExpectShowsStored(*dialog, true);
    Find<QLineEdit>(*dialog, "edtVorwahl")->setText(QStringLiteral("030"));
    SaveAndWaitForClose(*dialog);
    EXPECT_EQ(Stored(QStringLiteral("fritz.box")), QStringLiteral("Erstes Passwört 1"));

    // a new one replaces it
    dialog = Open();
    Find<QLineEdit>(*dialog, "edtPassword")->setText(QStringLiteral("zweites"));
    SaveAndWaitForClose(*dialog);
    EXPECT_EQ(Stored(QStringLiteral("fritz.box")), QStringLiteral("zweites"));

    // "entfernen" deletes it and empties the field
    dialog = Open();
    ExpectShowsStored(*dialog, true);
    Find<QLineEdit>(*dialog, "edtPassword")->setText(QStringLiteral("wird nicht gespeichert"));
    Find<QCheckBox>(*dialog, "chkRemovePassword")->setChecked(true);
    EXPECT_EQ(Find<QLineEdit>(*dialog, "edtPassword")->text(), QString());
    EXPECT_FALSE(Find<QLineEdit>(*dialog, "edtPassword")->isEnabled());
    SaveAndWaitForClose(*dialog);
    EXPECT_EQ(Stored(QStringLiteral("fritz.box")), std::nullopt);
    dialog = Open();
    ExpectShowsStored(*dialog, false);

    for (const char *password : {"Erstes Passwört 1", "zweites", "wird nicht gespeichert"})
        ExpectNotInTheFile(QString::fromUtf8(password));
    EXPECT_EQ(ReadFileBytes(Path()), "[MAIN]\r\nIP=fritz.box\r\nbenutzer=admin\r\nvorwahl=030\r\n");
}

TEST_F(SettingsDialogKeyring, APasswordGoesAlongWithTheAddressButNeverToAnotherRouter)
{
    Store(QStringLiteral("fritz.box"), QStringLiteral("vom Namen"));

    // the file names another router (changed by hand): its password is not fritz.box's
    ASSERT_TRUE(WriteFileBytes(Path(), "[MAIN]\r\nIP=10.0.0.1\r\n"));
    auto dialog = Open();
    ExpectShowsStored(*dialog, false);
    dialog.reset();

    // changed in the dialog from the name to the address, the password goes along
    ASSERT_TRUE(WriteFileBytes(Path(), "[MAIN]\r\nIP=fritz.box\r\n"));
    dialog = Open();
    ExpectShowsStored(*dialog, true);
    Find<QLineEdit>(*dialog, "edtIP")->setText(QStringLiteral("192.168.178.1"));
    SaveAndWaitForClose(*dialog);
    EXPECT_EQ(Stored(QStringLiteral("192.168.178.1")), QStringLiteral("vom Namen"));
    // the old entry stays, for a program folder that still uses the name
    EXPECT_EQ(Stored(QStringLiteral("fritz.box")), QStringLiteral("vom Namen"));
    dialog = Open();
    ExpectShowsStored(*dialog, true);

    // a password typed with a new address is that address's only
    Find<QLineEdit>(*dialog, "edtIP")->setText(QStringLiteral("10.0.0.1"));
    Find<QLineEdit>(*dialog, "edtPassword")->setText(QStringLiteral("neuer Router"));
    SaveAndWaitForClose(*dialog);
    EXPECT_EQ(Stored(QStringLiteral("10.0.0.1")), QStringLiteral("neuer Router"));
    EXPECT_EQ(Stored(QStringLiteral("192.168.178.1")), QStringLiteral("vom Namen"));

    for (const char *password : {"vom Namen", "neuer Router"})
        ExpectNotInTheFile(QString::fromUtf8(password));
    EXPECT_EQ(ReadFileBytes(Path()), "[MAIN]\r\nIP=10.0.0.1\r\n");
}

} // namespace
