#pragma once

#include <QDateTime>

/// Where the program's time of day comes from: the system clock, or a clock a test sets.
class TClock
{
public:
    virtual ~TClock() = default;

    /// The current local date and time.
    virtual QDateTime Now() const = 0;

    /// The system's clock, shared by the whole process.
    static const TClock &System();
};

/// The system's clock.
class TSystemClock : public TClock
{
public:
    QDateTime Now() const override;
};

/// A clock that stands still at the time it was given (tests).
class TTestClock : public TClock
{
public:
    /// A clock standing at aNow.
    explicit TTestClock(const QDateTime &aNow);

    QDateTime Now() const override { return fNow; }
    /// Sets the time the clock shows.
    void Set(const QDateTime &aNow) { fNow = aNow; }
    /// Moves the clock on by aSeconds.
    void Advance(qint64 aSeconds) { fNow = fNow.addSecs(aSeconds); }

private:
    QDateTime fNow;
};
