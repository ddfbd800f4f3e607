// The router's phone books as a caller source: numbers matched across the forms people and
// routers write them in, with the own area code; the books replaced as a whole while other
// threads look up; and the file they are kept in between runs, real files in a temporary
// program folder.

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "TError.h"
#include "TNamedRow.h"
#include "TPrintTo.h"
#include "TRouterBooks.h"
#include "TRouterTelephony.h"
#include "TTestFiles.h"
#include "TTr64Sim.h"

namespace {

// the simulated router's two books, as its TR-064 service gives them
QList<TRouterPhoneBook> SimulatedBooks()
{
    QList<TRouterPhoneBook> books;
    for (const TSimPhonebook &book : TTr64Sim::DefaultPhonebooks())
        books += router::ReadRouterPhoneBooks(book.Xml, QStringLiteral("des Buchs"));
    return books;
}

// one book with one contact aName holding aNumber
QList<TRouterPhoneBook> OneContact(const QString &aName, const QString &aNumber)
{
    // One book built by hand with a single numbered contact, so that tests can swap books without
    // any XML.
    TBookNumber number;
    number.Number = aNumber;
    number.Type = QStringLiteral("home");
    number.Prio = 1;
    TBookContact contact;
    contact.Name = aName;
    contact.Numbers = {number};
    contact.Book = QStringLiteral("Telefonbuch");
    TRouterPhoneBook book;
    book.Name = QStringLiteral("Telefonbuch");
    book.Contacts = {contact};
    book.ContactsInDocument = 1;
    return {book};
}

struct TNumberRow : TNamedRow<TNumberRow>
{
    QString Caller;   ///< as the call monitor reports it
    QString AreaCode; ///< vorwahl of the settings
    std::optional<QString> Name;
};

class RouterBooksNumbers : public ::testing::TestWithParam<TNumberRow>
{};

TEST_P(RouterBooksNumbers, NameTheCallerInEveryForm)
{
    const TNumberRow &row = GetParam();
    // The area code given at construction is the one Lookup uses.
    TRouterBooks books(row.AreaCode);
    books.Use(SimulatedBooks());
    EXPECT_EQ(books.Lookup(row.Caller), row.Name);
    // the window gives the area code with every question
    EXPECT_EQ(TRouterBooks().NameFor(row.Caller, row.AreaCode), QString());
    TRouterBooks other;
    other.Use(SimulatedBooks());
    EXPECT_EQ(other.NameFor(row.Caller, row.AreaCode), row.Name.value_or(QString()));
}

const QString k030 = QStringLiteral("030");

// The area code fills in local numbers: "1234567" with 030 or "+49 30" finds the entry, without an
// area code or with another one it finds nothing. International forms with + or 00 match national
// entries. The extension 2214711 does not match the number 022147110.
const TNumberRow kNumberRows[] = {
    {"NationalAsTheBookWithBlanks", QStringLiteral("0301234567"), k030, QStringLiteral("Anna Schmidt")},
    {"NationalForAnInternationalEntry", QStringLiteral("01701234567"), k030, QStringLiteral("Anna Schmidt")},
    {"InternationalWithPlus", QStringLiteral("+49301234567"), k030, QStringLiteral("Anna Schmidt")},
    {"InternationalWithZeros", QStringLiteral("004940555123"), k030, QStringLiteral("Oma & Opa")},
    {"LocalBehindTheAreaCode", QStringLiteral("1234567"), k030, QStringLiteral("Anna Schmidt")},
    {"AreaCodeWrittenInternationally", QStringLiteral("1234567"), QStringLiteral("+49 30"),
     QStringLiteral("Anna Schmidt")},
    {"LocalWithoutAreaCodeIsNobody", QStringLiteral("1234567"), QString(), std::nullopt},
    {"LocalInAnotherArea", QStringLiteral("1234567"), QStringLiteral("089"), std::nullopt},
    {"TrunkZeroInBrackets", QStringLiteral("022147110"), k030, QStringLiteral("Zentrale")},
    {"ExtensionIsAnotherNumber", QStringLiteral("2214711"), k030, std::nullopt},
    {"SecondBook", QStringLiteral("08003301000"), k030, QStringLiteral("Service-Hotline")},
    {"Internal", QStringLiteral("**611"), k030, QStringLiteral("Küche")},
    {"Withheld", QString(), k030, std::nullopt},
    {"Unknown", QStringLiteral("0301234568"), k030, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Books, RouterBooksNumbers, ::testing::ValuesIn(kNumberRows),
                         [](const ::testing::TestParamInfo<TNumberRow> &aInfo) {
                             return std::string(aInfo.param.fName);
                         });

TEST(RouterBooksTest, AChangedAreaCodeCountsAtTheNextLookup)
{
    TRouterBooks books;
    books.Use(SimulatedBooks());
    // Default-built books have no area code, so the local number matches nothing until it is set.
    EXPECT_EQ(books.Lookup(QStringLiteral("1234567")), std::nullopt);
    books.SetAreaCode(k030);
    EXPECT_EQ(books.AreaCode(), k030);
    EXPECT_EQ(books.Lookup(QStringLiteral("1234567")), QStringLiteral("Anna Schmidt"));
    EXPECT_EQ(books.Title(), QStringLiteral("Telefonbuch des Routers"));
}

TEST(RouterBooksTest, NewBooksReplaceTheOldOnesAsAWhole)
{
    TRouterBooks books(k030);
    // KeyCount is 0 before the first Use and again after a null index is used, which clears the
    // books.
    EXPECT_EQ(books.KeyCount(), 0);
    books.Use(SimulatedBooks());
    EXPECT_GT(books.KeyCount(), 0);
    books.Use(OneContact(QStringLiteral("Neu"), QStringLiteral("0309")));
    EXPECT_EQ(books.Lookup(QStringLiteral("0309")), QStringLiteral("Neu"));
    // Use replaces the books: the number of the earlier books is gone, not merged.
    EXPECT_EQ(books.Lookup(QStringLiteral("0301234567")), std::nullopt);
    books.Use(std::shared_ptr<const TPhoneBookIndex>());
    EXPECT_EQ(books.Lookup(QStringLiteral("0309")), std::nullopt);
    EXPECT_EQ(books.KeyCount(), 0);
}

// lookups on other threads while the books change: each sees the old books or the new ones
TEST(RouterBooksTest, LookupsOnOtherThreadsSeeOneBookOrTheOther)
{
    TRouterBooks books(k030);
    // The same line is written in two forms, so with 030 a local lookup of 5550123 must find one
    // of the two names; nothing at all, or anything else, counts as strange.
    const QList<TRouterPhoneBook> first = OneContact(QStringLiteral("Erste"), QStringLiteral("030 5550123"));
    const QList<TRouterPhoneBook> second = OneContact(QStringLiteral("Zweite"), QStringLiteral("+49 30 5550123"));
    books.Use(first);
    std::atomic<bool> done {false};
    std::atomic<int> strange {0};
    std::atomic<int> asked {0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 3; ++i)
        readers.emplace_back([&] {
            // Readers go on until the swapping is done and there have been at least 1000 lookups
            // in all, so there are lookups even if the swaps finish first.
            while (!done.load() || asked.load() < 1000) {
                const std::optional<QString> name = books.Lookup(QStringLiteral("5550123"));
                if (name != QStringLiteral("Erste") && name != QStringLiteral("Zweite"))
                    ++strange;
                ++asked;
            }
        });
    for (int i = 0; i < 2000; ++i)
        books.Use(i % 2 ? first : second);
    done = true;
    for (std::thread &reader : readers)
        reader.join();
    EXPECT_EQ(strange.load(), 0);
}

// ---- the kept books ---------------------------------------------------------------------

class KeptBooksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fHome.isValid());
        qputenv("TONWACHT_HOME", fHome.path().toUtf8());
    }

    void TearDown() override { qunsetenv("TONWACHT_HOME"); }

    QString Kept() const { return fHome.filePath(QStringLiteral("router_telefonbuecher.xml")); }

    QTemporaryDir fHome;
};

