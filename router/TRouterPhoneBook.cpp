#include "TRouterPhoneBook.h"

#include <QCoreApplication>
#include <QLocale>

#include "TError.h"
#include "TFritzBox.h"
#include "TPlainText.h"
#include "TXmlReader.h"

namespace {

const QString kPhoneBooks = QStringLiteral("phonebooks");
const QString kPhoneBook = QStringLiteral("phonebook");

// Elements and attributes of the largest phone book download read whole: kMaxPhoneBookEntries
// contacts of a full router entry each. A contact holds some 15 of its own (contact,
// category, person, realName, imageURL, telephony with nid, services, email with classifier
// and id, setup, features with doorphone, mod_time, uniqueid) and 6 for each number (the
// number with type, prio, id, quickdial and vanity); the router keeps up to 8 numbers per
// contact, so 63 cover one, and 64 leave room for the books' own elements. A router book of
// 10,000 contacts is read; the bound still keeps a hostile answer's work linear and small.
constexpr int kMaxPhoneBookItems = int(router::kMaxPhoneBookEntries) * 64;

TBookNumber ReadNumber(TXmlReader &aXml)
{
    TBookNumber number;
    number.Type = aXml.Attribute(QLatin1StringView("type")).trimmed();
    bool ok = false;
    const int prio = aXml.Attribute(QLatin1StringView("prio")).trimmed().toInt(&ok);
    number.Prio = ok ? prio : 0;
    number.Id = aXml.Attribute(QLatin1StringView("id")).trimmed();
    number.Number = aXml.ReadText().trimmed();
    return number;
}

// the text of the first child element aName of the element just entered; empty when it has
// none
QString FirstChildText(TXmlReader &aXml, QLatin1StringView aName)
{
    QString text;
    bool found = false;
    while (aXml.ReadChild()) {
        if (!found && aXml.Name() == aName) {
            found = true;
            text = aXml.ReadText();
        } else {
            aXml.Skip();
        }
    }
    return text;
}

TBookContact ReadContact(TXmlReader &aXml, const QString &aBook)
{
    TBookContact contact;
    contact.Book = aBook;
    while (aXml.ReadChild()) {
        const QStringView tag = aXml.Name();
        if (tag == QLatin1StringView("telephony")) {
            // a contact may carry several telephony blocks; their numbers are one list
            while (aXml.ReadChild()) {
                if (aXml.Name() != QLatin1StringView("number")) {
                    aXml.Skip();
                    continue;
                }
                TBookNumber number = ReadNumber(aXml);
                if (!number.Number.isEmpty())
                    contact.Numbers.append(std::move(number));
            }
        } else if (tag == QLatin1StringView("person")) {
            const QString name = platform::OneLine(FirstChildText(aXml, QLatin1StringView("realName")));
            if (contact.Name.isEmpty())
                contact.Name = name;
        } else if (tag == QLatin1StringView("category")) {
            const QString category = aXml.ReadText().trimmed();
            if (contact.Category.isEmpty())
                contact.Category = category;
        } else if (tag == QLatin1StringView("uniqueid")) {
            const QString id = aXml.ReadText().trimmed();
            if (contact.UniqueId.isEmpty())
                contact.UniqueId = id;
        } else {
            aXml.Skip();
        }
    }
    return contact;
}

TRouterPhoneBook ReadBook(TXmlReader &aXml, qint64 aMaxContacts)
{
    TRouterPhoneBook book;
    book.Name = platform::OneLine(aXml.Attribute(QLatin1StringView("name")));
    book.Owner = aXml.Attribute(QLatin1StringView("owner")).trimmed();
    while (aXml.ReadChild()) {
        if (aXml.Name() != QLatin1StringView("contact")) {
            aXml.Skip();
            continue;
        }
        ++book.ContactsInDocument;
        if (book.Contacts.size() < aMaxContacts)
            book.Contacts.append(ReadContact(aXml, book.Name));
        else
            aXml.Skip();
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
    TXmlReader xml(aXml, aSource, kMaxPhoneBookItems);
    xml.ReadRoot();
    QList<TRouterPhoneBook> books;
    if (xml.Name() == kPhoneBook) {
        books.append(ReadBook(xml, aMaxContacts));
    } else if (xml.Name() == QLatin1StringView("contact")) {
        // one entry alone, as the actions on a single entry give it
        TRouterPhoneBook book;
        book.ContactsInDocument = 1;
        if (aMaxContacts > 0)
            book.Contacts.append(ReadContact(xml, QString()));
        else
            xml.Skip();
        books.append(std::move(book));
    } else if (xml.Name() == kPhoneBooks) {
        while (xml.ReadChild()) {
            if (xml.Name() == kPhoneBook)
                books.append(ReadBook(xml, aMaxContacts));
            else
                xml.Skip();
        }
    } else {
        // a document that is no phone book is still read whole first: an error of form in
        // it says more than its name
        const int line = xml.Line();
        const int column = xml.Column();
        const QString name = xml.Name().toString();
        xml.ReadToEnd();
        xml.Fail(line, column,
                 QCoreApplication::translate("TRouterPhoneBook",
                                             "Das Dokument ist kein Telefonbuch: sein Wurzelelement heißt „%1“ "
                                             "statt „phonebooks“.")
                     .arg(platform::ErrorExcerpt(name)));
    }
    xml.ReadToEnd();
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
    return QCoreApplication::translate("TRouterPhoneBook",
                                       "Das Telefonbuch „%1“ hält %2 Kontakte; gelesen wurden nur die ersten %3.")
        .arg(platform::ErrorExcerpt(aBook.Name), Count(aBook.ContactsInDocument), Count(aBook.Contacts.size()));
}

} // namespace router
