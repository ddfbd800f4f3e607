#pragma once

#include <optional>

#include <QString>

/// One place that may know who a number is: a phone book, the router's books, a rating
/// service. A new source is one new class behind this interface; TCallerLookup asks the
/// sources in the order it is given them.
class TCallerSource
{
public:
    virtual ~TCallerSource() = default;

    /// The name this source gives aNumber (as the call monitor reports it); nothing when it
    /// knows none. Safe on any thread. A source that asks a service may raise TError for an
    /// answer that cannot be read; one that cannot be reached knows nothing.
    virtual std::optional<QString> Lookup(const QString &aNumber) const = 0;
    /// The source's name for people, translated ("Telefonbuch", "Telefonbuch des Routers").
    virtual QString Title() const = 0;
};
