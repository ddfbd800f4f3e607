#include "TJobs.h"

#include <QCoreApplication>
#include <QEvent>

TJobs::TJobs(int aThreads, QObject *aParent)
    : QObject(aParent)
{
    fInline = aThreads <= 0;
    fPool.setMaxThreadCount(qMax(aThreads, 1));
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
    if (fInline) {
        Post(aJob());
        return;
    }
    fPool.start([this, job = std::move(aJob)] { Post(job()); });
}

void TJobs::Post(TApply aApply)
{
    // a queued call to this object: dropped when the object is gone by then
    QMetaObject::invokeMethod(
        this,
        [this, apply = std::move(aApply)] {
            --fPending;
            if (apply)
                apply();
        },
        Qt::QueuedConnection);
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
