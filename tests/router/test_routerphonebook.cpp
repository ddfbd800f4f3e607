// The router's phone book download read into books and contacts, and the index that names a
// caller from them (tests/data/routers/phonebooks_two_books.xml: two books, umlauts, numbers
// in several forms, an internal number, a local one and an empty one).

#include <gtest/gtest.h>

#include "TError.h"
#include "TFritzBox.h"
#include "TPhoneBookIndex.h"
#include "TPrintTo.h"
#include "TRouterPhoneBook.h"
#include "TTestData.h"

namespace {

// The source is put into error messages: the errors tested below start with "XML-Fehler in der
// Datei telefonbuch.xml".
const QString kSource = QStringLiteral("der Datei telefonbuch.xml");

QList<TRouterPhoneBook> TwoBooks()
{
    // Read anew on each call, so a caller may change its copy freely.
    return router::ReadRouterPhoneBooks(TestData(QStringLiteral("routers/phonebooks_two_books.xml")), kSource);
}

// a book of aCount contacts "Kontakt <i>" with the number "0301000<i>"
QByteArray NumberedBook(int aCount)
{
    // The book is named Groß. Contact i gets the number 0301000 followed by i, so contact 3 has
    // 03010003 and contact 12 has 030100012.
    QByteArray xml = "<phonebooks><phonebook name=\"Groß\">";
    for (int i = 0; i < aCount; ++i)
        xml += "<contact><person><realName>Kontakt " + QByteArray::number(i) + "</realName></person>"
            + "<telephony><number>0301000" + QByteArray::number(i) + "</number></telephony></contact>";
    return xml + "</phonebook></phonebooks>";
}

// ---- reader -----------------------------------------------------------------------------

TEST(RouterPhoneBookTest, ReadsBothBooksWithTheirContactsAndNumbers)
{
    // The data file's two books are read in document order with name and owner. The first holds
    // four contacts and is not cut.
    const QList<TRouterPhoneBook> books = TwoBooks();
    ASSERT_EQ(books.size(), 2);
    EXPECT_EQ(books[0].Name, QStringLiteral("Telefonbuch"));
    EXPECT_EQ(books[0].Owner, QStringLiteral("0"));
    EXPECT_EQ(books[1].Name, QStringLiteral("Geschäftlich"));
    EXPECT_EQ(books[1].Owner, QStringLiteral("1"));
    EXPECT_FALSE(books[0].Cut());
    EXPECT_EQ(books[0].ContactsInDocument, 4);
    ASSERT_EQ(books[0].Contacts.size(), 4);
    ASSERT_EQ(books[1].Contacts.size(), 2);

    const TBookContact &juergen = books[0].Contacts[0];
    EXPECT_EQ(juergen.Name, QStringLiteral("Jürgen Müller"));
    EXPECT_EQ(juergen.Book, QStringLiteral("Telefonbuch"));
    EXPECT_EQ(juergen.Category, QStringLiteral("0"));
    EXPECT_EQ(juergen.UniqueId, QStringLiteral("11"));
    // the e-mail address under services is no number
    ASSERT_EQ(juergen.Numbers.size(), 3);
    // Numbers keep the text as written, spaces and +49 (0) included; they are normalised only in
    // the index.
    EXPECT_EQ(juergen.Numbers[0].Number, QStringLiteral("030 1234567"));
    EXPECT_EQ(juergen.Numbers[0].Type, QStringLiteral("home"));
    EXPECT_EQ(juergen.Numbers[0].Prio, 1);
    EXPECT_EQ(juergen.Numbers[0].Id, QStringLiteral("0"));
    EXPECT_EQ(juergen.Numbers[1].Number, QStringLiteral("+49 (0)171 2345678"));
    EXPECT_EQ(juergen.Numbers[1].Type, QStringLiteral("mobile"));
    EXPECT_EQ(juergen.Numbers[1].Prio, 0);
    EXPECT_EQ(juergen.Numbers[2].Type, QStringLiteral("work"));

    EXPECT_EQ(books[0].Contacts[1].Name, QStringLiteral("Bäckerei Süß & Söhne"));
    EXPECT_EQ(books[0].Contacts[1].Category, QStringLiteral("1"));
    // An internal number such as **610 is kept as it stands.
    EXPECT_EQ(books[0].Contacts[2].Numbers[0].Number, QStringLiteral("**610"));
    // the empty number of the neighbour is left out
    EXPECT_EQ(books[0].Contacts[3].Numbers.size(), 1);
    EXPECT_EQ(books[1].Contacts[1].Name, QStringLiteral("Ärztehaus Straße"));
    EXPECT_EQ(books[1].Contacts[1].Book, QStringLiteral("Geschäftlich"));
}

TEST(RouterPhoneBookTest, ReadsALonePhoneBookAndPassesOverWhatItDoesNotKnow)
{
    // A lone phonebook root is accepted without the phonebooks wrapper. An unknown element is
    // skipped with the contact inside it, and so are unknown child elements.
    const QByteArray xml =
        "<?xml version=\"1.0\"?>\n<phonebook name=\"Privat\"><timestamp>1</timestamp>"
        "<unbekannt><contact><person><realName>Versteckt</realName></person></contact></unbekannt>"
        "<contact><person><realName> Ida\n Rö </realName><nickName>I</nickName></person>"
        "<telephony><number prio=\"eins\" type=\"mobile\" quickdial=\"7\"> 0171 1 </number></telephony>"
        "<features doorphone=\"0\"/></contact>"
        "<contact/></phonebook>";
    const QList<TRouterPhoneBook> books = router::ReadRouterPhoneBooks(xml, kSource);
    ASSERT_EQ(books.size(), 1);
    EXPECT_EQ(books[0].Name, QStringLiteral("Privat"));
    ASSERT_EQ(books[0].Contacts.size(), 2);
    // The name's inner whitespace, line break included, is collapsed and its ends trimmed: " Ida\n
    // Rö " gives "Ida Rö".
    EXPECT_EQ(books[0].Contacts[0].Name, QStringLiteral("Ida Rö"));
    ASSERT_EQ(books[0].Contacts[0].Numbers.size(), 1);
    EXPECT_EQ(books[0].Contacts[0].Numbers[0].Number, QStringLiteral("0171 1"));
    // A prio that is not a number reads as 0, and the number's spaces at both ends are dropped.
    EXPECT_EQ(books[0].Contacts[0].Numbers[0].Prio, 0);
    // An empty contact element still counts as a contact, with no name and no numbers.
    EXPECT_TRUE(books[0].Contacts[1].Name.isEmpty());
    EXPECT_TRUE(books[0].Contacts[1].Numbers.isEmpty());
}

TEST(RouterPhoneBookTest, EmptyBooksAreBooks)
{
    // A book with no contacts, or even without a name, is still returned. A root with no books
    // gives an empty list rather than an error.
    const QList<TRouterPhoneBook> books =
        router::ReadRouterPhoneBooks("<phonebooks><phonebook name=\"Leer\"/><phonebook/></phonebooks>", kSource);
    ASSERT_EQ(books.size(), 2);
    EXPECT_TRUE(books[0].Contacts.isEmpty());
    EXPECT_TRUE(router::ReadRouterPhoneBooks("<phonebooks/>", kSource).isEmpty());
}

struct TBadRow
{
    const char *Name;
    QByteArray Xml;
    QString Message;
};

class RouterPhoneBookErrorTest : public ::testing::TestWithParam<TBadRow>
{};

TEST_P(RouterPhoneBookErrorTest, RaisesAnXmlErrorThatSaysWhat)
{
    // Every row must raise TXmlError. Its message must start with the source and line and contain
    // the row's text.
    try {
        router::ReadRouterPhoneBooks(GetParam().Xml, kSource);
        // Reached only if reading raised nothing; an exception of another type escapes and fails
        // the test on its own.
        FAIL() << "no error raised";
    } catch (const TXmlError &aError) {
        EXPECT_TRUE(aError.Message().startsWith(QStringLiteral("XML-Fehler in der Datei telefonbuch.xml, Zeile ")))
            << aError.what();
        // An empty QString is contained in every string, so the rows without a message check only
        // the prefix.
        EXPECT_TRUE(aError.Message().contains(GetParam().Message)) << aError.what();
    }
}

// TooDeep replaces each three spaces of 900 with "<a>", giving 300 nested open elements.
// PastTheElementBound has 640,000 empty elements plus the root, one past the limit named in the
// message.
const TBadRow kBadRows[] = {
    {"Empty", QByteArray(), QString()},
    {"Unclosed", "<phonebooks><phonebook name=\"a\"><contact>", QString()},
    {"HtmlErrorPage", "<html><body>404</body></html>",
     QStringLiteral("Das Dokument ist kein Telefonbuch: sein Wurzelelement heißt „html“ statt „phonebooks“.")},
    {"CallListInstead", "<root><Call/></root>", QStringLiteral("heißt „root“")},
    {"TooDeep", QByteArray(300 * 3, ' ').replace("   ", "<a>"), QStringLiteral("Ebenen")},
    {"PastTheElementBound", "<phonebooks>" + QByteArray("<x/>").repeated(640000) + "</phonebooks>",
     QStringLiteral("Das Dokument hält mehr als 640.000 Elemente und Attribute.")},
};

INSTANTIATE_TEST_SUITE_P(Router, RouterPhoneBookErrorTest, ::testing::ValuesIn(kBadRows),
                         [](const ::testing::TestParamInfo<TBadRow> &aInfo) { return std::string(aInfo.param.Name); });

TEST(RouterPhoneBookTest, CutsABookAtTheBoundAndSaysSo)
{
    // With a bound of 10 on 12 contacts, the first ten are kept in order. ContactsInDocument still
    // counts all twelve.
    const QList<TRouterPhoneBook> books = router::ReadRouterPhoneBooks(NumberedBook(12), kSource, 10);
    ASSERT_EQ(books.size(), 1);
    EXPECT_TRUE(books[0].Cut());
    EXPECT_EQ(books[0].ContactsInDocument, 12);
    ASSERT_EQ(books[0].Contacts.size(), 10);
    EXPECT_EQ(books[0].Contacts.last().Name, QStringLiteral("Kontakt 9"));
    // The cut text names the book, the total and the number read; a book that was not cut gives an
    // empty text.
    EXPECT_EQ(router::PhoneBookCutText(books[0]),
              QStringLiteral("Das Telefonbuch „Groß“ hält 12 Kontakte; gelesen wurden nur die ersten 10."));
    EXPECT_TRUE(router::PhoneBookCutText(TwoBooks()[0]).isEmpty());
}

TEST(RouterPhoneBookTest, ReadsAtMostTheRouterLibrarysBoundByDefault)
{
    // Without a bound, kMaxPhoneBookEntries applies: 10,001 contacts give 10,000. The message
    // writes the numbers with a dot as thousands separator.
    const QList<TRouterPhoneBook> books = router::ReadRouterPhoneBooks(NumberedBook(10001), kSource);
    ASSERT_EQ(books.size(), 1);
    EXPECT_EQ(books[0].Contacts.size(), router::kMaxPhoneBookEntries);
    EXPECT_EQ(router::PhoneBookCutText(books[0]),
              QStringLiteral("Das Telefonbuch „Groß“ hält 10.001 Kontakte; gelesen wurden nur die ersten 10.000."));
}

TEST(RouterPhoneBookTest, ReadsTheLargestBookWithFullContactsWhole)
{
    // 10,000 contacts as the router writes them, some 30 elements and attributes each: far
    // more than a document object would be allowed to hold
    QByteArray xml = "<phonebooks><phonebook owner=\"0\" name=\"Voll\">";
    // Exactly kMaxPhoneBookEntries full contacts, each with three numbers, an e-mail, setup,
    // features, a modification time and a unique id.
    for (int i = 0; i < int(router::kMaxPhoneBookEntries); ++i) {
        const QByteArray n = QByteArray::number(i);
        xml += "<contact><category>0</category><person><realName>K " + n
            + "</realName></person><telephony nid=\"3\"><number type=\"home\" prio=\"1\" id=\"0\" quickdial=\"\">030 1"
            + n + "</number><number type=\"mobile\" prio=\"0\" id=\"1\">0171 2" + n
            + "</number><number type=\"work\" prio=\"0\" id=\"2\">089 3" + n
            + "</number></telephony><services nid=\"1\"><email classifier=\"private\" "
              "id=\"0\">k@example.invalid</email>"
              "</services><setup/><features doorphone=\"0\"/><mod_time>1</mod_time><uniqueid>"
            + n + "</uniqueid></contact>";
    }
    xml += "</phonebook></phonebooks>";
    const QList<TRouterPhoneBook> books = router::ReadRouterPhoneBooks(xml, kSource);
    ASSERT_EQ(books.size(), 1);
    // A book holding exactly the bound is not cut, and its last contact still has all three
    // numbers.
    EXPECT_FALSE(books[0].Cut());
    ASSERT_EQ(books[0].Contacts.size(), router::kMaxPhoneBookEntries);
    EXPECT_EQ(books[0].Contacts.last().Name, QStringLiteral("K 9999"));
    ASSERT_EQ(books[0].Contacts.last().Numbers.size(), 3);
    EXPECT_EQ(books[0].Contacts.last().Numbers[2].Number, QStringLiteral("089 39999"));
}

// ---- index ------------------------------------------------------------------------------

struct TLookupRow
{
    const char *Name;
    QString Caller;
    QString AreaCode;
    QString Contact; ///< empty: no contact
    QString Book;
    QString Type;
};

class PhoneBookIndexTest : public ::testing::TestWithParam<TLookupRow>
{};

TEST_P(PhoneBookIndexTest, NamesTheCaller)
{
    // Built once and shared by every instance, since the index does not change between lookups.
    static const TPhoneBookIndex index(TwoBooks());
    const TLookupRow &row = GetParam();
    const TPhoneBookMatch match = index.Lookup(row.Caller, row.AreaCode);
    EXPECT_EQ(match.Name, row.Contact);
    // Found is true exactly when a contact was named. NameFor must agree with Lookup's name.
    EXPECT_EQ(match.Found(), !row.Contact.isEmpty());
    EXPECT_EQ(match.Book, row.Book);
    EXPECT_EQ(match.Type, row.Type);
    EXPECT_EQ(index.NameFor(row.Caller, row.AreaCode), row.Contact);
}

const QString k030 = QStringLiteral("030");
const QString kJuergen = QStringLiteral("Jürgen Müller");
const QString kFirstBook = QStringLiteral("Telefonbuch");
const QString kSecondBook = QStringLiteral("Geschäftlich");

// A local caller is completed with the given area code, and +49 or 0049 stands for the trunk 0.
// Without an area code a local number is not treated as national. **610 matches only as written. A
// number stored locally matches behind whichever area code is given, but not when the caller's
// area code differs. A number in both books goes to the first book.
const TLookupRow kLookupRows[] = {
    {"NationalFirstBookWins", QStringLiteral("0301234567"), k030, kJuergen, kFirstBook, QStringLiteral("home")},
    {"InternationalFirstBookWins", QStringLiteral("+49301234567"), k030, kJuergen, kFirstBook, QStringLiteral("home")},
    {"LocalCallerGetsTheAreaCode", QStringLiteral("1234567"), k030, kJuergen, kFirstBook, QStringLiteral("home")},
    {"LocalCallerWithoutAreaCodeIsNotNational", QStringLiteral("1234567"), QString(), QString(), QString(), QString()},
    {"MobileWrittenWithTrunkZero", QStringLiteral("01712345678"), k030, kJuergen, kFirstBook, QStringLiteral("mobile")},
    {"WorkInOtherAreaCode", QStringLiteral("0049 89 9876543"), k030, kJuergen, kFirstBook, QStringLiteral("work")},
    {"ShopWork", QStringLiteral("0307654321"), k030, QStringLiteral("Bäckerei Süß & Söhne"), kFirstBook,
     QStringLiteral("work")},
    {"ShopFax", QStringLiteral("7654329"), k030, QStringLiteral("Bäckerei Süß & Söhne"), kFirstBook,
     QStringLiteral("fax_work")},
    {"Internal", QStringLiteral("**610"), k030, QStringLiteral("Küche"), kFirstBook, QStringLiteral("intern")},
    {"InternalNotAsLocal", QStringLiteral("610"), k030, QString(), QString(), QString()},
    {"BookLocalBehindAreaCode", QStringLiteral("0305550123"), k030, QStringLiteral("Nachbarin Öztürk"), kFirstBook,
     QStringLiteral("home")},
    {"BookLocalBehindOtherAreaCode", QStringLiteral("+49 89 5550123"), QStringLiteral("089"),
     QStringLiteral("Nachbarin Öztürk"), kFirstBook, QStringLiteral("home")},
    {"BookLocalNotInOtherArea", QStringLiteral("0305550123"), QStringLiteral("089"), QString(), QString(), QString()},
    {"BookLocalWithoutAreaCode", QStringLiteral("555 01 23"), QString(), QStringLiteral("Nachbarin Öztürk"), kFirstBook,
     QStringLiteral("home")},
    {"ForeignInSecondBook", QStringLiteral("00442079460958"), k030, QStringLiteral("Jürgen (Büro)"), kSecondBook,
     QStringLiteral("work")},
    {"SecondBookNationalWithBlanks", QStringLiteral("+49 30 556677"), k030, QStringLiteral("Ärztehaus Straße"),
     kSecondBook, QStringLiteral("work")},
    {"UnknownNumber", QStringLiteral("0301234568"), k030, QString(), QString(), QString()},
    {"Withheld", QString(), k030, QString(), QString(), QString()},
    {"Letters", QStringLiteral("unbekannt"), k030, QString(), QString(), QString()},
};

INSTANTIATE_TEST_SUITE_P(Router, PhoneBookIndexTest, ::testing::ValuesIn(kLookupRows),
                         [](const ::testing::TestParamInfo<TLookupRow> &aInfo) {
                             return std::string(aInfo.param.Name);
                         });

TEST(PhoneBookIndexOrderTest, TheFirstBookInTheGivenOrderWins)
{
    // Swapping the books makes the other book's contact win for 0301234567. A number held only in
    // one book is still found. An empty index names nobody.
    QList<TRouterPhoneBook> books = TwoBooks();
    std::swap(books[0], books[1]);
    const TPhoneBookIndex index(books);
    EXPECT_EQ(index.NameFor(QStringLiteral("0301234567"), k030), QStringLiteral("Jürgen (Büro)"));
    EXPECT_EQ(index.NameFor(QStringLiteral("+49 171 2345678"), k030), kJuergen);
    EXPECT_TRUE(TPhoneBookIndex().NameFor(QStringLiteral("0301234567"), k030).isEmpty());
}

TEST(PhoneBookIndexOrderTest, TheFirstContactWinsWhateverThePrio)
{
    // Anna holds the number twice, the second time as her main number; Bernd holds it as his
    // main number but comes later; Carl has no name and is passed over for Dora
    const QByteArray xml = "<phonebook name=\"B\">"
                           "<contact><person><realName>Anna</realName></person><telephony>"
                           "<number type=\"home\" prio=\"0\">1234567</number>"
                           "<number type=\"work\" prio=\"1\">030 1234567</number></telephony></contact>"
                           "<contact><person><realName>Bernd</realName></person><telephony>"
                           "<number type=\"mobile\" prio=\"1\">+49301234567</number></telephony></contact>"
                           "<contact><person><realName/></person><telephony>"
                           "<number type=\"home\" prio=\"1\">0307777</number></telephony></contact>"
                           "<contact><person><realName>Dora</realName></person><telephony>"
                           "<number type=\"home\" prio=\"0\">0307777</number>"
                           "<number type=\"work\" prio=\"0\">0307777</number></telephony></contact>"
                           "</phonebook>";
    // Across contacts the earlier one wins: Bernd's prio-1 number loses to Anna. Within Anna's
    // contact, her prio-1 work entry is reported. Carl's nameless contact is passed over, and
    // Dora's first of two equal-prio entries is reported.
    const TPhoneBookIndex index(router::ReadRouterPhoneBooks(xml, kSource));
    const TPhoneBookMatch anna = index.Lookup(QStringLiteral("0301234567"), k030);
    EXPECT_EQ(anna.Name, QStringLiteral("Anna"));
    EXPECT_EQ(anna.Type, QStringLiteral("work"));
    EXPECT_EQ(anna.Prio, 1);
    // The caller 7777 is completed with area code 030 to 0307777, the number the later contacts
    // hold.
    const TPhoneBookMatch dora = index.Lookup(QStringLiteral("7777"), k030);
    EXPECT_EQ(dora.Name, QStringLiteral("Dora"));
    EXPECT_EQ(dora.Type, QStringLiteral("home"));
}

} // namespace
