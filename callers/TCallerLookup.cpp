#include "TCallerLookup.h"

#include "TCallerSource.h"
#include "TCallersLog.h"

TCallerLookup &TCallerLookup::Add(const TCallerSource &aSource)
{
    fSources.append(&aSource);
    return *this;
}

TCallerName TCallerLookup::Find(const QString &aNumber) const
{
    for (const TCallerSource *source : fSources) {
        const std::optional<QString> name = source->Lookup(aNumber);
        qCDebug(LogCallers).noquote() << source->Title() << ":" << platform::LogNumber(aNumber) << "is"
                                      << (name ? platform::LogName(*name) : QStringLiteral("nobody"));
        if (name)
            return {*name, source->Title()};
        // a withheld number is nobody's in the router's books: only the own book may name it
        if (aNumber.isEmpty())
            break;
    }
    return TCallerName();
}
