// block, unblock and blocklist: the router's call barring list over TR-064.

#include <optional>
#include <utility>

#include <QCoreApplication>

#include "TBoxCommand.h"
#include "TBoxReports.h"
#include "TCallBarring.h"
#include "TCallerLookup.h"
#include "TIniFile.h"
#include "TLookupCommand.h"
#include "TReport.h"
#include "TSettings.h"
#include "TTr64Client.h"

using namespace boxcmd;

namespace {

TReport BlockReport(const QString &aNumber, const QString &aName, const QString &aId, bool aAdded)
{
    return TReport()
        .Add(QStringLiteral("Number"), aNumber)
        .Add(QStringLiteral("Name"), aName)
        .Add(QStringLiteral("Id"), Came(!aId.isEmpty(), aId))
        .Add(QStringLiteral("Added"), aAdded);
}

QString NameText(const QString &aName)
{
    return aName.isEmpty() ? QStringLiteral("–") : TerminalText(aName);
}

} // namespace

TBoxExit TBoxCommand::Block(TTr64Client &aClient)
{
    const QString number = fCommandArguments.first();
    if (const std::optional<TBookContact> entry = router::BarringEntryByNumber(aClient, number)) {
        //: %1 is the number, %2 the name of its entry on the list.
        Note(tr("%1 steht schon auf der Sperrliste des Routers: %2").arg(number, NameText(entry->Name)));
        if (fJson)
            Print(BlockReport(number, entry->Name, entry->UniqueId, false));
        return TBoxExit::Done;
    }
    QString name;
    if (fBarredName) {
        name = fBarredName->trimmed();
    } else {
        // named as lookup names a caller, the rating service left out: the router's books are
        // read over the same connection
        TLookupContext context = LookupContext();
        context.Client = &aClient;
        TCallerName known;
        if (const std::optional<TBoxExit> end = TLookupCommand(std::move(context)).FindInBooks(number, known))
            return *end;
        name = known.Found() ? known.Name : QCoreApplication::translate("TCallBarring", router::kBarredDefaultName);
    }
    const QString id = router::BlockNumber(aClient, number, name);
    if (fJson)
        Print(BlockReport(number, name, id, true));
    else
        //: %1 is the number, %2 the name it was put on the list under.
        fOutput += tr("%1 gesperrt: %2").arg(number, NameText(name)).toUtf8() + '\n';
    return TBoxExit::Done;
}

TBoxExit TBoxCommand::Unblock(TTr64Client &aClient)
{
    const QString number = fCommandArguments.first();
    const QString areaCode = TIniFile(fSettingsFile).ReadString(TSettings::kSection, TSettings::kVorwahl, QString());
    const QList<TBookContact> removed =
        router::UnblockNumber(aClient, number, areaCode, router::kOwnCountryCode, fListLimits);
    if (fJson) {
        QList<TReport> entries;
        for (const TBookContact &entry : removed)
            entries.append(BarredReport(entry));
        Print(TReport().Add(QStringLiteral("Number"), number).Add(QStringLiteral("Removed"), entries));
    } else {
        for (const TBookContact &entry : removed)
            //: %1 lists the numbers of the entry taken off the list, %2 is its name.
            fOutput += tr("%1 entsperrt: %2").arg(BarredNumbersText(entry), NameText(entry.Name)).toUtf8() + '\n';
    }
    if (removed.isEmpty())
        return Fail(TBoxExit::Failed, tr("%1 steht nicht auf der Sperrliste des Routers").arg(number));
    return TBoxExit::Done;
}

TBoxExit TBoxCommand::Blocklist(TTr64Client &aClient)
{
    const QList<TBookContact> entries = router::ReadCallBarringList(aClient, fListLimits);
    if (!fJson) {
        fOutput += BarredLines(entries);
        return TBoxExit::Done;
    }
    QList<TReport> reports;
    for (const TBookContact &entry : entries)
        reports.append(BarredReport(entry));
    Print(TReport().Add(QStringLiteral("Blocklist"), reports));
    return TBoxExit::Done;
}
