/*
 * Handles the router's call barring list over TR-064 through the service named by kOnTelService.
 * Barring entries come back as phone-book XML and are read with ReadRouterPhoneBooks into
 * TBookContact values. Blocking sends one entry written by BarringEntryXml. Unblocking first reads
 * the whole list and picks every entry with a number equal to the given one, BarredEntriesOf doing
 * the comparison. It then deletes each of those entries by its unique id.
 */
#include "TCallBarring.h"

#include <QDeadlineTimer>
#include <QXmlStreamWriter>

#include "TDeadlineScope.h"
#include "TError.h"
#include "TRouterTelephony.h"
#include "TTr64Client.h"

namespace router {

namespace {

QString OnTel()
{
    return QString::fromLatin1(kOnTelService);
}

// the one contact of an entry the router gave for a single number; none when it gave none
std::optional<TBookContact> OnlyContact(const QString &aXml)
{
    // A blank answer means the router gave no entry, so no parsing is tried.
    if (aXml.trimmed().isEmpty())
        return std::nullopt;
    //: names the document in "XML-Fehler in %1"
    const QList<TRouterPhoneBook> books = ReadRouterPhoneBooks(
        aXml.toUtf8(), QCoreApplication::translate("TCallBarring", "dem Eintrag der Sperrliste"), 1);
    for (const TRouterPhoneBook &book : books)
        if (!book.Contacts.isEmpty())
            return book.Contacts.first();
    return std::nullopt;
}

} // namespace

QList<TBookContact> ReadCallBarringList(TTr64Client &aClient, const TListLimits &aLimits)
{
    const QDeadlineTimer deadline(aLimits.TotalTimeMs);
    const TDeadlineScope bounded(aClient, deadline);
    const QString url =
        aClient.Call(OnTel(), QStringLiteral("GetCallBarringList")).value(QStringLiteral("NewPhonebookURL"));
    if (url.trimmed().isEmpty())
        throw TTr64Error(
            TTr64Error::TKind::NotTr64,
            QCoreApplication::translate("TCallBarring", "Der Router nennt keine Adresse seiner Sperrliste"));
    //: names the document in "XML-Fehler in %1"
    const QList<TRouterPhoneBook> books = ReadRouterPhoneBooks(
        aClient.Download(url), QCoreApplication::translate("TCallBarring", "der Sperrliste des Routers"),
        kMaxBarringEntries);
    QList<TBookContact> entries;
    // The cap counts entries over all books together, so the first kMaxBarringEntries in the
    // router's order are kept and the rest are dropped.
    for (const TRouterPhoneBook &book : books)
        for (const TBookContact &contact : book.Contacts)
            if (entries.size() < kMaxBarringEntries)
                entries.append(contact);
    return entries;
}

std::optional<TBookContact> BarringEntryByNumber(TTr64Client &aClient, const QString &aNumber)
{
    try {
        const QMap<QString, QString> answer =
            aClient.Call(OnTel(), QStringLiteral("GetCallBarringEntryByNum"), {{QStringLiteral("NewNumber"), aNumber}});
        return OnlyContact(answer.value(QStringLiteral("NewPhonebookEntryData")));
    } catch (const TTr64Error &error) {
        // The fault code kNoSuchBarringEntry means no entry matches the number, so it becomes an
        // empty result; any other error is raised again.
        if (error.Kind() == TTr64Error::TKind::SoapFault && error.FaultCode() == kNoSuchBarringEntry)
            return std::nullopt;
        throw;
    }
}

QString BlockNumber(TTr64Client &aClient, const QString &aNumber, const QString &aName)
{
    const QMap<QString, QString> answer =
        aClient.Call(OnTel(), QStringLiteral("SetCallBarringEntry"),
                     {{QStringLiteral("NewPhonebookEntryData"), QString::fromUtf8(BarringEntryXml(aNumber, aName))}});
    // The router's unique id for the new entry, trimmed; it is empty when the answer carries none.
    return answer.value(QStringLiteral("NewPhonebookEntryUniqueID")).trimmed();
}

QList<TBookContact> BarredEntriesOf(const QList<TBookContact> &aList, const QString &aNumber, const QString &aAreaCode,
                                    const QString &aCountryCode)
{
    QList<TBookContact> found;
    // A number whose key is empty matches no entry, so the list is not searched at all.
    if (NumberKey(aNumber, aAreaCode, aCountryCode).isEmpty())
        return found;
    for (const TBookContact &entry : aList)
        for (const TBookNumber &number : entry.Numbers)
            if (SameNumber(number.Number, aNumber, aAreaCode, aCountryCode)) {
                found.append(entry);
                // An entry with several matching numbers is added only once.
                break;
            }
    return found;
}

QList<TBookContact> UnblockNumber(TTr64Client &aClient, const QString &aNumber, const QString &aAreaCode,
                                  const QString &aCountryCode, const TListLimits &aLimits)
{
    QList<TBookContact> found =
        BarredEntriesOf(ReadCallBarringList(aClient, aLimits), aNumber, aAreaCode, aCountryCode);
    for (const TBookContact &entry : found) {
        // The check runs entry by entry, so entries before one without an id have already been
        // deleted when the error is raised.
        if (entry.UniqueId.isEmpty())
            throw TTr64Error(TTr64Error::TKind::NotTr64,
                             QCoreApplication::translate("TCallBarring",
                                                         "Der Router nennt für einen Eintrag der Sperrliste keine "
                                                         "Kennung; er lässt sich nicht löschen"));
        aClient.Call(OnTel(), QStringLiteral("DeleteCallBarringEntryUID"),
                     {{QStringLiteral("NewPhonebookEntryUniqueID"), entry.UniqueId}});
    }
    // Returns the entries that matched, which are the ones deleted; the list is empty when the
    // number was not barred.
    return found;
}

QByteArray BarringEntryXml(const QString &aNumber, const QString &aName)
{
    QByteArray xml;
    // QXmlStreamWriter escapes the name and the number as text, so characters like "<" or "&" in
    // them cannot change the entry's structure; BlockNumber reads the bytes back as UTF-8.
    QXmlStreamWriter writer(&xml);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("contact"));
    writer.writeTextElement(QStringLiteral("category"), QStringLiteral("0"));
    writer.writeStartElement(QStringLiteral("person"));
    writer.writeTextElement(QStringLiteral("realName"), aName);
    writer.writeEndElement();
    writer.writeStartElement(QStringLiteral("telephony"));
    writer.writeStartElement(QStringLiteral("number"));
    writer.writeAttribute(QStringLiteral("type"), QStringLiteral("home"));
    writer.writeAttribute(QStringLiteral("prio"), QStringLiteral("1"));
    writer.writeAttribute(QStringLiteral("id"), QStringLiteral("0"));
    writer.writeCharacters(aNumber);
    writer.writeEndElement();
    writer.writeEndElement();
    writer.writeEndElement();
    writer.writeEndDocument();
    return xml;
}

} // namespace router
