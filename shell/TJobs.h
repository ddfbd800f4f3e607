#pragma once

#include <atomic>
#include <functional>

#include <QObject>
#include <QThreadPool>

/// Runs the window logic's blocking work (network exchanges and the reading of what they
/// bring) on threads of its own, so that the thread that owns this object never waits on
/// it. A job returns what is to be done with its result; that runs later on the owner's
/// thread, in the order the jobs finish. Q_OBJECT is not needed: results come back as
/// queued calls on this object.
class TJobs : public QObject
{
    Q_DISABLE_COPY_MOVE(TJobs)

public:
    /// What a job hands back: run on the owner's thread.
    using TApply = std::function<void()>;
    /// The blocking work; it must not touch the window, and must catch what it raises.
    using TJob = std::function<TApply()>;

    /// aThreads jobs may run at the same time; with 0, each job runs on this object's thread
    /// when it is started, and its result still comes back as a queued call.
    explicit TJobs(int aThreads, QObject *aParent = nullptr);
    /// Cancels what runs and waits for it to end; results not yet applied are dropped.
    ~TJobs() override;

    /// Runs aJob on a thread of the pool; what it returns runs afterwards on this object's
    /// thread. After Cancel the job still runs, its transfers failing at once.
    void Run(TJob aJob);
    /// Jobs started whose result has not been applied yet.
    int Pending() const { return fPending; }
    /// Asks every transfer, running or to come, to end at its next step (THttpOptions::fCancel)
    /// and waits at most aWaitMs (-1: as long as it takes) for the jobs to end. True when
    /// none runs any more; their results are then waiting to be applied (ApplyFinished).
    bool Cancel(int aWaitMs);
    /// Applies at once the results that came back but were not applied yet.
    void ApplyFinished();
    /// The flag every transfer of a job is to watch.
    const std::atomic<bool> *CancelFlag() const { return &fCancel; }

private:
    void Post(TApply aApply);

    QThreadPool fPool;
    bool fInline = false;
    std::atomic<bool> fCancel {false};
    int fPending = 0;
};
