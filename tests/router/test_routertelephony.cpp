// The router's telephony over TR-064 against the simulated router: all phone books with their
// names, the call list with its days, the bounds of both readings (the first books of a
// long list, one overall time), the dialling help's fault in German, and the phone book
// document written for keeping that reads back to the same books.

#include <gtest/gtest.h>

#include <memory>

#include <QTemporaryDir>

#include "TRouterTelephony.h"
#include "TTr64Client.h"
#include "TTr64Sim.h"
#include "TWebSim.h"

namespace {

class RouterTelephonyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fSoap.Start(0));
        fLimits.ConnectTimeoutMs = 2000;
        fLimits.ExchangeTimeoutMs = 5000;
    }

    TTr64Client &Client()
    {
        if (!fClient)
            fClient = std::make_unique<TTr64Client>(QStringLiteral("127.0.0.1"), fSoap.Port(), QStringLiteral("admin"),
                                                    QStringLiteral("geheim"),
                                                    fTrust.filePath(QStringLiteral("tr64-trust.txt")), fLimits);
        return *fClient;
    }

    TWebSim fSoap;
    TTr64Sim fSim {fSoap, "admin", "geheim"};
    TClientLimits fLimits;
    QTemporaryDir fTrust;
    std::unique_ptr<TTr64Client> fClient;
};

QStringList BookNames(const QList<TRouterPhoneBook> &aBooks)
{
    QStringList names;
    for (const TRouterPhoneBook &book : aBooks)
        names.append(book.Name);
    return names;
}

} // namespace

TEST_F(RouterTelephonyTest, FetchesEveryBookUnderItsName)
{
    // a book whose file names no book takes the name the router lists it under
    QList<TSimPhonebook> books = TTr64Sim::DefaultPhonebooks();
    books.append(TSimPhonebook {"Verein",
                                "<phonebooks><phonebook><contact><person><realName>Kassenwart</realName></person>"
                                "<telephony><number type=\"home\" prio=\"1\">0711 123</number></telephony></contact>"
                                "</phonebook></phonebooks>"});
    fSim.SetPhonebooks(books);
    TTr64Client client(QStringLiteral("127.0.0.1"), fSoap.Port(), QStringLiteral("admin"), QStringLiteral("geheim"),
                       fTrust.filePath(QStringLiteral("tr64-trust.txt")), fLimits);
    QStringList notes;
    const QList<TRouterPhoneBook> read = router::FetchPhoneBooks(client, notes);
    ASSERT_EQ(read.size(), 3);
    EXPECT_EQ(read.at(0).Name, QStringLiteral("Telefonbuch"));
    EXPECT_EQ(read.at(0).Contacts.size(), 4);
    EXPECT_EQ(read.at(1).Name, QStringLiteral("Firma"));
    EXPECT_EQ(read.at(2).Name, QStringLiteral("Verein"));
    EXPECT_EQ(read.at(2).Contacts.value(0).Book, QStringLiteral("Verein"));
    EXPECT_TRUE(notes.isEmpty()) << notes.join(u'\n').toStdString();
}

TEST_F(RouterTelephonyTest, AsksForTheCallListOfTheLastDays)
{
    TTr64Client client(QStringLiteral("127.0.0.1"), fSoap.Port(), QStringLiteral("admin"), QStringLiteral("geheim"),
                       fTrust.filePath(QStringLiteral("tr64-trust.txt")), fLimits);
    const TCallList list = router::FetchCallList(client, 3);
    EXPECT_EQ(list.Calls.size(), 6);
    const TWebRequest last = fSoap.LastRequest();
    EXPECT_EQ(last.Path, TTr64Sim::kCallListPath);
    EXPECT_TRUE(last.Target.contains("&days=3")) << last.Target.constData();
}

