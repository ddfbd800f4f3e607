// The router's call barring list over TR-064 against the simulated router: numbers put on it
// and read back, found as the router writes them, removed in whatever form they are named,
// and names that are data, not markup.

#include <gtest/gtest.h>

#include "TRouterTestSupport.h"

#include <QTemporaryDir>

#include "TBarredCalls.h"
#include "TCallBarring.h"
#include "TNamedRow.h"
#include "TPrintTo.h"
#include "TTr64Client.h"
#include "TTr64Sim.h"
#include "TWebSim.h"

namespace {

class CallBarringTest : public TTr64SimTest
{
protected:
};

} // namespace

TEST_F(CallBarringTest, ANumberPutOnTheListIsReadBackWithItsNameAndId)
{
    // a name with markup and quotes goes to the router as text
    const QString name = QStringLiteral("Gewinn <b>\"sofort\"</b> & mehr");
    const QString id = router::BlockNumber(*fClient, QStringLiteral("09001234567"), name);
    EXPECT_FALSE(id.isEmpty());

    const QList<TSimBarredEntry> stored = fSim.BarredEntries();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().Name, name);
    EXPECT_EQ(stored.first().Numbers, QStringList {QStringLiteral("09001234567")});

    const QList<TBookContact> list = router::ReadCallBarringList(*fClient);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.first().Name, name);
    EXPECT_EQ(list.first().UniqueId, id);
    ASSERT_EQ(list.first().Numbers.size(), 1);
    EXPECT_EQ(list.first().Numbers.first().Number, QStringLiteral("09001234567"));

    const std::optional<TBookContact> found = router::BarringEntryByNumber(*fClient, QStringLiteral("09001234567"));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->Name, name);
    EXPECT_FALSE(router::BarringEntryByNumber(*fClient, QStringLiteral("0301234567")).has_value());
}

struct TUnblockCase : TNamedRow<TUnblockCase>
{
    const char *Asked;   ///< the number unblock is given
    int Removed;         ///< entries removed
    QStringList Remains; ///< the names left on the list
};

class Unblock : public CallBarringTest, public ::testing::WithParamInterface<TUnblockCase>
{};

// the list holds one number in three forms and another one; unblock finds every form
TEST_P(Unblock, RemovesEveryEntryOfTheNumberInAnyForm)
{
    fSim.SetBarredEntries(
        {{"", QStringLiteral("national"), {QStringLiteral("0900 1234567")}},
         {"", QStringLiteral("international"), {QStringLiteral("+49 900 1234567")}},
         {"", QStringLiteral("zweite Nummer"), {QStringLiteral("0301111"), QStringLiteral("00499001234567")}},
         {"", QStringLiteral("andere"), {QStringLiteral("0171 555")}}});
    const QList<TBookContact> removed =
        router::UnblockNumber(*fClient, QString::fromUtf8(GetParam().Asked), QStringLiteral("030"));
    EXPECT_EQ(removed.size(), GetParam().Removed);
    QStringList remains;
    for (const TSimBarredEntry &entry : fSim.BarredEntries())
        remains.append(entry.Name);
    EXPECT_EQ(remains, GetParam().Remains);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, Unblock,
    ::testing::Values(TUnblockCase {"National", "09001234567", 3, {QStringLiteral("andere")}},
                      TUnblockCase {"International", "+49 (0)900 123 45 67", 3, {QStringLiteral("andere")}},
                      // a local number with the area code 030 is 0301111
                      TUnblockCase {
                          "LocalWithAreaCode",
                          "1111",
                          1,
                          {QStringLiteral("national"), QStringLiteral("international"), QStringLiteral("andere")}},
                      TUnblockCase {"NotOnTheList",
                                    "0800 999",
                                    0,
                                    {QStringLiteral("national"), QStringLiteral("international"),
                                     QStringLiteral("zweite Nummer"), QStringLiteral("andere")}},
                      // no number at all never matches, also not an entry without numbers
                      TUnblockCase {"NoNumber",
                                    "",
                                    0,
                                    {QStringLiteral("national"), QStringLiteral("international"),
                                     QStringLiteral("zweite Nummer"), QStringLiteral("andere")}}),
    [](const ::testing::TestParamInfo<TUnblockCase> &aInfo) { return std::string(aInfo.param.fName); });

TEST_F(CallBarringTest, AListThatIsNoPhoneBookIsRefusedWithItsName)
{
    fSoap.Route("GET", TTr64Sim::kBarringListPath,
                [](const TWebRequest &) { return TWebResponse::Text("<html>Wartung</html>", "text/html"); });
    try {
        router::ReadCallBarringList(*fClient);
        FAIL() << "no error";
    } catch (const TError &error) {
        EXPECT_TRUE(error.Message().contains(QStringLiteral("Sperrliste"))) << error.Message().toStdString();
    }
}

TEST(CallBarringEntry, IsOneContactThatReadsBack)
{
    const QByteArray xml = router::BarringEntryXml(QStringLiteral("0900 1"), QStringLiteral("A & <B>"));
    const QList<TRouterPhoneBook> books = router::ReadRouterPhoneBooks(xml, QStringLiteral("dem Test"));
    ASSERT_EQ(books.size(), 1);
    ASSERT_EQ(books.first().Contacts.size(), 1);
    EXPECT_EQ(books.first().Contacts.first().Name, QStringLiteral("A & <B>"));
    EXPECT_EQ(books.first().Contacts.first().Numbers.value(0).Number, QStringLiteral("0900 1"));
}

// the simulated router drops the calls of barred numbers, whole, as a router does; the other
// calls around them go on
TEST_F(CallBarringTest, TheSimulatorDropsTheCallsOfBarredNumbers)
{
    fSim.SetBarredEntries({{"", QStringLiteral("Werbung"), {QStringLiteral("+49 900 1234567")}}});
    TBarredCalls barred;
    const struct
    {
        const char *Line;
        bool Dropped;
    } lines[] = {
        {"d;RING;4;09001234567;987654;SIP0;", true},
        {"d;RING;5;0301234567;987654;SIP0;", false},
        {"d;CONNECT;4;1;09001234567;", true},
        {"d;CONNECT;5;1;0301234567;", false},
        {"d;DISCONNECT;4;0;", true},
        // the id is free again for a call that is not barred
        {"d;CALL;4;4;987654;09001234567;SIP0;", false},
        {"d;DISCONNECT;4;3;", false},
        {"d;DISCONNECT;5;12;", false},
        {"kaputt", false},
    };
    for (const auto &line : lines)
        EXPECT_EQ(barred.Dropped(line.Line, fSim), line.Dropped) << line.Line;
}
