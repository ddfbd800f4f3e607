#pragma once

namespace router {

/// Bounds of reading the router's lists over TR-064, so that a router naming a great many
/// phone books, or answering slowly, cannot keep a reading going for ever. The defaults are
/// the program's; tests shorten them.
struct TListLimits
{
    /// Most phone books read of those the router names; the first ones are read.
    static constexpr int kMaxPhoneBooks = 64;
    /// Longest time of one reading: all phone books together, or the call list. No request
    /// starts once it is over, and one under way ends with it.
    static constexpr int kTotalTimeMs = 60000;

    int MaxPhoneBooks = kMaxPhoneBooks;
    int TotalTimeMs = kTotalTimeMs;
};

} // namespace router
