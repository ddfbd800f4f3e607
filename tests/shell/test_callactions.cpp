// Acting on a call against the simulated router: numbers put on its barring list from the
// call list window and from a call's balloon (after a question naming number and caller),
// released again, blocked by the rating when the user asked for it, and the buttons of the
// balloons of a call and of the missed-call notice.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>

#include "TCallActions.h"
#include "TFormFixture.h"
#include "TJobs.h"
#include "TNamedRow.h"
#include "TPrintTo.h"
#include "TRatingSim.h"
#include "TTr64Sim.h"
#include "TWindowEvents.h"

namespace {

const QByteArray kSpam = "09001234567";

class CallActions : public TTr64FormFixture
{
protected:
    void SetUp() override
    {
        TTr64FormFixture::SetUp();
        fRating.SetAnswer(kSpam, {"+49 900 1234567", "9", "", "Deutschland", {{"Gewinnspiel", "1"}}});
        fRating.SetAnswer("0301234567", {"+49 30 1234567", "9", "Berlin", "Deutschland", {}});
        fRating.SetAnswer("0307777", {"+49 30 7777", "5", "Berlin", "Deutschland", {}});
        StorePassword();
    }

    /// The logic started with aMore settings, the barring list read.
    TForm1 &Started(const QByteArray &aMore = QByteArray())
    {
        WriteConfig(RouterSettings() + "soapport=" + QByteArray::number(fWeb.Port()) + "\r\nbenutzer=" + kUser
                    + "\r\nvorwahl=030\r\n" + aMore);
        TForm1 &form = MakeForm();
        StartUp(form);
        Settle(form);
        fWindow.Clear();
        return form;
    }

    /// Waits until nothing the logic started is under way any more.
    static void Settle(TForm1 &aForm)
    {
        // the keyring answers through the event loop before a job starts
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::processEvents();
            EXPECT_TRUE(WaitFor([&aForm] { return aForm.Context().Jobs().Pending() == 0; }, 10000));
        }
    }

    void Ring(TForm1 &aForm, const QByteArray &aNumber)
    {
        Present(aForm, "05.03.21 14:07:09;RING;0;" + aNumber + ";987654;SIP0;\r\n");
    }

    QStringList BarredNumbers() const
    {
        QStringList numbers;
        for (const TSimBarredEntry &entry : fTr64->BarredEntries())
            numbers += entry.Numbers;
        return numbers;
    }

    QStringList Labels(const QString &aTitle) const
    {
        QStringList labels;
        for (const TBalloonAction &action : fWindow.Actions(aTitle))
            labels.append(action.Label);
        return labels;
    }

    /// Chooses the button aLabel of the latest balloon titled aTitle.
    void Choose(const QString &aTitle, const QString &aLabel)
    {
        const QString key = fWindow.ActionKey(aTitle, aLabel);
        ASSERT_FALSE(key.isEmpty()) << aLabel.toStdString();
        fWindow.Events()->BalloonActionChosen(key);
    }

    QStringList Texts(const char *aOp, const QString &aTitle = QString()) const
    {
        QStringList texts;
        for (const QJsonObject &operation : JsonOperations(aOp))
            if (aTitle.isEmpty() || operation.value(QStringLiteral("title")).toString() == aTitle)
                texts.append(operation.value(QStringLiteral("text")).toString());
        return texts;
    }

    QStringList LogLines(const QString &aPart) const
    {
        QStringList lines;
        for (const QJsonObject &operation : JsonOperations("append"))
            if (operation.value(QStringLiteral("name")) == QStringLiteral("mmoLog")
                && operation.value(QStringLiteral("text")).toString().contains(aPart))
                lines.append(operation.value(QStringLiteral("text")).toString());
        return lines;
    }

    QString CallerInfo() const
    {
        for (const QJsonObject &operation : JsonOperations("append"))
            if (operation.value(QStringLiteral("name")) == QStringLiteral("anruferInfo"))
                return operation.value(QStringLiteral("text")).toString();
        return QString();
    }

    TRatingSim fRating {fWeb};
};

} // namespace

