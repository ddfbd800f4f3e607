#pragma once

#include <QDBusConnection>
#include <QDBusMessage> // whole, not declared: moc's code for the slots below needs it
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace shell {

/// aText as a notification body: characters that would not be seen marked
/// (platform::VisibleText), CR LF as line breaks and '&', '<', '>' as entities, so that a
/// server that reads a subset of HTML shows the text as it is.
QString NotificationBody(const QString &aText);

} // namespace shell

/// A button on a notification: Key comes back in TNotifier::ActionChosen when it is pressed,
/// Label is the (translated) text on the button.
struct TNotifyAction
{
    QString Key;
    QString Label;
};

/// Hands texts to the desktop's notification service (org.freedesktop.Notifications) on a
/// D-Bus connection, without waiting for its answer: app name "Tonwacht", the program icon,
/// the title as summary and the text as plain body. A notification replaces the one shown
/// before under the same title, as a new tray balloon replaces the old one. Asks the service
/// once whether it shows buttons (and again when another program takes the service over),
/// and reports a pressed button of its own notifications by ActionChosen.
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
    /// Longest wait for the service's answer to one notification or to the question what it
    /// can show.
    static constexpr int kReplyTimeoutMs = 5000;
    /// Longest wait for the bus daemon's answer whether the service is there.
    static constexpr int kBusTimeoutMs = 1000;

    /// A notifier that talks to the service on aBus (usually the session bus). Asks the
    /// service what it can show without waiting for the answer.
    explicit TNotifier(const QDBusConnection &aBus, QObject *aParent = nullptr);
    ~TNotifier() override;

    /// True when the connection is up and a program owns the service name, or the bus can
    /// start one. Asks the bus daemon and waits at most kBusTimeoutMs for each answer.
    bool Available() const;

    /// True when the service answered that it shows buttons on notifications; false before
    /// its answer, when it did not answer within kReplyTimeoutMs or has no buttons, and
    /// again from the moment another program takes the service over until that one answers.
    bool HasActions() const { return fHasActions; }

    /// Sends a notification shown for aMilliseconds and returns at once. It carries the
    /// buttons aActions when HasActions() is true at the time it is sent, else it goes out
    /// without them. While the answer to an earlier one of the same title is outstanding, the
    /// newest text (with its own buttons) waits for it, so that it can name the one it
    /// replaces. A refusal is reported by Refused.
    void Notify(const QString &aTitle, const QString &aText, int aMilliseconds,
                const QList<TNotifyAction> &aActions = {});

signals:
    /// The service took the notification titled aTitle and gave it aId.
    void Delivered(const QString &aTitle, uint aId);
    /// The service did not take a notification (it went away, failed or did not answer in
    /// time); the caller shows it another way.
    void Refused(const QString &aTitle, const QString &aText, int aMilliseconds);
    /// The button aKey was pressed on a notification titled aTitle that this notifier sent
    /// with that key and that has been neither closed nor replaced since. Buttons of other
    /// programs' notifications and keys not sent are not reported.
    void ActionChosen(const QString &aTitle, const QString &aKey);

private slots:
    void ActionInvoked(uint aId, const QString &aKey, const QDBusMessage &aMessage);
    void NotificationClosed(uint aId, uint aReason, const QDBusMessage &aMessage);
    void OwnerChanged(const QString &aService, const QString &aOldOwner, const QString &aNewOwner);

private:
    struct TTitleState
    {
        uint fShownId = 0;
        bool fWaiting = false;
        bool fQueued = false;
        QString fQueuedText;
        int fQueuedMs = 0;
        QList<TNotifyAction> fQueuedActions;
    };
    /// A notification on screen that carries buttons.
    struct TShown
    {
        QString fTitle;
        QStringList fKeys;
        QString fServer; // the unique bus name of the program that gave the id
    };
    /// The outcome of one Notify call.
    struct TAnswer
    {
        bool fOk = false;
        uint fId = 0;
        QString fServer;
    };

    void AskCapabilities();
    void Send(const QString &aTitle, const QString &aText, int aMilliseconds, const QList<TNotifyAction> &aActions);
    void Answered(const QString &aTitle, const QString &aText, int aMilliseconds, const QStringList &aKeys,
                  const TAnswer &aAnswer);

    QDBusConnection fBus;
    QHash<QString, TTitleState> fTitles;
    QHash<uint, TShown> fShown;
    bool fHasActions = false;
    // counts the questions for the capabilities: only the answer to the latest one counts
    quint64 fQuestion = 0;
};
