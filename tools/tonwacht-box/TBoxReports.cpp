/*
 * Turns the router's records into TReport values for printing, and into aligned UTF-8 lines for
 * the text output of calls, phone book contacts and the call barring list. The report builders
 * mostly copy the values as they are and use Came to put a null where a value did not come. The
 * line builders first collect every row, then pad each column but the last to its widest entry,
 * and end each line with '\n'. Names, numbers, types and ids from the router go through
 * TerminalText only in the lines; the reports keep the raw texts.
 */
#include "TBoxReports.h"

#include <algorithm>

#include <QCoreApplication>

#include "TPlainText.h"

namespace boxcmd {

// a value that came, or null for one that did not
std::optional<QString> Came(bool aAnswered, const QString &aValue)
{
    // The report builders use it so that an absent value shows as null rather than as an empty
    // text; aValue is ignored when aAnswered is false.
    return aAnswered ? std::optional<QString>(aValue) : std::nullopt;
}

// The keys keep the record's field spelling, so renaming one here changes the printed key.
TReport BoxInfoReport(const TBoxInfo &aInfo)
{
    return TReport()
        .Add(QStringLiteral("Name"), aInfo.Name)
        .Add(QStringLiteral("HW"), aInfo.HW)
        .Add(QStringLiteral("Version"), aInfo.Version)
        .Add(QStringLiteral("Revision"), aInfo.Revision)
        .Add(QStringLiteral("Serial"), aInfo.Serial)
        .Add(QStringLiteral("OEM"), aInfo.OEM)
        .Add(QStringLiteral("Lang"), aInfo.Lang)
        .Add(QStringLiteral("Annex"), aInfo.Annex)
        .Add(QStringLiteral("Lab"), aInfo.Lab)
        .Add(QStringLiteral("Country"), aInfo.Country)
        .Add(QStringLiteral("Flag"), aInfo.Flag);
}

// Each field goes under its own name, in this order.
TReport DeviceReport(const TDevice &aDevice)
{
    return TReport()
        .Add(QStringLiteral("deviceType"), aDevice.deviceType)
        .Add(QStringLiteral("friendlyName"), aDevice.friendlyName)
        .Add(QStringLiteral("manufacturer"), aDevice.manufacturer)
        .Add(QStringLiteral("manufacturerURL"), aDevice.manufacturerURL)
        .Add(QStringLiteral("modelDescription"), aDevice.modelDescription)
        .Add(QStringLiteral("modelName"), aDevice.modelName)
        .Add(QStringLiteral("modelNumber"), aDevice.modelNumber)
        .Add(QStringLiteral("modelURL"), aDevice.modelURL)
        .Add(QStringLiteral("UDN"), aDevice.UDN)
        .Add(QStringLiteral("presentationURL"), aDevice.presentationURL);
}

TReport DslReport(const TDSL &aDsl, const QStringList &aMissing)
{
    // The table keeps each key beside the field it reads, so the key is also the text looked up in
    // aMissing; a name in aMissing that matches no key here has no effect.
    const std::pair<const char *, const QString *> fields[] = {{"LinkType", &aDsl.LinkType},
                                                               {"LinkStatus", &aDsl.LinkStatus},
                                                               {"ModulationType", &aDsl.ModulationType},
                                                               {"ATMEncapsulation", &aDsl.ATMEncapsulation},
                                                               {"WANAccessType", &aDsl.WANAccessType},
                                                               {"UpstreamMaxBR", &aDsl.UpstreamMaxBR},
                                                               {"DownstreamMaxBR", &aDsl.DownstreamMaxBR},
                                                               {"PhysLinkStatus", &aDsl.PhysLinkStatus},
                                                               {"DNSServer1", &aDsl.DNSServer1},
                                                               {"DNSServer2", &aDsl.DNSServer2},
                                                               {"VoipDNSServer1", &aDsl.VoipDNSServer1},
                                                               {"VoipDNSServer2", &aDsl.VoipDNSServer2}};
    TReport report;
    for (const auto &[name, value] : fields) {
        // The same QString serves as key and as search text; the match is exact and
        // case-sensitive, e.g. "LinkStatus" in aMissing nulls only that field.
        const QString field = QLatin1String(name);
        report.Add(field, Came(!aMissing.contains(field), *value));
    }
    return report;
}

QList<TReport> PhonesReport(const QList<TPhones> &aPhones)
{
    // Entries and their numbers keep the order of aPhones, each entry's numbers nested under
    // "Number".
    QList<TReport> entries;
    for (const TPhones &phone : aPhones) {
        QList<TReport> numbers;
        for (const TNumber &number : phone.Number)
            numbers.append(TReport()
                               .Add(QStringLiteral("Number"), number.Number)
                               .Add(QStringLiteral("Type"), number._Type)
                               .Add(QStringLiteral("Prio"), number.Prio));
        entries.append(TReport()
                           .Add(QStringLiteral("Name"), phone.Name)
                           .Add(QStringLiteral("Category"), phone.Category)
                           .Add(QStringLiteral("Number"), numbers));
    }
    return entries;
}

TReport RingBlockReport(const TNightServiceExtension &aValue)
{
    // The five values are copied as they are, with no check of the hours or minutes.
    return TReport()
        .Add(QStringLiteral("Active"), aValue.Active)
        .Add(QStringLiteral("StartHour"), aValue.StartHour)
        .Add(QStringLiteral("StartMinute"), aValue.StartMinute)
        .Add(QStringLiteral("EndHour"), aValue.EndHour)
        .Add(QStringLiteral("EndMinute"), aValue.EndMinute);
}

// "h:mm" of a call's length
QString DurationText(int aSeconds)
{
    // Hours are neither padded nor wrapped at 24, and leftover seconds are dropped: 3725 gives
    // 3725/3600 = 1 and 125/60 = 2, so "1:02"; 90000 gives "25:00". CallLines passes only
    // non-negative values.
    return QString::number(aSeconds / 3600) + u':' + QString::number(aSeconds % 3600 / 60).rightJustified(2, u'0');
}

// outside text for the terminal: characters that would not be seen (a terminal's escape
// sequences among them) marked, line breaks and tabs as blanks
QString TerminalText(const QString &aText)
{
    // Used for every router text that reaches the text output; the reports keep the raw value.
    return platform::ControlsAsSpaces(platform::VisibleText(aText));
}

// one line per call: date, kind, name, number, length; the columns as wide as their widest
// entry
QByteArray CallLines(const QList<TCall> &aCalls)
{
    const QString none = QStringLiteral("–");
    // the columns are as wide as their widest entry, so a translated word keeps them aligned
    //: The number column of the call list for a caller who withheld the number.
    const QString withheld = QCoreApplication::translate("TBoxReports", "unterdrückt");
    // Two passes: all rows are built first, so the widths are known before any line is written.
    QList<QStringList> rows;
    qsizetype kindWidth = 0;
    qsizetype nameWidth = 0;
    qsizetype numberWidth = 0;
    for (const TCall &call : aCalls) {
        const QString name = call.Name.isEmpty() ? none : TerminalText(call.Name);
        const QStringList row = {
            call.Date.isValid() ? call.Date.toString(QStringLiteral("dd.MM.yyyy hh:mm")) : none.leftJustified(16),
            router::CallKindText(call.Kind), name, call.Number.isEmpty() ? withheld : TerminalText(call.Number),
            call.DurationSeconds < 0 ? none : DurationText(call.DurationSeconds)};
        // Only kind, name and number need measuring: the date is fixed-width and the length is the
        // last column.
        kindWidth = qMax(kindWidth, row.at(1).size());
        nameWidth = qMax(nameWidth, row.at(2).size());
        numberWidth = qMax(numberWidth, row.at(3).size());
        rows.append(row);
    }
    QByteArray out;
    // leftJustified pads but never cuts, and the last column is not padded; an empty aCalls gives
    // an empty result.
    for (const QStringList &row : std::as_const(rows))
        out += (row.at(0) + QStringLiteral("  ") + row.at(1).leftJustified(kindWidth) + QStringLiteral("  ")
                + row.at(2).leftJustified(nameWidth) + QStringLiteral("  ") + row.at(3).leftJustified(numberWidth)
                + QStringLiteral("  ") + row.at(4))
                   .toUtf8()
            + '\n';
    return out;
}

TReport CallReport(const TCall &aCall)
{
    TReport report;
    // Kind uses the file text here, unlike CallKindText in CallLines; Date is ISO text or null
    // when invalid.
    report.Add(QStringLiteral("Id"), aCall.Id)
        .Add(QStringLiteral("Type"), aCall.Type)
        .Add(QStringLiteral("Kind"), router::CallKindFileText(aCall.Kind))
        .Add(QStringLiteral("Date"), Came(aCall.Date.isValid(), aCall.Date.toString(Qt::ISODate)))
        .Add(QStringLiteral("Name"), aCall.Name)
        .Add(QStringLiteral("Number"), aCall.Number)
        .Add(QStringLiteral("OwnNumber"), aCall.OwnNumber);
    // A negative length is null here, just as it is "–" in CallLines.
    if (aCall.DurationSeconds < 0)
        report.AddNull(QStringLiteral("DurationSeconds"));
    else
        report.Add(QStringLiteral("DurationSeconds"), aCall.DurationSeconds);
    return report.Add(QStringLiteral("Device"), aCall.Device);
}

TReport ContactReport(const TBookContact &aContact)
{
    // The numbers and types stay raw here; only ContactLines passes them through TerminalText.
    QList<TReport> numbers;
    for (const TBookNumber &number : aContact.Numbers)
        numbers.append(TReport()
                           .Add(QStringLiteral("Number"), number.Number)
                           .Add(QStringLiteral("Type"), number.Type)
                           .Add(QStringLiteral("Prio"), number.Prio));
    return TReport()
        .Add(QStringLiteral("Name"), aContact.Name)
        .Add(QStringLiteral("UniqueId"), aContact.UniqueId)
        .Add(QStringLiteral("Numbers"), numbers);
}

QByteArray ContactLines(const QList<TBookContact> &aContacts)
{
    const QString none = QStringLiteral("–");
    // The widths span every number of every contact in aContacts, measured in the same
    // TerminalText form that is printed, so all numbers of the book line up.
    qsizetype numberWidth = 0;
    qsizetype typeWidth = 0;
    for (const TBookContact &contact : aContacts)
        for (const TBookNumber &number : contact.Numbers) {
            numberWidth = qMax(numberWidth, TerminalText(number.Number).size());
            typeWidth = qMax(typeWidth, TerminalText(number.Type).size());
        }
    QByteArray out;
    for (const TBookContact &contact : aContacts) {
        // The name line comes before its numbers, with "–" for a contact without a name.
        out += (QStringLiteral("  ") + (contact.Name.isEmpty() ? none : TerminalText(contact.Name))).toUtf8() + '\n';
        for (const TBookNumber &number : contact.Numbers) {
            // Only prio 1 gets the "*"; any other prio adds nothing.
            QString line = QStringLiteral("    ") + TerminalText(number.Number).leftJustified(numberWidth)
                + QStringLiteral("  ") + TerminalText(number.Type).leftJustified(typeWidth)
                + (number.Prio == 1 ? QStringLiteral("  *") : QString());
            // no blanks at the end of a line whose type column stays empty
            while (line.endsWith(u' '))
                line.chop(1);
            out += line.toUtf8() + '\n';
        }
    }
    return out;
}

TReport BarredReport(const TBookContact &aEntry)
{
    // The raw numbers go into the report; BarredNumbersText is used only for the lines.
    QStringList numbers;
    for (const TBookNumber &number : aEntry.Numbers)
        numbers.append(number.Number);
    // Id becomes null when the entry has no UniqueId.
    return TReport()
        .Add(QStringLiteral("Name"), aEntry.Name)
        .Add(QStringLiteral("Numbers"), numbers)
        .Add(QStringLiteral("Id"), Came(!aEntry.UniqueId.isEmpty(), aEntry.UniqueId));
}

QString BarredNumbersText(const TBookContact &aEntry)
{
    QStringList numbers;
    for (const TBookNumber &number : aEntry.Numbers)
        numbers.append(TerminalText(number.Number));
    // An entry without numbers gives an empty text, which BarredLines shows as "–".
    return numbers.join(QStringLiteral(", "));
}

QByteArray BarredLines(const QList<TBookContact> &aEntries)
{
    const QString none = QStringLiteral("–");
    // Two passes as in CallLines: rows first, then the lines with the known widths.
    QList<QStringList> rows;
    qsizetype nameWidth = 0;
    qsizetype numbersWidth = 0;
    for (const TBookContact &entry : aEntries) {
        const QString numbers = BarredNumbersText(entry);
        // Each column shows "–" when its text is empty.
        const QStringList row = {entry.Name.isEmpty() ? none : TerminalText(entry.Name),
                                 numbers.isEmpty() ? none : numbers,
                                 entry.UniqueId.isEmpty() ? none : TerminalText(entry.UniqueId)};
        nameWidth = qMax(nameWidth, row.at(0).size());
        numbersWidth = qMax(numbersWidth, row.at(1).size());
        rows.append(row);
    }
    QByteArray out;
    // The id column is last and not padded, so lines end at their id.
    for (const QStringList &row : std::as_const(rows))
        out += (row.at(0).leftJustified(nameWidth) + QStringLiteral("  ") + row.at(1).leftJustified(numbersWidth)
                + QStringLiteral("  ") + row.at(2))
                   .toUtf8()
            + '\n';
    return out;
}

} // namespace boxcmd
