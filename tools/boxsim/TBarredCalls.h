#pragma once

#include <set>
#include <string>

class TTr64Sim;

/// What a router does with the calls of numbers on its barring list: it drops them, so the
/// call monitor never hears of them. Fed the call monitor lines in order, it tells which
/// belong to such a call: a RING from a barred number, and every later line of its
/// connection id up to its DISCONNECT.
class TBarredCalls
{
public:
    /// Whether aLine ("date;TYPE;id;…") belongs to a call from a number on aTr64's barring list.
    bool Dropped(const std::string &aLine, const TTr64Sim &aTr64);

private:
    std::set<std::string> fDropped; ///< connection ids of dropped calls still going on
};
