#include "TJobs.h"

#include <QCoreApplication>
#include <QEvent>

TJobs::TJobs(int aThreads, QObject *aParent)
    : QObject(aParent)
{
    fPool.setMaxThreadCount(aThreads);
    // a thread of the pool waits a while for the next job before it ends
    fPool.setExpiryTimeout(30000);
}

TJobs::~TJobs()
{
    Cancel(-1);
}

void TJobs::Run(TJob aJob)
{
    // after Cancel a job still runs: its transfers fail at once, and its result still comes
    ++fPending;
    fPool.start([this, job = std::move(aJob)] {
        TApply apply = job();
        // a queued call to this object: dropped when the object is gone by then
        QMetaObject::invokeMethod(
            this,
            [this, apply = std::move(apply)] {
                --fPending;
                if (apply)
                    apply();
            },
            Qt::QueuedConnection);
    });
}

bool TJobs::Cancel(int aWaitMs)
{
    fCancel = true;
    return fPool.waitForDone(aWaitMs);
}

void TJobs::ApplyFinished()
{
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}
