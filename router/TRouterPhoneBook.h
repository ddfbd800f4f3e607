#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The router's phone books as its phone book download gives them: a "phonebooks" document
// with one "phonebook" element per book (or a lone "phonebook" document), each holding
// "contact" elements with the name in person/realName and the numbers in telephony/number.
// A lone "contact" document (one entry, as the actions on single entries give it) is read as
// a book without a name holding that contact.
// Every text is the router's text, trimmed, never a format or markup.

/// One number of a contact.
struct TBookNumber
{
    QString Number; ///< as the router wrote it, e.g. "030 1234567" or "**610"
    QString Type;   ///< the type attribute: "home", "mobile", "work", "fax_work", "intern", …
    int Prio = 0;   ///< the prio attribute: 1 marks the contact's main number; 0 when absent or no number
    QString Id;     ///< the id attribute
};

/// One contact of a phone book.
struct TBookContact
{
    QString Name;               ///< person/realName; empty when the contact has none
    QString Category;           ///< the category text ("0", "1" for an important person)
    QList<TBookNumber> Numbers; ///< telephony/number in the router's order, without empty ones
    QString UniqueId;           ///< the uniqueid text
    QString Book;               ///< the name of the phone book that holds the contact
};

/// One phone book of the router.
struct TRouterPhoneBook
{
    int Id = -1;                   ///< the router's id of the book when it was read over TR-064; -1 otherwise
    QString Name;                  ///< the name attribute
    QString Owner;                 ///< the owner attribute
    QList<TBookContact> Contacts;  ///< in the router's order, at most the reader's bound
    qint64 ContactsInDocument = 0; ///< how many contacts the document holds for this book

    /// Whether the reader left contacts out because the book holds more than its bound.
    bool Cut() const { return ContactsInDocument > Contacts.size(); }
};

namespace router {

/// Reads the phone book document aXml; aSource names it in error messages in the form the
/// XML error texts use ("der Antwort von …", "der Datei …"). Returns the books in document
/// order, each with at most aMaxContacts contacts (the rest counted in ContactsInDocument).
/// Unknown elements and attributes are passed over. Raises TXmlError when aXml is not
/// well-formed or past a bound of platform::ReadXml, and when its document element is none
/// of "phonebooks", "phonebook" and "contact".
QList<TRouterPhoneBook> ReadRouterPhoneBooks(const QByteArray &aXml, const QString &aSource, qint64 aMaxContacts);
/// ReadRouterPhoneBooks with the router library's bound, kMaxPhoneBookEntries contacts per book.
QList<TRouterPhoneBook> ReadRouterPhoneBooks(const QByteArray &aXml, const QString &aSource);

/// The translated note for a book that Cut: "Das Telefonbuch „<name>“ hält <n> Kontakte; gelesen
/// wurden nur die ersten <m>." Empty when the book is whole.
QString PhoneBookCutText(const TRouterPhoneBook &aBook);

} // namespace router
