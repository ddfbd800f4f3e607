#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QString>

namespace shell {

/// aText as a notification body: characters that would not be seen marked
/// (platform::VisibleText), CR LF as line breaks and '&', '<', '>' as entities, so that a
/// server that reads a subset of HTML shows the text as it is.
QString NotificationBody(const QString &aText);

} // namespace shell

/// Hands texts to the desktop's notification service (org.freedesktop.Notifications) on a
/// D-Bus connection, without waiting for its answer: app name "Tonwacht", the program icon,
/// the title as summary and the text as plain body. A notification replaces the one shown
/// before under the same title, as a new tray balloon replaces the old one.
class TNotifier : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TNotifier)

public:
    static inline const QString kService = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
    static inline const QString kAppName = QStringLiteral("Tonwacht");
    /// The program icon's name in the icon theme.
    static inline const QString kIconName = QStringLiteral("tonwacht");
    /// Longest wait for the service's answer to one notification.
    static constexpr int kReplyTimeoutMs = 5000;
    /// Longest wait for the bus daemon's answer whether the service is there.
    static constexpr int kBusTimeoutMs = 1000;

    /// A notifier that talks to the service on aBus (usually the session bus).
    explicit TNotifier(const QDBusConnection &aBus, QObject *aParent = nullptr);
    ~TNotifier() override;

    /// True when the connection is up and a program owns the service name, or the bus can
    /// start one. Asks the bus daemon and waits at most kBusTimeoutMs for each answer.
    bool Available() const;

    /// Sends a notification shown for aMilliseconds and returns at once. While the answer to
    /// an earlier one of the same title is outstanding, the newest text waits for it, so
    /// that it can name the one it replaces. A refusal is reported by Refused.
    void Notify(const QString &aTitle, const QString &aText, int aMilliseconds);

signals:
    /// The service took the notification titled aTitle and gave it aId.
    void Delivered(const QString &aTitle, uint aId);
    /// The service did not take a notification (it went away, failed or did not answer in
    /// time); the caller shows it another way.
    void Refused(const QString &aTitle, const QString &aText, int aMilliseconds);

private:
    struct TTitleState
    {
        uint fShownId = 0;
        bool fWaiting = false;
        bool fQueued = false;
        QString fQueuedText;
        int fQueuedMs = 0;
    };

    void Send(const QString &aTitle, const QString &aText, int aMilliseconds);
    void Answered(const QString &aTitle, const QString &aText, int aMilliseconds, bool aOk, uint aId);

    QDBusConnection fBus;
    QHash<QString, TTitleState> fTitles;
};
