/*
 * Sends desktop notifications over D-Bus without blocking and keeps, for each title, the id now on
 * screen, so that each new notification replaces the one before it. Notify either holds the text
 * back while an earlier answer for that title is outstanding, or hands it to Send. The reply from
 * Send lands in Answered, which records the id, keeps buttoned notifications in fShown, sends any
 * held-back text and then emits Delivered or Refused. ActionInvoked and NotificationClosed only
 * act on entries in fShown whose id and sending program match. OwnerChanged wipes every id, and
 * fQuestion makes stale capability answers be ignored.
 */
#include "TNotifier.h"

#include <utility>

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QStringList>
#include <QVariantMap>

#include "TPlainText.h"

namespace shell {

QString NotificationBody(const QString &aText)
{
    const QString shown = platform::VisibleText(aText);
    QString body;
    body.reserve(shown.size());
    // A CR is dropped only when an LF follows it, so a lone CR is kept. Example: "a<b\r\nc"
    // becomes "a&lt;b\nc", provided VisibleText leaves these characters unchanged.
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QChar c = shown.at(i);
        if (c == u'&')
            body += QStringLiteral("&amp;");
        else if (c == u'<')
            body += QStringLiteral("&lt;");
        else if (c == u'>')
            body += QStringLiteral("&gt;");
        else if (c == u'\r' && i + 1 < shown.size() && shown.at(i + 1) == u'\n')
            continue;
        else
            body += c;
    }
    return body;
}

} // namespace shell

TNotifier::TNotifier(const QDBusConnection &aBus, QObject *aParent)
    : QObject(aParent)
    , fBus(aBus)
{
    // Without a connection no signal is hooked up and no question is asked, so HasActions stays
    // false.
    if (!fBus.isConnected())
        return;
    // the sender of a signal is compared with the program that gave the id; naming the
    // service here instead would make Qt ask the bus daemon for its owner and wait
    fBus.connect(QString(), kPath, kService, QStringLiteral("ActionInvoked"), this,
                 SLOT(ActionInvoked(uint, QString, QDBusMessage)));
    fBus.connect(QString(), kPath, kService, QStringLiteral("NotificationClosed"), this,
                 SLOT(NotificationClosed(uint, uint, QDBusMessage)));
    // The watcher is a child of this notifier, so it lives exactly as long as the notifier does.
    auto *owner = new QDBusServiceWatcher(kService, fBus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(owner, &QDBusServiceWatcher::serviceOwnerChanged, this, &TNotifier::OwnerChanged);
    AskCapabilities();
}

TNotifier::~TNotifier() = default;

bool TNotifier::Available() const
{
    if (!fBus.isConnected())
        return false;
    // Each question blocks for up to kBusTimeoutMs; an error or an empty reply gives a null
    // QVariant, which reads as false or as an empty list.
    const auto ask = [this](const QString &aMethod, const QVariantList &aArguments) {
        QDBusMessage question = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                               QStringLiteral("/org/freedesktop/DBus"),
                                                               QStringLiteral("org.freedesktop.DBus"), aMethod);
        question.setArguments(aArguments);
        const QDBusMessage answer = fBus.call(question, QDBus::Block, kBusTimeoutMs);
        return answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty() ? answer.arguments().first()
                                                                                            : QVariant();
    };
    if (ask(QStringLiteral("NameHasOwner"), {kService}).toBool())
        return true;
    // servers such as dunst are started by the bus on the first notification
    return ask(QStringLiteral("ListActivatableNames"), {}).toStringList().contains(kService);
}

void TNotifier::Notify(const QString &aTitle, const QString &aText, int aMilliseconds,
                       const QList<TNotifyAction> &aActions)
{
    // operator[] creates a default state for a new title, so its first notification goes out with
    // id 0 and replaces nothing.
    TTitleState &state = fTitles[aTitle];
    // Only the newest text waits. Example: A, B and C are sent while A's answer is outstanding; B
    // is overwritten by C, and C is sent once A is answered.
    if (state.fWaiting) {
        state.fQueued = true;
        state.fQueuedText = aText;
        state.fQueuedMs = aMilliseconds;
        state.fQueuedActions = aActions;
        return;
    }
    Send(aTitle, aText, aMilliseconds, aActions);
}

void TNotifier::AskCapabilities()
{
    fHasActions = false;
    // The number is taken before the call, so an answer that arrives after a newer question, or
    // after OwnerChanged has raised the counter, is dropped.
    const quint64 question = ++fQuestion;
    const QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("GetCapabilities"));
    auto *watcher = new QDBusPendingCallWatcher(fBus.asyncCall(call, kReplyTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, question](QDBusPendingCallWatcher *) {
        watcher->deleteLater();
        const QDBusPendingReply<QStringList> reply = *watcher;
        if (question == fQuestion)
            fHasActions = !reply.isError() && reply.value().contains(QStringLiteral("actions"));
    });
}

