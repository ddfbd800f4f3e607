#pragma once

#include "TClock.h"
#include "TLimits.h"
#include "TListLimits.h"

namespace platform {
class TSecretStore;
}

/// The waits and bounds of the main window's logic, and its clock. The defaults are the
/// program's; tests shorten the waits and set the clock.
struct TFormLimits
{
    /// First wait before reconnecting a lost call monitor connection; it doubles up to the
    /// maximum after every failed attempt.
    static constexpr int kFirstReconnectMs = 5000;
    static constexpr int kMaxReconnectMs = 60000;
    /// Bound of one connect to the call monitor.
    static constexpr int kConnectMs = platform::kConnectTimeoutMs;
    /// Length of one second of the start-up pause.
    static constexpr int kSecondMs = 1000;
    /// Length of one minute of the traffic refresh.
    static constexpr int kMinuteMs = 60000;
    /// Bounds of the rating request.
    static constexpr int kRatingConnectMs = platform::kConnectTimeoutMs;
    static constexpr int kRatingTotalMs = platform::kHttpTotalTimeoutMs;
    /// Bounds of the router and IP-echo page requests.
    static constexpr int kPageConnectMs = platform::kConnectTimeoutMs;
    static constexpr int kPageTotalMs = platform::kHttpTotalTimeoutMs;

    int FirstReconnectMs = kFirstReconnectMs;
    int MaxReconnectMs = kMaxReconnectMs;
    int ConnectMs = kConnectMs;
    int SecondMs = kSecondMs;
    int MinuteMs = kMinuteMs;
    int RatingConnectMs = kRatingConnectMs;
    int RatingTotalMs = kRatingTotalMs;
    /// Threads for the blocking work (rating, start-up pages, connects, router object); 0 runs
    /// each job on the window's thread when it is started, its result still coming back as a
    /// queued call (a fuzz target wants one thread).
    int JobThreads = 4;
    int PageConnectMs = kPageConnectMs;
    int PageTotalMs = kPageTotalMs;
    /// The time of the journal and log lines; never null, and it outlives the logic.
    const TClock *Clock = &TClock::System();
    /// Where the router password is read; null: the desktop's keyring. It outlives the logic.
    platform::TSecretStore *Secrets = nullptr;
    /// How often the router's phone books are read again.
    static constexpr int kPhoneBookRefreshMs = 6 * 60 * 60 * 1000;
    int PhoneBookRefreshMs = kPhoneBookRefreshMs;
    /// Bounds of each reading of the router's phone books and call list.
    router::TListLimits Lists;
};
