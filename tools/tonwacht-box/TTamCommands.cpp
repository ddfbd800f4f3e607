// tam: the messages of the router's answering machines over TR-064, their recordings saved,
// marked as heard or deleted.

#include <optional>
#include <utility>

#include <QCoreApplication>
#include <QFileInfo>

#include "TAnsweringMachine.h"
#include "TBoxCommand.h"
#include "TBoxReports.h"
#include "TCallerLookup.h"
#include "TLookupCommand.h"
#include "TNewFile.h"
#include "TPlainText.h"
#include "TReport.h"
#include "TSaveCommands.h"
#include "TTr64Client.h"

using namespace boxcmd;

namespace {

/// A message as tam names it: "N" for message N of machine 0, "T:N" for machine T's.
struct TTamAddress
{
    int Tam = 0;
    int Index = 0;
};

bool ReadNumber(const QString &aText, int &aNumber)
{
    bool ok = false;
    aNumber = platform::IsAllDigits(aText) && aText.size() <= 9 ? aText.toInt(&ok) : -1;
    return ok;
}

std::optional<TTamAddress> ReadAddress(const QString &aText)
{
    TTamAddress address;
    const QStringList parts = aText.split(u':');
    if (parts.size() == 1 && ReadNumber(parts.at(0), address.Index))
        return address;
    if (parts.size() == 2 && ReadNumber(parts.at(0), address.Tam) && ReadNumber(parts.at(1), address.Index))
        return address;
    return std::nullopt;
}

QString AddressText(const router::TTamMessage &aMessage)
{
    const QString index = QString::number(aMessage.Index);
    return aMessage.Tam == 0 ? index : QString::number(aMessage.Tam) + u':' + index;
}

// the message at aAddress among aMessages; none when it is not there
std::optional<router::TTamMessage> Find(const QList<router::TTamMessage> &aMessages, const TTamAddress &aAddress)
{
    for (const router::TTamMessage &message : aMessages)
        if (message.Tam == aAddress.Tam && message.Index == aAddress.Index)
            return message;
    return std::nullopt;
}

} // namespace

bool TBoxCommand::TamOptionsFit()
{
    const bool save = !fSaveFile.isEmpty();
    const bool mark = !fMarkIndex.isEmpty();
    const bool remove = !fDeleteIndex.isEmpty();
    if (int(save) + int(mark) + int(remove) > 1 || (fNewOnly && (save || mark || remove))
        || (!save && !fCommandArguments.isEmpty())) {
        Fail(TBoxExit::Usage, tr("tam nimmt nur eine von --new, --save, --mark und --delete"));
        return false;
    }
    if (save && fCommandArguments.size() != 1) {
        //: INDEX and DATEI are the placeholders of the usage text.
        Fail(TBoxExit::Usage, tr("tam --save braucht INDEX und DATEI"));
        return false;
    }
    const QString address = save ? fSaveFile : mark ? fMarkIndex : fDeleteIndex;
    if ((save || mark || remove) && !ReadAddress(address)) {
        //: %1 is the value given; N and T:N stay as they are.
        Fail(TBoxExit::Usage,
             tr("ungültiger Index einer Nachricht: „%1“ (N oder T:N, wie tam sie zeigt)")
                 .arg(platform::ErrorExcerpt(address)));
        return false;
    }
    // asked before the router is, so that the recording is not fetched for nothing
    if (save && (QFileInfo(fCommandArguments.first()).exists() || QFileInfo(fCommandArguments.first()).isSymLink())) {
        Fail(TBoxExit::Usage, TakenText(fCommandArguments.first()));
        return false;
    }
    return true;
}

