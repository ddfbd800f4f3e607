#pragma once

#include <functional>
#include <memory>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QString>
#include <QThread>

/// Handles events until aCondition holds or aTimeoutMs passed; returns the condition.
inline bool WaitFor(const std::function<bool()> &aCondition, int aTimeoutMs = 5000)
{
    const QDeadlineTimer deadline(aTimeoutMs);
    while (!aCondition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

/// Handles events until everything posted to this thread before the call has been handled:
/// a queued call posted now runs after all of them. False when that took longer than
/// aTimeoutMs.
inline bool WaitForPosted(int aTimeoutMs = 5000)
{
    const auto reached = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [reached] { *reached = true; }, Qt::QueuedConnection);
    return WaitFor([&reached] { return *reached; }, aTimeoutMs);
}

/// Handles events until a file exists at aPath or aTimeoutMs passed; returns whether it
/// exists. A file that its writer fills under another name and then renames is complete
/// once it exists.
inline bool WaitForFile(const QString &aPath, int aTimeoutMs = 5000)
{
    return WaitFor([&aPath] { return QFile::exists(aPath); }, aTimeoutMs);
}
