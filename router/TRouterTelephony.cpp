#include "TRouterTelephony.h"

#include <QUrl>
#include <QUrlQuery>
#include <QXmlStreamWriter>

#include "TError.h"
#include "TTr64Client.h"

namespace router {

namespace {

QString OnTel()
{
    return QString::fromLatin1(kOnTelService);
}

} // namespace

QList<TPhoneBookEntry> ListPhoneBooks(TTr64Client &aClient, QStringList &aNotes)
{
    const QString list =
        aClient.Call(OnTel(), QStringLiteral("GetPhonebookList")).value(QStringLiteral("NewPhonebookList"));
    QList<TPhoneBookEntry> books;
    for (const QString &item : list.split(u',', Qt::SkipEmptyParts)) {
        bool numeric = false;
        const int id = item.trimmed().toInt(&numeric);
        if (!numeric || id < 0) {
            aNotes.append(QStringLiteral("der Router nennt eine ungültige Telefonbuchnummer: ")
                          + platform::ErrorExcerpt(item));
            continue;
        }
        const QMap<QString, QString> answer = aClient.Call(OnTel(), QStringLiteral("GetPhonebook"),
                                                           {{QStringLiteral("NewPhonebookID"), QString::number(id)}});
        books.append(
            {id, answer.value(QStringLiteral("NewPhonebookName")), answer.value(QStringLiteral("NewPhonebookURL"))});
    }
    return books;
}

QList<TRouterPhoneBook> FetchPhoneBooks(TTr64Client &aClient, QStringList &aNotes)
{
    QList<TRouterPhoneBook> books;
    for (const TPhoneBookEntry &entry : ListPhoneBooks(aClient, aNotes)) {
        const QList<TRouterPhoneBook> read = ReadRouterPhoneBooks(
            aClient.Download(entry.Url),
            QStringLiteral("dem Telefonbuch „") + platform::ErrorExcerpt(entry.Name) + QStringLiteral("“ des Routers"));
        for (TRouterPhoneBook book : read) {
            if (book.Name.isEmpty()) {
                book.Name = entry.Name;
                for (TBookContact &contact : book.Contacts)
                    contact.Book = entry.Name;
            }
            const QString cut = PhoneBookCutText(book);
            if (!cut.isEmpty())
                aNotes.append(cut);
            books.append(std::move(book));
        }
    }
    return books;
}

TCallList FetchCallList(TTr64Client &aClient, int aDays)
{
    QString url = aClient.Call(OnTel(), QStringLiteral("GetCallList")).value(QStringLiteral("NewCallListURL"));
    if (url.trimmed().isEmpty())
        throw TTr64Error(TTr64Error::TKind::NotTr64,
                         QStringLiteral("Der Router nennt keine Adresse seiner Anrufliste"));
    if (aDays > 0) {
        // the router reads "days" from the list's URL; the rest of it stays as it was given
        QUrl withDays(url);
        QUrlQuery query(withDays);
        query.removeAllQueryItems(QStringLiteral("days"));
        query.addQueryItem(QStringLiteral("days"), QString::number(aDays));
        withDays.setQuery(query);
        url = withDays.toString(QUrl::FullyEncoded);
    }
    return ReadCallList(aClient.Download(url), QStringLiteral("der Anrufliste des Routers"));
}

void DialNumber(TTr64Client &aClient, const QString &aNumber)
{
    aClient.Call(QString::fromLatin1(kVoipService), QStringLiteral("X_AVM-DE_DialNumber"),
                 {{QStringLiteral("NewX_AVM-DE_PhoneNumber"), aNumber}});
}

void HangUp(TTr64Client &aClient)
{
    aClient.Call(QString::fromLatin1(kVoipService), QStringLiteral("X_AVM-DE_DialHangup"));
}

QByteArray PhoneBooksXml(const QList<TRouterPhoneBook> &aBooks)
{
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("phonebooks"));
    for (const TRouterPhoneBook &book : aBooks) {
        writer.writeStartElement(QStringLiteral("phonebook"));
        writer.writeAttribute(QStringLiteral("name"), book.Name);
        if (!book.Owner.isEmpty())
            writer.writeAttribute(QStringLiteral("owner"), book.Owner);
        for (const TBookContact &contact : book.Contacts) {
            writer.writeStartElement(QStringLiteral("contact"));
            writer.writeTextElement(QStringLiteral("category"), contact.Category);
            writer.writeStartElement(QStringLiteral("person"));
            writer.writeTextElement(QStringLiteral("realName"), contact.Name);
            writer.writeEndElement();
            writer.writeStartElement(QStringLiteral("telephony"));
            for (const TBookNumber &number : contact.Numbers) {
                writer.writeStartElement(QStringLiteral("number"));
                writer.writeAttribute(QStringLiteral("type"), number.Type);
                writer.writeAttribute(QStringLiteral("prio"), QString::number(number.Prio));
                writer.writeAttribute(QStringLiteral("id"), number.Id);
                writer.writeCharacters(number.Number);
                writer.writeEndElement();
            }
            writer.writeEndElement();
            writer.writeTextElement(QStringLiteral("uniqueid"), contact.UniqueId);
            writer.writeEndElement();
        }
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    return xml;
}

QString Tr64FailureText(const TTr64Error &aError)
{
    if (aError.Kind() == TTr64Error::TKind::SoapFault) {
        if (aError.FaultCode() == kDiallingHelpOff)
            return QStringLiteral(
                       "die Wählhilfe des Routers ist ausgeschaltet; schalten Sie sie in seiner Oberfläche unter "
                       "Telefonie > Anrufe > Wählhilfe ein (")
                + aError.Message() + u')';
        if (aError.FaultCode() == kActionNotAuthorized)
            return QStringLiteral("dem Benutzer fehlt im Router das Recht für diese Aktion (") + aError.Message()
                + u')';
    }
    return aError.Message();
}

} // namespace router