TEST_F(KeptBooksTest, KeptBooksNameTheSameCallersInTheNextRun)
{
    // The kept file lies in the program folder, under the name that callers::kRouterBooksFile
    // gives.
    EXPECT_EQ(TRouterBooks::KeptFile(), QDir(fHome.path()).filePath(callers::kRouterBooksFile));
    TRouterBooks::Keep(TRouterBooks::KeptFile(), SimulatedBooks());
    TRouterBooks books(k030);
    ASSERT_TRUE(books.LoadKept(Kept()));
    // Every number row gives the same name from the kept books as from the books read straight
    // from the simulated router.
    for (const TNumberRow &row : kNumberRows) {
        SCOPED_TRACE(row.fName);
        EXPECT_EQ(books.NameFor(row.Caller, row.AreaCode), row.Name.value_or(QString()));
    }
    const std::optional<QList<TRouterPhoneBook>> read = TRouterBooks::ReadKept(Kept());
    ASSERT_TRUE(read.has_value());
    // ReadKept gives back both books in their order, the second named "Firma".
    ASSERT_EQ(read->size(), 2);
    EXPECT_EQ(read->at(1).Name, QStringLiteral("Firma"));
}

TEST_F(KeptBooksTest, NamesAreKeptAsTheyCame)
{
    // a name that turns the writing direction is the router's text: kept, never changed here
    TRouterBooks::Keep(Kept(), OneContact(QStringLiteral("Rechnung\u202Egnp.exe"), QStringLiteral("0309")));
    // The name is stored as UTF-8 bytes, with nothing escaped or removed.
    EXPECT_TRUE(ReadFileBytes(Kept()).contains("Rechnung\xE2\x80\xAEgnp.exe"));
    TRouterBooks books;
    ASSERT_TRUE(books.LoadKept(Kept()));
    EXPECT_EQ(books.Lookup(QStringLiteral("0309")), QStringLiteral("Rechnung\u202Egnp.exe"));
}

