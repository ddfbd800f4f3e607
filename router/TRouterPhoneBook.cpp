#include "TRouterPhoneBook.h"

#include <QDomDocument>
#include <QDomElement>
#include <QLocale>

#include "TError.h"
#include "TFritzBox.h"
#include "TPlainText.h"
#include "TXmlReader.h"

namespace {

const QString kPhoneBooks = QStringLiteral("phonebooks");
const QString kPhoneBook = QStringLiteral("phonebook");

TBookNumber ReadNumber(const QDomElement &aNumber)
{
    TBookNumber number;
    number.Number = aNumber.text().trimmed();
    number.Type = aNumber.attribute(QStringLiteral("type")).trimmed();
    bool ok = false;
    const int prio = aNumber.attribute(QStringLiteral("prio")).trimmed().toInt(&ok);
    number.Prio = ok ? prio : 0;
    number.Id = aNumber.attribute(QStringLiteral("id")).trimmed();
    return number;
}

TBookContact ReadContact(const QDomElement &aContact, const QString &aBook)
{
    TBookContact contact;
    contact.Book = aBook;
    // one pass over the contact's children: books of thousands of contacts are read while
    // the user waits
    for (QDomElement child = aContact.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        if (tag == QLatin1String("telephony")) {
            // a contact may carry several telephony blocks; their numbers are one list
            for (QDomElement element = child.firstChildElement(QStringLiteral("number")); !element.isNull();
                 element = element.nextSiblingElement(QStringLiteral("number"))) {
                TBookNumber number = ReadNumber(element);
                if (!number.Number.isEmpty())
                    contact.Numbers.append(std::move(number));
            }
        } else if (tag == QLatin1String("person")) {
            if (contact.Name.isEmpty())
                contact.Name = platform::OneLine(child.firstChildElement(QStringLiteral("realName")).text());
        } else if (tag == QLatin1String("category")) {
            if (contact.Category.isEmpty())
                contact.Category = child.text().trimmed();
        } else if (tag == QLatin1String("uniqueid")) {
            if (contact.UniqueId.isEmpty())
                contact.UniqueId = child.text().trimmed();
        }
    }
    return contact;
}

TRouterPhoneBook ReadBook(const QDomElement &aBook, qint64 aMaxContacts)
{
    TRouterPhoneBook book;
    book.Name = platform::OneLine(aBook.attribute(QStringLiteral("name")));
    book.Owner = aBook.attribute(QStringLiteral("owner")).trimmed();
    for (QDomElement element = aBook.firstChildElement(QStringLiteral("contact")); !element.isNull();
         element = element.nextSiblingElement(QStringLiteral("contact"))) {
        ++book.ContactsInDocument;
        if (book.Contacts.size() < aMaxContacts)
            book.Contacts.append(ReadContact(element, book.Name));
    }
    return book;
}

QString Count(qint64 aValue)
{
    return QLocale(QLocale::German).toString(aValue);
}

} // namespace

namespace router {

QList<TRouterPhoneBook> ReadRouterPhoneBooks(const QByteArray &aXml, const QString &aSource, qint64 aMaxContacts)
{
    const QDomDocument document = platform::ReadXml(aXml, aSource);
    const QDomElement root = document.documentElement();
    QList<TRouterPhoneBook> books;
    if (root.tagName() == kPhoneBook) {
        books.append(ReadBook(root, aMaxContacts));
    } else if (root.tagName() == kPhoneBooks) {
        for (QDomElement element = root.firstChildElement(kPhoneBook); !element.isNull();
             element = element.nextSiblingElement(kPhoneBook))
            books.append(ReadBook(element, aMaxContacts));
    } else {
        throw TXmlError(platform::XmlErrorText(aSource, root.lineNumber(), root.columnNumber(),
                                               QStringLiteral("Das Dokument ist kein Telefonbuch: sein Wurzelelement heißt „")
                                                   + platform::ErrorExcerpt(root.tagName())
                                                   + QStringLiteral("“ statt „phonebooks“.")));
    }
    return books;
}

QList<TRouterPhoneBook> ReadRouterPhoneBooks(const QByteArray &aXml, const QString &aSource)
{
    return ReadRouterPhoneBooks(aXml, aSource, kMaxPhoneBookEntries);
}

QString PhoneBookCutText(const TRouterPhoneBook &aBook)
{
    if (!aBook.Cut())
        return QString();
    return QStringLiteral("Das Telefonbuch „") + platform::ErrorExcerpt(aBook.Name) + QStringLiteral("“ hält ")
        + Count(aBook.ContactsInDocument) + QStringLiteral(" Kontakte; gelesen wurden nur die ersten ")
        + Count(aBook.Contacts.size()) + u'.';
}

} // namespace router
