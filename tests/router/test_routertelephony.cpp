// The router's telephony over TR-064 against the simulated router: all phone books with their
// names, the call list with its days, the dialling help's fault in German, and the phone
// book document written for keeping that reads back to the same books.

#include <gtest/gtest.h>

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

    TWebSim fSoap;
    TTr64Sim fSim {fSoap, "admin", "geheim"};
    TClientLimits fLimits;
    QTemporaryDir fTrust;
};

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
