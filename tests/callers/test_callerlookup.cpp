// The order in which the sources name a caller: the first that knows the number wins, a
// withheld number is asked of the first source only, and the real sources in the window's
// order, the local phone book before the router's books.

#include <gtest/gtest.h>

#include <QHash>
#include <QTemporaryDir>

#include "TCallerLookup.h"
#include "TCallerSource.h"
#include "TLocalPhoneBook.h"
#include "TPrintTo.h"
#include "TRouterBooks.h"
#include "TRouterPhoneBook.h"
#include "TTestFiles.h"
#include "TTr64Sim.h"

namespace {

// a source that knows the numbers it is given and counts the questions
class TFixedSource : public TCallerSource
{
public:
    TFixedSource(const char *aTitle, QHash<QString, QString> aNames)
        : fTitle(QString::fromUtf8(aTitle))
        , fNames(std::move(aNames))
    {
    }

    std::optional<QString> Lookup(const QString &aNumber) const override
    {
        ++fAsked;
        const auto found = fNames.constFind(aNumber);
        return found == fNames.constEnd() ? std::nullopt : std::optional<QString>(*found);
    }

    QString Title() const override { return fTitle; }

    mutable int fAsked = 0;

private:
    QString fTitle;
    QHash<QString, QString> fNames;
};

TEST(CallerLookupTest, TheFirstSourceThatKnowsTheNumberNamesIt)
{
    const TFixedSource first("Erste", {{QStringLiteral("0301"), QStringLiteral("Erna")}});
    const TFixedSource second(
        "Zweite",
        {{QStringLiteral("0301"), QStringLiteral("Erwin")}, {QStringLiteral("0302"), QStringLiteral("Berta")}});
    TCallerLookup lookup;
    lookup.Add(first).Add(second);

    const TCallerName both = lookup.Find(QStringLiteral("0301"));
    EXPECT_EQ(both.Name, QStringLiteral("Erna"));
    EXPECT_EQ(both.Source, QStringLiteral("Erste"));
    EXPECT_EQ(second.fAsked, 0);

    const TCallerName later = lookup.Find(QStringLiteral("0302"));
    EXPECT_EQ(later.Name, QStringLiteral("Berta"));
    EXPECT_EQ(later.Source, QStringLiteral("Zweite"));

    const TCallerName nobody = lookup.Find(QStringLiteral("0303"));
    EXPECT_FALSE(nobody.Found());
    EXPECT_TRUE(nobody.Source.isEmpty());
    EXPECT_EQ(second.fAsked, 2);

    EXPECT_FALSE(TCallerLookup().Find(QStringLiteral("0301")).Found());
}

TEST(CallerLookupTest, AWithheldNumberIsAskedOfTheFirstSourceOnly)
{
    const TFixedSource first("Erste", {});
    const TFixedSource second("Zweite", {{QString(), QStringLiteral("Niemand")}});
    TCallerLookup lookup;
    lookup.Add(first).Add(second);
    EXPECT_FALSE(lookup.Find(QString()).Found());
    EXPECT_EQ(first.fAsked, 1);
    EXPECT_EQ(second.fAsked, 0);
}

// the window's order with the real sources: the own book's name wins over the router's
TEST(CallerLookupTest, TheLocalBookComesBeforeTheRouterBooks)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString path = home.filePath(QStringLiteral("fritz_telefon.cfg"));
    ASSERT_TRUE(WriteFileBytes(path, "[NUMMNERN]\r\n01701234567=Anna mobil\r\n"));
    const TLocalPhoneBook local(path);
    TRouterBooks router(QStringLiteral("030"));
    router.Use(router::ReadRouterPhoneBooks(TTr64Sim::DefaultPhonebooks().at(0).Xml, QStringLiteral("des Buchs")));
    TCallerLookup lookup;
    lookup.Add(local).Add(router);

    const TCallerName own = lookup.Find(QStringLiteral("01701234567"));
    EXPECT_EQ(own.Name, QStringLiteral("Anna mobil"));
    EXPECT_EQ(own.Source, QStringLiteral("Telefonbuch"));
    const TCallerName routers = lookup.Find(QStringLiteral("1234567"));
    EXPECT_EQ(routers.Name, QStringLiteral("Anna Schmidt"));
    EXPECT_EQ(routers.Source, QStringLiteral("Telefonbuch des Routers"));
}

} // namespace
