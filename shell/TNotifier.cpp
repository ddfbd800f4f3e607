#include "TNotifier.h"

#include <utility>

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

#include "TPlainText.h"

namespace shell {

QString NotificationBody(const QString &aText)
{
    const QString shown = platform::VisibleText(aText);
    QString body;
    body.reserve(shown.size());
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
}

TNotifier::~TNotifier() = default;

bool TNotifier::Available() const
{
    if (!fBus.isConnected())
        return false;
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

void TNotifier::Notify(const QString &aTitle, const QString &aText, int aMilliseconds)
{
    TTitleState &state = fTitles[aTitle];
    if (state.fWaiting) {
        state.fQueued = true;
        state.fQueuedText = aText;
        state.fQueuedMs = aMilliseconds;
        return;
    }
    Send(aTitle, aText, aMilliseconds);
}

void TNotifier::Send(const QString &aTitle, const QString &aText, int aMilliseconds)
{
    TTitleState &state = fTitles[aTitle];
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
    call << kAppName << state.fShownId << kIconName << platform::VisibleText(aTitle) << shell::NotificationBody(aText)
         << QStringList() << QVariantMap() << aMilliseconds;
    state.fWaiting = true;
    auto *watcher = new QDBusPendingCallWatcher(fBus.asyncCall(call, kReplyTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, watcher, aTitle, aText, aMilliseconds](QDBusPendingCallWatcher *) {
                watcher->deleteLater();
                const QDBusPendingReply<uint> reply = *watcher;
                Answered(aTitle, aText, aMilliseconds, !reply.isError(), reply.isError() ? 0U : reply.value());
            });
}

void TNotifier::Answered(const QString &aTitle, const QString &aText, int aMilliseconds, bool aOk, uint aId)
{
    TTitleState &state = fTitles[aTitle];
    state.fWaiting = false;
    state.fShownId = aOk ? aId : 0;
    const bool replaced = state.fQueued;
    if (replaced) {
        // the newer text replaces this one anyway: send it, naming what is now on screen
        state.fQueued = false;
        Send(aTitle, std::exchange(state.fQueuedText, QString()), state.fQueuedMs);
    }
    if (aOk)
        emit Delivered(aTitle, aId);
    else if (!replaced)
        emit Refused(aTitle, aText, aMilliseconds);
}