TEST_F(RouterTelephonyTest, DiallingHelpSwitchedOffIsSaidInGerman)
{
    TTr64Client client(QStringLiteral("127.0.0.1"), fSoap.Port(), QStringLiteral("admin"), QStringLiteral("geheim"),
                       fTrust.filePath(QStringLiteral("tr64-trust.txt")), fLimits);
    router::DialNumber(client, QStringLiteral("0301234567"));
    EXPECT_EQ(fSim.DialledNumbers(), (QList<QByteArray> {"0301234567"}));

    fSim.SetDiallingHelp(false);
    try {
        router::DialNumber(client, QStringLiteral("0301234567"));
        FAIL() << "no fault";
    } catch (const TTr64Error &error) {
        EXPECT_TRUE(router::Tr64FailureText(error).startsWith(
            QStringLiteral("die Wählhilfe des Routers ist ausgeschaltet; schalten Sie sie in seiner Oberfläche unter "
                           "Telefonie > Anrufe > Wählhilfe ein (")))
            << router::Tr64FailureText(error).toStdString();
    }
}

TEST(PhoneBooksXmlTest, ReadsBackToTheSameBooks)
{
    TRouterPhoneBook book;
    book.Name = QStringLiteral("Familie & <Freunde>");
    book.Owner = QStringLiteral("1");
    TBookContact contact;
    contact.Name = QStringLiteral("Jürgen \"Jo\" Weiß");
    contact.Category = QStringLiteral("1");
    contact.UniqueId = QStringLiteral("17");
    contact.Book = book.Name;
    contact.Numbers = {{QStringLiteral("+49 30 1234567"), QStringLiteral("home"), 1, QStringLiteral("0")},
                       {QStringLiteral("**611"), QStringLiteral("intern"), 0, QStringLiteral("1")}};
    book.Contacts = {contact};
    book.ContactsInDocument = 1;
    TRouterPhoneBook empty;
    empty.Name = QStringLiteral("Leer");

    const QList<TRouterPhoneBook> read =
        router::ReadRouterPhoneBooks(router::PhoneBooksXml({book, empty}), QStringLiteral("der Probe"));
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read.at(0).Name, book.Name);
    EXPECT_EQ(read.at(0).Owner, book.Owner);
    ASSERT_EQ(read.at(0).Contacts.size(), 1);
    const TBookContact &back = read.at(0).Contacts.first();
    EXPECT_EQ(back.Name, contact.Name);
    EXPECT_EQ(back.Category, contact.Category);
    EXPECT_EQ(back.UniqueId, contact.UniqueId);
    EXPECT_EQ(back.Book, book.Name);
    ASSERT_EQ(back.Numbers.size(), 2);
    for (int index = 0; index < 2; ++index) {
        EXPECT_EQ(back.Numbers.at(index).Number, contact.Numbers.at(index).Number);
        EXPECT_EQ(back.Numbers.at(index).Type, contact.Numbers.at(index).Type);
        EXPECT_EQ(back.Numbers.at(index).Prio, contact.Numbers.at(index).Prio);
        EXPECT_EQ(back.Numbers.at(index).Id, contact.Numbers.at(index).Id);
    }
    EXPECT_EQ(read.at(1).Name, QStringLiteral("Leer"));
    EXPECT_TRUE(read.at(1).Contacts.isEmpty());
}

// a router naming 200,000 books: the first 64 are asked for and read, and the note says so
TEST_F(RouterTelephonyTest, ReadsTheFirstBooksOfAVeryLongList)
{
    fSim.SetListedPhonebooks(200000);
    QStringList notes;
    const QList<TRouterPhoneBook> read = router::FetchPhoneBooks(Client(), notes);
    ASSERT_EQ(read.size(), router::TListLimits::kMaxPhoneBooks);
    EXPECT_EQ(read.at(0).Name, QStringLiteral("Telefonbuch"));
    EXPECT_EQ(read.at(63).Name, QStringLiteral("Buch 63"));
    EXPECT_EQ(fSim.PhonebookQuestions(), 64);
    EXPECT_EQ(notes,
              QStringList {QStringLiteral("der Router nennt 200.000 Telefonbücher; nur die ersten 64 werden gelesen")});

    // the names alone, as tonwacht-box lists them, keep the same bound
    notes.clear();
    router::TListLimits limits;
    limits.MaxPhoneBooks = 3;
    const QList<router::TPhoneBookEntry> listed = router::ListPhoneBooks(Client(), notes, limits);
    ASSERT_EQ(listed.size(), 3);
    EXPECT_EQ(listed.at(2).Name, QStringLiteral("Buch 2"));
    EXPECT_EQ(notes,
              QStringList {QStringLiteral("der Router nennt 200.000 Telefonbücher; nur die ersten 3 werden gelesen")});
}

