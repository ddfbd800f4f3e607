#pragma once

#include <QList>
#include <QString>

class TCallerSource;

/// Who a number is, and which source said so.
struct TCallerName
{
    QString Name;   ///< empty when no source knows the number
    QString Source; ///< the source's TCallerSource::Title; empty with Name

    bool Found() const { return !Name.isEmpty(); }
};

/// Names callers from sources asked in a fixed order, the first that knows a number naming
/// it: the local phone book before the router's books, as the window has always asked them.
/// Adding a source is one more Add. The sources are not owned; they must outlive the lookup.
class TCallerLookup
{
public:
    /// Asks aSource after the sources added before it.
    TCallerLookup &Add(const TCallerSource &aSource);

    /// The first source's name for aNumber; an empty TCallerName when none knows it. An
    /// empty (withheld) number is asked of the first source only. Raises what a source raises.
    /// Safe on any thread when the sources are.
    TCallerName Find(const QString &aNumber) const;

private:
    QList<const TCallerSource *> fSources;
};
