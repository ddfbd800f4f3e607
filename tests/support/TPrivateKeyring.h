#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

/// A D-Bus session bus of the test's own (dbus-daemon), and on it, when asked, a real Secret
/// Service: gnome-keyring-daemon with its login keyring created and unlocked in a temporary
/// folder. It never meets the user's own bus or keyring: the bus starts no service by
/// itself, and the keyring's home, data and runtime folders are the test's.
class TPrivateKeyring
{
public:
    enum class TKind
    {
        BusOnly,
        WithKeyring
    };

    TPrivateKeyring() = default;
    /// Stops what was started.
    ~TPrivateKeyring();
    Q_DISABLE_COPY_MOVE(TPrivateKeyring)

    /// Starts the bus, and the keyring for WithKeyring, and waits until the keyring owns its
    /// name on the bus. Returns false with the reason in aWhyNot; aMissing then tells whether
    /// a program is not installed (a reason to skip, not a failure).
    bool Start(TKind aKind, QString &aWhyNot, bool &aMissing);
    /// Ends the keyring and the bus, by their process ids; puts back what UseInThisProcess
    /// changed.
    void Stop();

    /// The bus's address.
    QString Address() const { return fAddress; }
    /// The environment of the system for a child process, with this bus as its session bus
    /// and no desktop name (which could make the keyring library look for KWallet instead).
    QProcessEnvironment Environment() const;
    /// Makes this process use the bus from now on. The keyring library keeps its first
    /// connection for the life of the process, so a process uses one bus only.
    void UseInThisProcess();

private:
    QTemporaryDir fDir;
    QProcess fBus;
    QProcess fKeyring;
    QString fAddress;
    QList<QPair<QByteArray, QByteArray>> fSaved;
    bool fSavedAny = false;
};

/// A test program's one keyring, started before its first test and stopped after its last.
/// Register it with testing::AddGlobalTestEnvironment.
class TKeyringEnvironment : public testing::Environment
{
public:
    void SetUp() override;
    void TearDown() override;

    /// The running keyring, or null with the reason in Problem(): then a test skips (a
    /// program is missing) or fails (it would not start).
    static TPrivateKeyring *Keyring();
    static QString Problem();
    static bool Missing();
};

/// Skips the test when the keyring's programs are not installed; fails it when they are but
/// the keyring would not start.
#define REQUIRE_KEYRING()                                                                                              \
    do {                                                                                                               \
        if (!TKeyringEnvironment::Keyring()) {                                                                         \
            if (TKeyringEnvironment::Missing())                                                                        \
                GTEST_SKIP() << TKeyringEnvironment::Problem().toStdString();                                          \
            FAIL() << TKeyringEnvironment::Problem().toStdString();                                                    \
        }                                                                                                              \
    } while (false)