// a slow router: once the overall time is over, no book is asked for any more; the books read
// are kept and the note counts those left out
TEST_F(RouterTelephonyTest, StopsAtTheOverallTimeAndKeepsWhatWasRead)
{
    fSim.SetPhonebooks({});
    fSim.SetListedPhonebooks(20);
    // each book costs two answers of 100 ms: far more than the time allowed for all
    fSim.SetPhonebookDelay(100);
    router::TListLimits limits;
    limits.TotalTimeMs = 250;
    QStringList notes;
    const QList<TRouterPhoneBook> read = router::FetchPhoneBooks(Client(), notes, limits);
    ASSERT_LT(read.size(), 20);
    EXPECT_LT(fSim.PhonebookQuestions(), 20);
    QStringList expected;
    for (qsizetype id = 0; id < read.size(); ++id)
        expected.append(QStringLiteral("Buch ") + QString::number(id));
    EXPECT_EQ(BookNames(read), expected);
    EXPECT_EQ(notes,
              QStringList {QStringLiteral("nach 250 ms abgebrochen: ") + QString::number(20 - read.size())
                           + QStringLiteral(" von 20 Telefonbüchern nicht gelesen")});
}

// an exchange that runs out after the overall time counts as the time being over, not as a
// failed reading
TEST_F(RouterTelephonyTest, AnExchangeRunningOutAfterTheOverallTimeEndsTheReadingQuietly)
{
    fLimits.ExchangeTimeoutMs = 300;
    fSim.SetPhonebookDelay(1000);
    router::TListLimits limits;
    limits.TotalTimeMs = 100;
    QStringList notes;
    EXPECT_TRUE(router::FetchPhoneBooks(Client(), notes, limits).isEmpty());
    EXPECT_EQ(notes, QStringList {QStringLiteral("nach 100 ms abgebrochen: 2 von 2 Telefonbüchern nicht gelesen")});
    EXPECT_EQ(fSim.PhonebookQuestions(), 1);

    // within the time, the same failure is the reading's
    limits.TotalTimeMs = 60000;
    notes.clear();
    EXPECT_THROW(router::FetchPhoneBooks(Client(), notes, limits), TTr64Error);
}

// a request under way when the overall time runs out ends with it, however long its own
// bound: a router that takes longer than the whole reading for one book gives no book
TEST_F(RouterTelephonyTest, ARequestUnderWayEndsWithTheOverallTime)
{
    fLimits.ExchangeTimeoutMs = 10000;
    fSim.SetPhonebookDelay(2000);
    router::TListLimits limits;
    limits.TotalTimeMs = 200;
    QStringList notes;
    EXPECT_TRUE(router::ListPhoneBooks(Client(), notes, limits).isEmpty());
    EXPECT_EQ(notes, QStringList {QStringLiteral("nach 200 ms abgebrochen: 2 von 2 Telefonbüchern nicht gelesen")});
}

TEST_F(RouterTelephonyTest, NoTimeLeftReadsNothingAndSaysWhatIsMissing)
{
    router::TListLimits limits;
    limits.TotalTimeMs = 0;
    QStringList notes;
    EXPECT_TRUE(router::FetchPhoneBooks(Client(), notes, limits).isEmpty());
    EXPECT_EQ(notes, QStringList {QStringLiteral("nach 0 s abgebrochen: 2 von 2 Telefonbüchern nicht gelesen")});
    EXPECT_EQ(fSim.PhonebookQuestions(), 0);

    try {
        router::FetchCallList(Client(), 0, limits);
        FAIL() << "no error";
    } catch (const TTr64Error &error) {
        EXPECT_EQ(error.Kind(), TTr64Error::TKind::Unreachable);
        EXPECT_EQ(error.Message(),
                  QStringLiteral("Das Lesen der Anrufliste wurde nach 0 s abgebrochen; der Router "
                                 "hat sie nicht rechtzeitig geliefert"));
    }
    EXPECT_NE(fSoap.LastRequest().Path, TTr64Sim::kCallListPath);
}