TBoxExit TBoxCommand::Tam(TTr64Client &aClient)
{
    const router::TTamMessages read = router::ReadTamMessages(aClient, fListLimits);
    for (const QString &note : read.Notes)
        Note(note);
    const QString given = !fSaveFile.isEmpty() ? fSaveFile : !fMarkIndex.isEmpty() ? fMarkIndex : fDeleteIndex;
    if (!given.isEmpty()) {
        const std::optional<router::TTamMessage> message = Find(read.Messages, *ReadAddress(given));
        if (!message)
            //: %1 is the message's index as tam shows it.
            return Fail(
                TBoxExit::Failed,
                tr("keine Nachricht %1 auf einem eingeschalteten Anrufbeantworter").arg(platform::ErrorExcerpt(given)));
        const QString address = AddressText(*message);
        if (!fSaveFile.isEmpty()) {
            const QString file = fCommandArguments.first();
            const QByteArray wav = router::DownloadTamMessage(aClient, *message);
            platform::WriteNewFile(file, wav);
            Print(TReport()
                      .Add(QStringLiteral("Message"), address)
                      .Add(QStringLiteral("File"), file)
                      .Add(QStringLiteral("Bytes"), qint64(wav.size())));
            return TBoxExit::Done;
        }
        if (!fMarkIndex.isEmpty()) {
            router::MarkTamMessage(aClient, message->Tam, message->Index, true);
            Print(TReport().Add(QStringLiteral("Marked"), address));
            return TBoxExit::Done;
        }
        const QString who = message->Number.isEmpty() ? tr("unterdrückter Nummer") : TerminalText(message->Number);
        //: The question before a message is deleted; %1 is its index, %2 its date, %3 the
        //: caller's number. The program takes j, ja, y and yes for yes: "[y/N]" in English.
        if (fConfirm
            && !fConfirm(tr("Nachricht %1 vom %2 von %3 löschen? [j/N] ")
                             .arg(address,
                                  message->Date.isValid() ? message->Date.toString(QStringLiteral("dd.MM.yyyy hh:mm"))
                                                          : QStringLiteral("–"),
                                  who)))
            return Fail(TBoxExit::Failed, tr("nichts gelöscht"));
        router::DeleteTamMessage(aClient, message->Tam, message->Index);
        Print(TReport().Add(QStringLiteral("Deleted"), address));
        return TBoxExit::Done;
    }

    QList<router::TTamMessage> messages;
    for (const router::TTamMessage &message : read.Messages)
        if (message.New || !fNewOnly)
            messages.append(message);
    // the router's name first, else what the books know, read once for all
    QStringList unnamed;
    for (const router::TTamMessage &message : std::as_const(messages))
        if (message.Name.isEmpty() && !message.Number.isEmpty() && !unnamed.contains(message.Number))
            unnamed.append(message.Number);
    QList<TCallerName> known;
    if (!unnamed.isEmpty()) {
        TLookupContext context = LookupContext();
        context.Client = &aClient;
        if (const std::optional<TBoxExit> end = TLookupCommand(std::move(context)).FindAllInBooks(unnamed, known))
            return *end;
    }
    const auto nameOf = [&unnamed, &known](const router::TTamMessage &aMessage) {
        if (!aMessage.Name.isEmpty())
            return aMessage.Name;
        const qsizetype at = aMessage.Number.isEmpty() ? -1 : unnamed.indexOf(aMessage.Number);
        return at < 0 ? QString() : known.value(at).Name;
    };
    if (fJson) {
        QList<TReport> entries;
        for (const router::TTamMessage &message : std::as_const(messages)) {
            const QString name = nameOf(message);
            TReport entry;
            entry.Add(QStringLiteral("Tam"), message.Tam)
                .Add(QStringLiteral("Index"), message.Index)
                .Add(QStringLiteral("Date"), Came(message.Date.isValid(), message.Date.toString(Qt::ISODate)))
                .Add(QStringLiteral("Number"), message.Number)
                .Add(QStringLiteral("Name"), Came(!name.isEmpty(), name));
            if (message.DurationSeconds < 0)
                entry.AddNull(QStringLiteral("DurationSeconds"));
            else
                entry.Add(QStringLiteral("DurationSeconds"), message.DurationSeconds);
            entries.append(entry.Add(QStringLiteral("New"), message.New));
        }
        Print(TReport().Add(QStringLiteral("Messages"), entries));
        return TBoxExit::Done;
    }
    // date, index, new or heard, length, number, name; columns as wide as their widest entry
    const QString none = QStringLiteral("–");
    QList<QStringList> rows;
    qsizetype widths[5] = {};
    for (const router::TTamMessage &message : std::as_const(messages)) {
        const QString name = nameOf(message);
        //: The states of a message on the answering machine: not heard yet, heard.
        const QStringList row = {message.Date.isValid() ? message.Date.toString(QStringLiteral("dd.MM.yyyy hh:mm"))
                                                        : none,
                                 AddressText(message), message.New ? tr("neu") : tr("gehört"),
                                 router::TamDurationText(message.DurationSeconds),
                                 //: The number column for a caller who withheld the number.
                                 message.Number.isEmpty() ? QCoreApplication::translate("TBoxReports", "unterdrückt")
                                                          : TerminalText(message.Number),
                                 name.isEmpty() ? none : TerminalText(name)};
        for (int i = 0; i < 5; ++i)
            widths[i] = qMax(widths[i], row.at(i).size());
        rows.append(row);
    }
    for (const QStringList &row : std::as_const(rows)) {
        QString line;
        for (int i = 0; i < 5; ++i)
            line += row.at(i).leftJustified(widths[i]) + QStringLiteral("  ");
        fOutput += (line + row.at(5)).toUtf8() + '\n';
    }
    return TBoxExit::Done;
}