TEST_F(CallActions, BlockingFromTheCallListAsksNamingNumberAndCaller)
{
    TForm1 &form = Started();
    // no: nothing goes to the router
    fWindow.Events()->BlockClicked(QString::fromLatin1(kSpam), QStringLiteral("Gewinn <b>GmbH</b>"));
    Settle(form);
    EXPECT_TRUE(fTr64->BarredEntries().isEmpty());
    const QStringList asked = Texts("confirm");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.first().contains(QString::fromLatin1(kSpam))) << asked.first().toStdString();
    EXPECT_TRUE(asked.first().contains(QStringLiteral("Gewinn <b>GmbH</b>"))) << asked.first().toStdString();

    fWindow.SetConfirmAnswer(true);
    fWindow.Events()->BlockClicked(QString::fromLatin1(kSpam), QStringLiteral("Gewinn <b>GmbH</b>"));
    ASSERT_TRUE(WaitFor([this] { return !Texts("balloon", QStringLiteral("Gesperrt")).isEmpty(); }, 10000));
    const QList<TSimBarredEntry> entries = fTr64->BarredEntries();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.first().Name, QStringLiteral("Gewinn <b>GmbH</b>"));
    EXPECT_EQ(entries.first().Numbers, QStringList {QString::fromLatin1(kSpam)});
    EXPECT_EQ(Texts("balloon", QStringLiteral("Gesperrt")), QStringList {QStringLiteral("09001234567 gesperrt")});
    ASSERT_TRUE(WaitFor([&form] { return form.Actions().IsBarred(QStringLiteral("+49 900 1234567")); }, 10000));

    // asked again, the router's list is not given the number twice
    fWindow.Events()->BlockClicked(QString::fromLatin1(kSpam), QString());
    Settle(form);
    EXPECT_EQ(fTr64->BarredEntries().size(), 1);
}

TEST_F(CallActions, TheCallListMarksBarredNumbersAndReleasesThemInAnyForm)
{
    // the router's list holds a number of the call list in two forms
    fTr64->SetBarredEntries({{"", QStringLiteral("Werbung"), {QStringLiteral("+49 800 123456")}},
                             {"", QString(), {QStringLiteral("0800 123456")}}});
    TForm1 &form = Started();
    fWindow.Events()->CallListClicked();
    ASSERT_TRUE(WaitFor([this] { return JsonOperations("calllist").size() >= 2; }, 10000));
    QStringList barred;
    for (const QJsonValue call : JsonOperations("calllist").last().value(QStringLiteral("calls")).toArray())
        if (call.toObject().value(QStringLiteral("barred")).toBool())
            barred.append(call.toObject().value(QStringLiteral("number")).toString());
    EXPECT_EQ(barred, QStringList {QStringLiteral("0800123456")});

    fWindow.Clear();
    fWindow.Events()->UnblockClicked(QStringLiteral("0800123456"));
    ASSERT_TRUE(WaitFor([this] { return !Texts("balloon", QStringLiteral("Freigegeben")).isEmpty(); }, 10000));
    EXPECT_TRUE(fTr64->BarredEntries().isEmpty());
    // the open list loses its mark
    ASSERT_TRUE(WaitFor([this] { return !JsonOperations("calllist").isEmpty(); }, 10000));
    EXPECT_FALSE(fWindow.Lines().join(u'\n').contains(QStringLiteral("\"barred\"")));

    // a number that is not on the list is said to be so
    fWindow.Clear();
    fWindow.Events()->UnblockClicked(QStringLiteral("0800123456"));
    ASSERT_TRUE(WaitFor([this] { return !JsonOperations("box").isEmpty(); }, 10000));
    EXPECT_EQ(JsonOperations("box").first().value(QStringLiteral("text")).toString(),
              QStringLiteral("0800123456 steht nicht auf der Sperrliste des Routers"));
    Settle(form);
}

struct TRingCase : TNamedRow<TRingCase>
{
    const char *Number;
    bool Barred;         ///< on the router's barring list before the call
    QStringList Buttons; ///< the labels of the call's balloon
};

class RingButtons : public CallActions, public testing::WithParamInterface<TRingCase>
{};

TEST_P(RingButtons, FollowTheCallersNumber)
{
    if (GetParam().Barred)
        fTr64->SetBarredEntries({{"", QStringLiteral("Werbung"), {QString::fromLatin1(GetParam().Number)}}});
    TForm1 &form = Started();
    Ring(form, GetParam().Number);
    EXPECT_EQ(Labels(QStringLiteral("Telefon Info")), GetParam().Buttons);
    // a barred caller who gets through says so in the caller information
    EXPECT_EQ(CallerInfo().startsWith(QStringLiteral("Auf der Sperrliste des Routers")), GetParam().Barred)
        << CallerInfo().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Callers, RingButtons,
    testing::Values(TRingCase {"Number", "0309876", false, {QStringLiteral("Sperren…"), QStringLiteral("Anrufliste")}},
                    TRingCase {"Withheld", "", false, {QStringLiteral("Anrufliste")}},
                    TRingCase {"Barred", "09001234567", true, {QStringLiteral("Anrufliste")}}),
    [](const testing::TestParamInfo<TRingCase> &aInfo) { return std::string(aInfo.param.fName); });