void TNotifier::Send(const QString &aTitle, const QString &aText, int aMilliseconds,
                     const QList<TNotifyAction> &aActions)
{
    TTitleState &state = fTitles[aTitle];
    QStringList actions;
    QStringList keys;
    // Keys are collected only when the service has buttons; empty keys keep the notification out
    // of fShown.
    if (fHasActions) {
        for (const TNotifyAction &action : aActions) {
            actions << action.Key << platform::VisibleText(action.Label);
            keys << action.Key;
        }
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
    // The arguments follow the Notify call's order: app name, id to replace, icon, summary, body,
    // actions, hints, timeout.
    call << kAppName << state.fShownId << kIconName << platform::VisibleText(aTitle) << shell::NotificationBody(aText)
         << actions << QVariantMap() << aMilliseconds;
    // This is set before the call, so a Notify for the same title made before the reply arrives is
    // held back.
    state.fWaiting = true;
    auto *watcher = new QDBusPendingCallWatcher(fBus.asyncCall(call, kReplyTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, watcher, aTitle, aText, aMilliseconds, keys](QDBusPendingCallWatcher *) {
                watcher->deleteLater();
                const QDBusPendingReply<uint> reply = *watcher;
                TAnswer answer;
                answer.fOk = !reply.isError();
                if (answer.fOk) {
                    answer.fId = reply.value();
                    // This is the unique bus name of the program that answered; signals are later
                    // matched against it.
                    answer.fServer = reply.reply().service();
                }
                Answered(aTitle, aText, aMilliseconds, keys, answer);
            });
}

void TNotifier::Answered(const QString &aTitle, const QString &aText, int aMilliseconds, const QStringList &aKeys,
                         const TAnswer &aAnswer)
{
    TTitleState &state = fTitles[aTitle];
    state.fWaiting = false;
    if (aAnswer.fOk) {
        // the new notification took the place of the one shown before, and with it its buttons
        fShown.remove(state.fShownId);
        fShown.remove(aAnswer.fId);
        if (!aKeys.isEmpty())
            fShown.insert(aAnswer.fId, TShown {aTitle, aKeys, aAnswer.fServer});
    }
    // After a failure the id goes back to 0, so the next notification starts fresh instead of
    // naming one that is unknown.
    state.fShownId = aAnswer.fOk ? aAnswer.fId : 0;
    const bool replaced = state.fQueued;
    if (replaced) {
        // the newer text replaces this one anyway: send it, naming what is now on screen
        state.fQueued = false;
        Send(aTitle, std::exchange(state.fQueuedText, QString()), state.fQueuedMs,
             std::exchange(state.fQueuedActions, {}));
    }
    // A failure is not reported when held-back text was just sent, since the newer text takes its
    // place.
    if (aAnswer.fOk)
        emit Delivered(aTitle, aAnswer.fId);
    else if (!replaced)
        emit Refused(aTitle, aText, aMilliseconds);
}

void TNotifier::ActionInvoked(uint aId, const QString &aKey, const QDBusMessage &aMessage)
{
    const auto shown = fShown.constFind(aId);
    // Ids that are unknown, signals from another program and keys that were never sent are all
    // ignored.
    if (shown == fShown.cend() || shown->fServer != aMessage.service() || !shown->fKeys.contains(aKey))
        return;
    // The title is copied before the emit, because a connected slot may change fShown and so
    // invalidate the iterator.
    const QString title = shown->fTitle;
    emit ActionChosen(title, aKey);
}

void TNotifier::NotificationClosed(uint aId, uint, const QDBusMessage &aMessage)
{
    const auto shown = fShown.find(aId);
    if (shown != fShown.end() && shown->fServer == aMessage.service())
        fShown.erase(shown);
}

void TNotifier::OwnerChanged(const QString &, const QString &, const QString &aNewOwner)
{
    // the ids came from the program that left: the new one may give them to other programs'
    // notifications, which must neither be replaced nor answered for
    fShown.clear();
    for (TTitleState &state : fTitles)
        state.fShownId = 0;
    fHasActions = false;
    ++fQuestion;
    // An empty new owner means the service is gone, so no question is asked; the counter was
    // already raised to drop any answer still pending from the old owner.
    if (!aNewOwner.isEmpty())
        AskCapabilities();
}