// a missing file changes nothing; one that cannot be read or holds no books raises, and the
// books in use stay
TEST_F(KeptBooksTest, AFileThatCannotBeUsedLeavesTheBooksInUse)
{
    TRouterBooks books;
    books.Use(OneContact(QStringLiteral("Bisher"), QStringLiteral("0309")));
    // A missing file returns false and leaves the books in use; ReadKept gives nothing for it.
    EXPECT_FALSE(books.LoadKept(Kept()));
    EXPECT_EQ(TRouterBooks::ReadKept(Kept()), std::nullopt);

    ASSERT_TRUE(WriteFileBytes(Kept(), "<phonebooks><phonebook><contact>"));
    // Cut-off XML raises, and so does a well-formed document whose root is not the books.
    EXPECT_THROW(books.LoadKept(Kept()), TXmlError);
    ASSERT_TRUE(WriteFileBytes(Kept(), "<anderes/>"));
    EXPECT_THROW(books.LoadKept(Kept()), TXmlError);
    ASSERT_TRUE(QFile::remove(Kept()));
    // A FIFO is put at the path so that reading it must fail without blocking.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Kept()).constData(), 0600), 0);
    try {
        books.LoadKept(Kept());
        ADD_FAILURE() << "a FIFO was read as the kept books";
    } catch (const TIOError &error) {
        EXPECT_TRUE(error.Message().contains(Kept())) << error.Message().toStdString();
        EXPECT_TRUE(error.Message().contains(QStringLiteral("eine Pipe (FIFO)"))) << error.Message().toStdString();
    }
    // After all these failures the books in use still name the caller.
    EXPECT_EQ(books.Lookup(QStringLiteral("0309")), QStringLiteral("Bisher"));
}

TEST_F(KeptBooksTest, KeepingWhereNoFileCanBeWrittenRaises)
{
    // A folder at the file's path makes writing the kept books fail.
    ASSERT_TRUE(QDir().mkdir(Kept()));
    EXPECT_THROW(TRouterBooks::Keep(Kept(), SimulatedBooks()), TIOError);
}

} // namespace