TEST_F(CallActions, TheButtonsOfACallAndOfMissedCallsAct)
{
    TForm1 &form = Started();
    // the start announced the missed call of the router's list
    fWindow.SetConfirmAnswer(true);
    Ring(form, kSpam);
    Choose(QStringLiteral("Telefon Info"), QStringLiteral("Sperren…"));
    ASSERT_TRUE(WaitFor([this] { return !fTr64->BarredEntries().isEmpty(); }, 10000));
    // nobody knows the number: it gets the program's name for such entries
    EXPECT_EQ(fTr64->BarredEntries().first().Name, QStringLiteral("Gesperrt mit Tonwacht"));

    Choose(QStringLiteral("Telefon Info"), QStringLiteral("Anrufliste"));
    ASSERT_TRUE(WaitFor([this] { return JsonOperations("calllist").size() >= 2; }, 10000));

    // the missed-call notice calls the newest missed call back
    fTr64->SetCallList("<root><Call><Id>9</Id><Type>2</Type><Caller>0301112222</Caller><Called>987654</Called>"
                       "<Name /><Date>05.03.21 13:00</Date><Duration>0:00</Duration></Call>"
                       "<Call><Id>8</Id><Type>2</Type><Caller>0303334444</Caller><Called>987654</Called>"
                       "<Name /><Date>05.03.21 12:00</Date><Duration>0:00</Duration></Call></root>");
    form.Actions().AnnounceMissedCalls(QDateTime());
    ASSERT_TRUE(WaitFor([this] { return !fWindow.Actions(QStringLiteral("Verpasste Anrufe")).isEmpty(); }, 10000));
    EXPECT_EQ(Labels(QStringLiteral("Verpasste Anrufe")),
              (QStringList {QStringLiteral("Zurückrufen"), QStringLiteral("Anrufliste")}));
    Choose(QStringLiteral("Verpasste Anrufe"), QStringLiteral("Zurückrufen"));
    ASSERT_TRUE(WaitFor([this] { return !fTr64->DialledNumbers().isEmpty(); }, 10000));
    EXPECT_EQ(fTr64->DialledNumbers(), QList<QByteArray> {"0301112222"});

    // a button of a balloon long gone does nothing
    fWindow.Events()->BalloonActionChosen(QStringLiteral("a999999"));
    Settle(form);
}

struct TAutoCase : TNamedRow<TAutoCase>
{
    const char *Setting; ///< sperren_ab as the file gives it
    const char *Number;
    bool Blocked;
};

class BlockByRating : public CallActions, public testing::WithParamInterface<TAutoCase>
{};

// 09001234567 and 0301234567 are rated 9, 0307777 is rated 5; the local phone book knows
// 0301234567
TEST_P(BlockByRating, OnlyWhatTheUserAskedForAndNeverAKnownNumber)
{
    ASSERT_TRUE(
        WriteFileBytes(fHome.filePath(QStringLiteral("fritz_telefon.cfg")), "[NUMMNERN]\r\n0301234567=Tante Erna\r\n"));
    TForm1 &form = Started("sperren_ab=" + QByteArray(GetParam().Setting) + "\r\n");
    Ring(form, GetParam().Number);
    Settle(form);
    EXPECT_EQ(BarredNumbers(),
              GetParam().Blocked ? QStringList {QString::fromLatin1(GetParam().Number)} : QStringList());
    EXPECT_EQ(Texts("balloon", QStringLiteral("Gesperrt")),
              GetParam().Blocked
                  ? QStringList {QString::fromLatin1(GetParam().Number) + QStringLiteral(" gesperrt: Bewertung 9")}
                  : QStringList());
}

INSTANTIATE_TEST_SUITE_P(Settings, BlockByRating,
                         testing::Values(TAutoCase {"Off", "0", "09001234567", false},
                                         TAutoCase {"AtTheScore", "9", "09001234567", true},
                                         TAutoCase {"AboveIt", "5", "09001234567", true},
                                         TAutoCase {"BelowIt", "9", "0307777", false},
                                         TAutoCase {"KnownNumber", "1", "0301234567", false},
                                         // a value out of range is refused: the default holds
                                         TAutoCase {"OutOfRange", "10", "09001234567", false}),
                         [](const testing::TestParamInfo<TAutoCase> &aInfo) { return std::string(aInfo.param.fName); });

TEST_F(CallActions, AnAutomaticBlockIsAnnouncedOnceAndCanBeUndone)
{
    TForm1 &form = Started("sperren_ab=8\r\n");
    Ring(form, kSpam);
    Settle(form);
    ASSERT_EQ(BarredNumbers(), QStringList {QString::fromLatin1(kSpam)});
    EXPECT_EQ(Labels(QStringLiteral("Gesperrt")), QStringList {QStringLiteral("Rückgängig")});
    EXPECT_EQ(LogLines(QStringLiteral("gesperrt: Bewertung")).size(), 1);

    Choose(QStringLiteral("Gesperrt"), QStringLiteral("Rückgängig"));
    ASSERT_TRUE(WaitFor([this] { return fTr64->BarredEntries().isEmpty(); }, 10000));
    Settle(form);

    // released by the user, the number is not blocked again by the next call's rating
    fWindow.Clear();
    Ring(form, kSpam);
    Settle(form);
    EXPECT_TRUE(fTr64->BarredEntries().isEmpty());
    EXPECT_TRUE(Texts("balloon", QStringLiteral("Gesperrt")).isEmpty());
}
