// The router's telephony in the window: callers named from the router's phone books, the
// books kept in the program folder, missed calls announced once, the call list and calling
// back, all against the simulator's TR-064 services on loopback.

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QRegularExpression>

#include "TFormFixture.h"
#include "TNamedRow.h"
#include "TRouterTelephony.h"
#include "TTelephony.h"
#include "TTlsFront.h"
#include "TTr64Sim.h"
#include "TTr64Trust.h"
#include "TWindowEvents.h"

namespace {

QByteArray CallList(const QByteArray &aCalls)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<root><timestamp>1614949629</timestamp>" + aCalls
        + "</root>\r\n";
}

QByteArray CallEntry(int aId, int aType, const QByteArray &aNumber, const QByteArray &aDate)
{
    const bool incoming = aType != 3 && aType != 11;
    return "<Call><Id>" + QByteArray::number(aId) + "</Id><Type>" + QByteArray::number(aType) + "</Type><Caller>"
        + (incoming ? aNumber : "987654") + "</Caller><Called>" + (incoming ? "987654" : aNumber)
        + "</Called><Name></Name><Date>" + aDate + "</Date><Duration>0:01</Duration></Call>";
}

class Telephony : public TTr64FormFixture
{
protected:
    /// The text of the first log line starting with aStart; empty when there is none.
    QString LogLine(const QString &aStart) const
    {
        for (const QJsonObject &operation : JsonOperations("append")) {
            const QString text = operation.value(QStringLiteral("text")).toString();
            if (operation.value(QStringLiteral("name")) == QStringLiteral("mmoLog") && text.startsWith(aStart))
                return text;
        }
        return QString();
    }

    bool LogHas(const QString &aStart) const
    {
        for (const QString &line : fWindow.Lines()) {
            if (line.startsWith(Append("mmoLog", aStart).chopped(2)))
                return true;
        }
        return false;
    }

    /// Starts the logic and waits until it read the router's phone books.
    TForm1 &StartWithBooks()
    {
        TForm1 &form = MakeForm();
        StartUp(form);
        EXPECT_TRUE(WaitFor([this] { return LogHas(QStringLiteral("Telefonbücher des Routers gelesen")); }, 10000));
        return form;
    }

    QString CallerInfoOf(TForm1 &aForm, const QByteArray &aNumber)
    {
        fWindow.Clear();
        Present(aForm, "05.03.21 14:07:09;RING;0;" + aNumber + ";987654;SIP0;\r\n");
        for (const QJsonObject &operation : JsonOperations()) {
            if (operation.value(QStringLiteral("name")) == QStringLiteral("anruferInfo"))
                return operation.value(QStringLiteral("text")).toString().trimmed();
        }
        return QString();
    }

    /// The texts of the notifications titled aTitle, oldest first.
    QStringList Balloons(const QString &aTitle) const
    {
        QStringList texts;
        for (const QJsonObject &operation : JsonOperations("balloon")) {
            if (operation.value(QStringLiteral("title")) == aTitle)
                texts.append(operation.value(QStringLiteral("text")).toString());
        }
        return texts;
    }

    /// Serves TR-064 over aTls as well, with aCertificate, as the router's security port.
    void ServeTls(TTlsFront &aTls, const TSimCertificate &aCertificate)
    {
        fTr64->ServeAlsoOn(aTls.Inner());
        QString reason;
        ASSERT_TRUE(aTls.Start(0, aCertificate, reason)) << reason.toStdString();
        fTr64->SetSecurityPort(aTls.Port());
    }

    bool Tr64Asked() const
    {
        for (const TWebRequest &request : fWeb.Requests()) {
            if (request.Path.startsWith("/upnp/control/x_") || request.Path == "/tr64desc.xml")
                return true;
        }
        return false;
    }
};

} // namespace

TEST_F(Telephony, NamesCallersFromTheRouterBooksInEveryForm)
{
    StorePassword();
    TForm1 &form = StartWithBooks();
    EXPECT_TRUE(LogHas(QStringLiteral("Telefonbücher des Routers gelesen: 6 Kontakte in 2 Büchern")));

    const struct
    {
        QByteArray Number;
        QString Info;
    } rows[] = {
        {"0301234567", QStringLiteral("Telefonbuch: Anna Schmidt")},  // as the book writes it, without blanks
        {"01701234567", QStringLiteral("Telefonbuch: Anna Schmidt")}, // "+49 170 …" in the book
        {"004940555123", QStringLiteral("Telefonbuch: Oma & Opa")},   // "0049 40 …" in both
        {"2214711", QString()},                                       // "+49 (0)221 4711-0" is another number
        {"022147110", QStringLiteral("Telefonbuch: Zentrale")},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Number.constData());
        EXPECT_EQ(CallerInfoOf(form, row.Number), row.Info);
    }
}

TEST_F(Telephony, LocalBookComesFirstAndAreaCodeCompletesLocalNumbers)
{
    ASSERT_TRUE(WriteFileBytes(fHome.filePath(QStringLiteral("fritz_telefon.cfg")),
                               "[NUMMNERN]\r\n01701234567=Anna mobil\r\n"));
    StorePassword();
    TForm1 &form = StartWithBooks();
    EXPECT_EQ(CallerInfoOf(form, "01701234567"), QStringLiteral("Telefonbuch: Anna mobil"));
    // vorwahl=030: a caller from the same town may come without it
    EXPECT_EQ(CallerInfoOf(form, "1234567"), QStringLiteral("Telefonbuch: Anna Schmidt"));
}

TEST_F(Telephony, KeepsTheLastBooksWhenTheRouterRefuses)
{
    StorePassword();
    {
        StartWithBooks();
        fForm.reset();
    }
    ASSERT_TRUE(QFileInfo::exists(fHome.filePath(callers::kRouterBooksFile)));

    // the password changed on the router, not yet in the keyring
    fTr64->SetUser(kUser, "neu");
    fWindow.Clear();
    TForm1 &form = MakeForm();
    StartUp(form);
    ASSERT_TRUE(WaitFor([this] { return LogHas(QStringLiteral("Telefonbücher des Routers nicht gelesen")); }, 10000));
    EXPECT_TRUE(LogHas(QStringLiteral("Telefonbücher des Routers nicht gelesen: ")));
    EXPECT_EQ(CallerInfoOf(form, "0301234567"), QStringLiteral("Telefonbuch: Anna Schmidt"));
}

TEST_F(Telephony, StaysQuietWithoutAPasswordAndSaysWhyWhenAsked)
{
    TForm1 &form = MakeForm();
    StartUp(form);
    ASSERT_TRUE(WaitFor([&form] { return !form.Telephony().Refreshing(); }, 5000));
    fWindow.Events()->CallListClicked();
    ASSERT_TRUE(WaitFor([this] { return fWindow.Lines().last().contains(QStringLiteral("\"problem\"")); }, 5000));

    EXPECT_FALSE(LogHas(QStringLiteral("Telefonbücher")));
    EXPECT_FALSE(LogHas(QStringLiteral("Verpasste")));
    EXPECT_FALSE(Tr64Asked());
    const QJsonObject list = JsonOperations().last();
    EXPECT_EQ(list.value(QStringLiteral("problem")).toString(),
              QStringLiteral("Für den Router 127.0.0.1 ist kein Passwort gespeichert; es wird in den Einstellungen "
                             "eingegeben."));
}

// the phone books read at the user's request end in a notification saying what came of it,
// also when nothing could be read; a request during a reading is answered by the next one
TEST_F(Telephony, TellsTheResultOfAReadingOfTheBooksAskedFor)
{
    TForm1 &form = MakeForm();
    StartUp(form);
    fWindow.Events()->PhoneBooksClicked();
    ASSERT_TRUE(WaitFor([this] { return !Balloons(QStringLiteral("Telefonbücher")).isEmpty(); }, 10000));
    EXPECT_EQ(Balloons(QStringLiteral("Telefonbücher")),
              QStringList {QStringLiteral("Telefonbücher des Routers nicht gelesen: Für den Router 127.0.0.1 ist kein "
                                          "Passwort gespeichert; es wird in den Einstellungen eingegeben.")});

    StorePassword();
    ASSERT_TRUE(WaitFor([&form] { return !form.Telephony().Refreshing(); }, 5000));
    fWindow.Clear();
    fWindow.Events()->PhoneBooksClicked();
    fWindow.Events()->PhoneBooksClicked();
    ASSERT_TRUE(WaitFor([this] { return Balloons(QStringLiteral("Telefonbücher")).size() == 2; }, 10000));
    EXPECT_EQ(Balloons(QStringLiteral("Telefonbücher")),
              QStringList(2, QStringLiteral("Telefonbücher des Routers gelesen: 6 Kontakte in 2 Büchern")));
}

// the router's box information that cannot be loaded shows its error box, and the start goes
// on: the phone books are read all the same
TEST_F(Telephony, BoxInformationThatFailsDoesNotStopTheStart)
{
    fWeb.Route("GET", "/jason_boxinfo.xml", [](const TWebRequest &) { return TWebResponse::NotFound(); });
    StorePassword();
    StartWithBooks();
    const QList<QJsonObject> boxes = JsonOperations("box");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first()
                    .value(QStringLiteral("text"))
                    .toString()
                    .contains(QStringLiteral("/jason_boxinfo.xml kann nicht geladen werden")));
}

TEST_F(Telephony, AnnouncesMissedCallsOnceAndAfterAReconnect)
{
    // the clock says 05.03.2021 14:07:09; the first look covers the last seven days
    fTr64->SetCallList(
        CallList(CallEntry(8, 1, "0301234567", "05.03.21 11:00") + CallEntry(7, 2, "0891111", "05.03.21 09:00")
                 + CallEntry(5, 2, "0892222", "04.03.21 20:00") + CallEntry(4, 3, "0893333", "03.03.21 08:00")
                 + CallEntry(1, 2, "0894444", "20.02.21 10:00")));
    StorePassword();
    const QString title = QStringLiteral("Verpasste Anrufe");
    {
        TForm1 &form = MakeForm();
        StartUp(form);
        ASSERT_TRUE(WaitFor([this, &title] { return fWindow.Lines().join(u'\n').contains(title); }, 10000));
        EXPECT_TRUE(
            fWindow.Lines().contains(Balloon(title, QStringLiteral("2 verpasste Anrufe seit 04.03.2021 20:00"))));
        EXPECT_TRUE(
            fWindow.Lines().contains(Append("mmoLog", QStringLiteral("2 verpasste Anrufe seit 04.03.2021 20:00"))));
        fForm.reset();
    }
    EXPECT_EQ(ReadFileBytes(fHome.filePath(shell::kCallsSeenFile)), QByteArray("8 2021-03-05T11:00:00\n"));

    // seen: the next start says nothing
    fWindow.Clear();
    TForm1 &form = MakeForm();
    StartUp(form);
    ASSERT_TRUE(WaitFor([&form] { return !form.Telephony().Refreshing(); }, 10000));
    ASSERT_TRUE(fRouter.WaitForAccepts(2, 2000));
    WaitFor([] { return false; }, 300);
    EXPECT_FALSE(fWindow.Lines().join(u'\n').contains(title));

    // a call missed while the connection was away is announced when it is back
    fTr64->SetCallList(
        CallList(CallEntry(9, 2, "0895555", "05.03.21 14:07") + CallEntry(8, 1, "0301234567", "05.03.21 11:00")));
    fRouter.CloseClients();
    ASSERT_TRUE(WaitFor([this, &title] { return fWindow.Lines().join(u'\n').contains(title); }, 10000));
    EXPECT_TRUE(fWindow.Lines().contains(Balloon(title, QStringLiteral("1 verpasster Anruf seit 05.03.2021 14:07"))));
}

TEST_F(Telephony, ShowsTheCallListNewestFirstAndCallsBack)
{
    StorePassword();
    TForm1 &form = MakeForm();
    StartUp(form);
    fWindow.Clear();

    fWindow.Events()->CallListClicked();
    ASSERT_TRUE(WaitFor([this] { return fWindow.Lines().join(u'\n').contains(QStringLiteral("\"calls\"")); }, 10000));
    // the start-up's reading of the books may still add its log lines meanwhile
    QList<QJsonObject> lists;
    for (const QJsonObject &operation : JsonOperations()) {
        if (operation.value(QStringLiteral("op")) == QStringLiteral("calllist"))
            lists.append(operation);
    }
    ASSERT_EQ(lists.size(), 2);
    EXPECT_TRUE(lists.first().value(QStringLiteral("loading")).toBool());
    const QJsonArray calls = lists.last().value(QStringLiteral("calls")).toArray();
    QStringList ids;
    for (const QJsonValue call : calls)
        ids.append(QString::number(call.toObject().value(QStringLiteral("id")).toInt()));
    EXPECT_EQ(ids,
              (QStringList {QStringLiteral("6"), QStringLiteral("5"), QStringLiteral("4"), QStringLiteral("3"),
                            QStringLiteral("2"), QStringLiteral("1")}));
    const QJsonObject missed = calls.at(4).toObject();
    EXPECT_EQ(missed.value(QStringLiteral("kind")).toString(), QStringLiteral("verpasst"));
    EXPECT_EQ(missed.value(QStringLiteral("date")).toString(), QStringLiteral("11.12.2026 18:40"));

    fWindow.Events()->CallBackClicked(QStringLiteral("0301234567"));
    ASSERT_TRUE(WaitFor([this] { return !fTr64->DialledNumbers().isEmpty(); }, 10000));
    EXPECT_EQ(fTr64->DialledNumbers(), (QList<QByteArray> {"0301234567"}));
    // asked for from the tray, the answer reaches a user whose window is hidden
    ASSERT_TRUE(WaitFor([this] { return !Balloons(QStringLiteral("Zurückrufen")).isEmpty(); }, 10000));
    EXPECT_EQ(Balloons(QStringLiteral("Zurückrufen")),
              QStringList {QStringLiteral("Der Router wählt 0301234567; heben Sie ab, sobald Ihr Telefon klingelt.")});

    // the router's dialling help switched off: the user learns where to switch it on
    fTr64->SetDiallingHelp(false);
    fWindow.Clear();
    fWindow.Events()->CallBackClicked(QStringLiteral("0301234567"));
    ASSERT_TRUE(WaitFor([this] { return fWindow.Lines().join(u'\n').contains(QStringLiteral("\"box\"")); }, 10000));
    QJsonObject box;
    for (const QJsonObject &operation : JsonOperations()) {
        if (operation.value(QStringLiteral("op")) == QStringLiteral("box"))
            box = operation;
    }
    EXPECT_TRUE(box.value(QStringLiteral("text"))
                    .toString()
                    .startsWith(QStringLiteral(
                        "Zurückrufen von 0301234567 ist nicht möglich: Die Wählhilfe des Routers ist ausgeschaltet")))
        << box.value(QStringLiteral("text")).toString().toStdString();
}

TEST_F(Telephony, TalksTlsAndKeepsTheBooksWhenTheCertificateChanges)
{
    const TSimCertificate first = TSimCertificate::Generate();
    const TSimCertificate second = TSimCertificate::Generate();
    TTlsFront tls;
    ASSERT_NO_FATAL_FAILURE(ServeTls(tls, first));
    QString reason;
    StorePassword();
    TForm1 &form = StartWithBooks();
    EXPECT_GT(tls.Inner().RequestCount(), 0);
    EXPECT_FALSE(LogHas(QStringLiteral("ohne Verschlüsselung")));
    EXPECT_TRUE(QFileInfo::exists(fHome.filePath(QStringLiteral("tr64-trust.txt"))));

    // another certificate: refused, said how to accept it, and the books stay
    ASSERT_TRUE(tls.SetCertificate(second, reason)) << reason.toStdString();
    fWindow.Clear();
    fWindow.Events()->PhoneBooksClicked();
    ASSERT_TRUE(WaitFor([this] { return LogHas(QStringLiteral("Telefonbücher des Routers nicht gelesen")); }, 10000));
    const QString log = fWindow.Lines().join(u'\n');
    EXPECT_TRUE(log.contains(QStringLiteral("tonwacht-box trust"))) << log.toStdString();
    EXPECT_EQ(CallerInfoOf(form, "0301234567"), QStringLiteral("Telefonbuch: Anna Schmidt"));
}

namespace {

struct TTrustAnswerRow : TNamedRow<TTrustAnswerRow>
{
    bool fTrust; ///< what the user answers
};

class TrustQuestion : public Telephony, public testing::WithParamInterface<TTrustAnswerRow>
{
protected:
    /// The call list as the window got it after a click: its problem, or empty when it came.
    QString CallListProblem()
    {
        fWindow.Clear();
        fWindow.Events()->CallListClicked();
        QJsonObject shown;
        EXPECT_TRUE(WaitFor(
            [this, &shown] {
                for (const QJsonObject &operation : JsonOperations("calllist")) {
                    if (operation.contains(QStringLiteral("problem")))
                        shown = operation;
                }
                return !shown.isEmpty();
            },
            10000));
        const QString problem = shown.value(QStringLiteral("problem")).toString();
        if (problem.isEmpty()) {
            EXPECT_FALSE(shown.value(QStringLiteral("calls")).toArray().isEmpty());
        }
        return problem;
    }
};

} // namespace

// the router shows another certificate: the window asks with the old and the new fingerprint;
// only a yes puts the new one into the trust file, as tonwacht-box trust writes it
TEST_P(TrustQuestion, NamesBothFingerprintsAndOnlyAYesTrusts)
{
    const bool trust = GetParam().fTrust;
    const TSimCertificate first = TSimCertificate::Generate();
    const TSimCertificate second = TSimCertificate::Generate();
    TTlsFront tls;
    ASSERT_NO_FATAL_FAILURE(ServeTls(tls, first));
    QString reason;
    StorePassword();
    StartWithBooks();
    const QString peer = QStringLiteral("127.0.0.1:") + QString::number(tls.Port());
    const QString trustFile = fHome.filePath(QStringLiteral("tr64-trust.txt"));
    const QByteArray trustedBefore = ReadFileBytes(trustFile);
    ASSERT_TRUE(trustedBefore.endsWith((peer + u' ' + first.Fingerprint() + u'\n').toUtf8()))
        << trustedBefore.toStdString();

    ASSERT_TRUE(tls.SetCertificate(second, reason)) << reason.toStdString();
    fWindow.SetTrustAnswer(trust);
    fWindow.Clear();
    fWindow.Events()->PhoneBooksClicked();
    const QString answered = QStringLiteral("Dem neuen Zertifikat des Routers ") + peer
        + (trust ? QStringLiteral(" wird vertraut (SHA-256 ") + second.Fingerprint() + QStringLiteral(").")
                 : QStringLiteral(" wird nicht vertraut"));
    ASSERT_TRUE(WaitFor([this, &answered] { return LogHas(answered); }, 10000));
    // the refused reading said so first; the question names the router and both fingerprints
    EXPECT_TRUE(LogHas(QStringLiteral("Telefonbücher des Routers nicht gelesen: Das Zertifikat des Routers ") + peer
                       + QStringLiteral(" hat sich geändert")));
    const QList<QJsonObject> questions = JsonOperations("trust");
    ASSERT_EQ(questions.size(), 1);
    const QJsonObject &question = questions.first();
    EXPECT_EQ(question.value(QStringLiteral("router")).toString(), peer);
    EXPECT_EQ(question.value(QStringLiteral("old")).toArray(), QJsonArray {first.Fingerprint()});
    EXPECT_EQ(question.value(QStringLiteral("new")).toString(), second.Fingerprint());
    EXPECT_EQ(question.value(QStringLiteral("title")).toString(), QStringLiteral("Neues Zertifikat des Routers"));
    const QString text = question.value(QStringLiteral("text")).toString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Der Router ") + peer
                                + QStringLiteral(" zeigt ein anderes Zertifikat als das, dem Tonwacht bisher "
                                                 "vertraut.\r\n\r\nBisheriger Fingerabdruck (SHA-256):\r\n")
                                + first.Fingerprint() + QStringLiteral("\r\n\r\nNeuer Fingerabdruck (SHA-256):\r\n")
                                + second.Fingerprint() + QStringLiteral("\r\n\r\n")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("Dem neuen Zertifikat vertrauen?"))) << text.toStdString();

    if (!trust) {
        EXPECT_EQ(ReadFileBytes(trustFile), trustedBefore);
        // the next job is refused as well, and the refused certificate is not asked about again
        EXPECT_TRUE(CallListProblem().startsWith(QStringLiteral("Das Zertifikat des Routers ") + peer
                                                 + QStringLiteral(" hat sich geändert")));
        EXPECT_EQ(JsonOperations("trust").size(), 0);
        EXPECT_EQ(ReadFileBytes(trustFile), trustedBefore);
        return;
    }
    // the router's one line now holds the new pin, in the form tonwacht-box trust writes
    const QByteArray trustedAfter = ReadFileBytes(trustFile);
    EXPECT_TRUE(trustedAfter.endsWith((peer + u' ' + second.Fingerprint() + u'\n').toUtf8()))
        << trustedAfter.toStdString();
    EXPECT_EQ(trustedAfter.count("127.0.0.1"), 1) << trustedAfter.toStdString();
    EXPECT_EQ(TTr64Trust(trustFile).Fingerprints(QStringLiteral("127.0.0.1")), QStringList {second.Fingerprint()});
    // the books are read with it at once, and the next job goes through
    EXPECT_TRUE(WaitFor([this] { return LogHas(QStringLiteral("Telefonbücher des Routers gelesen")); }, 10000));
    EXPECT_EQ(CallListProblem(), QString());
    EXPECT_EQ(JsonOperations("trust").size(), 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, TrustQuestion,
                         testing::Values(TTrustAnswerRow {"No", false}, TTrustAnswerRow {"Yes", true}),
                         [](const testing::TestParamInfo<TTrustAnswerRow> &aInfo) {
                             return std::string(aInfo.param.fName);
                         });

// the simulated router of these tests offers no TLS: the log says so once per run, not at
// every reading of the books, the call list or a call back
TEST_F(Telephony, SaysOnceThatTheRouterOffersNoTls)
{
    const QString notice = Append("mmoLog", QStringLiteral("ohne Verschlüsselung: der Router bietet kein TLS an"));
    StorePassword();
    TForm1 &form = StartWithBooks();
    fWindow.Events()->PhoneBooksClicked();
    ASSERT_TRUE(WaitFor([&form] { return !form.Telephony().Refreshing(); }, 10000));
    fWindow.Events()->CallListClicked();
    ASSERT_TRUE(WaitFor([this] { return fWindow.Lines().join(u'\n').contains(QStringLiteral("\"calls\"")); }, 10000));
    fWindow.Events()->CallBackClicked(QStringLiteral("0301234567"));
    ASSERT_TRUE(WaitFor([this] { return !fTr64->DialledNumbers().isEmpty(); }, 10000));
    // the books read once more after the call back: its answer is the later marker
    fWindow.Events()->PhoneBooksClicked();
    ASSERT_TRUE(WaitFor(
        [this] {
            return fWindow.Lines().count(Append("mmoLog",
                                                QStringLiteral("Telefonbücher des Routers gelesen: 6 Kontakte in 2 "
                                                               "Büchern")))
                >= 3;
        },
        10000));
    EXPECT_EQ(fWindow.Lines().count(notice), 1) << fWindow.Lines().join(u'\n').toStdString();
    // before the first line of what it read
    EXPECT_LT(fWindow.Lines().indexOf(notice),
              fWindow.Lines().indexOf(
                  Append("mmoLog", QStringLiteral("Telefonbücher des Routers gelesen: 6 Kontakte in 2 Büchern"))));
}

TEST(MissedCalls, CountsWhatWasNotSeen)
{
    const QDateTime now(QDate(2021, 3, 5), QTime(14, 0));
    const auto call = [](qint64 aId, TCallKind aKind, const QDateTime &aDate) {
        TCall entry;
        entry.Id = aId;
        entry.Kind = aKind;
        entry.Type = int(aKind);
        entry.Date = aDate;
        return entry;
    };
    TCallList list;
    list.Calls = {call(12, TCallKind::Missed, now.addSecs(-600)), call(11, TCallKind::Incoming, now.addSecs(-3600)),
                  call(10, TCallKind::Missed, now.addDays(-2)), call(3, TCallKind::Missed, now.addDays(-20))};
    const struct
    {
        const char *Case;
        shell::TCallsSeen Seen;
        QDateTime LiveSince;
        int Count;
        QDateTime Since;
    } rows[] = {
        {"first look: the last seven days", {}, {}, 2, now.addDays(-2)},
        {"seen up to 10", {10, now.addDays(-2), true}, {}, 1, now.addSecs(-600)},
        {"all seen", {12, now.addSecs(-600), true}, {}, 0, {}},
        {"list cleared: dates count", {40, now.addDays(-1), true}, {}, 1, now.addSecs(-600)},
        {"live since an hour: older ones were shown",
         {3, now.addDays(-20), true},
         now.addSecs(-3600),
         1,
         now.addSecs(-600)},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Case);
        const shell::TMissedCalls missed = shell::FindMissedCalls(list, row.Seen, row.LiveSince, now);
        EXPECT_EQ(missed.Count, row.Count);
        EXPECT_EQ(missed.Since, row.Since);
        // the newest missed call is the one a call back dials
        EXPECT_EQ(missed.Newest.Id, row.Count > 0 ? 12 : 0);
        EXPECT_EQ(missed.Seen.Id, 12);
        EXPECT_TRUE(missed.Seen.Known);
    }
    EXPECT_EQ(shell::ReadCallsSeen(shell::CallsSeenText({12, now, true})).Date, now);
    EXPECT_FALSE(shell::ReadCallsSeen("kaputt").Known);
    EXPECT_EQ(shell::MissedCallsText({1, now, {}, {}}), QStringLiteral("1 verpasster Anruf seit 05.03.2021 14:00"));
}

// a router naming 200,000 phone books: the window reads the first 64, says so in its log and
// names callers from them
TEST_F(Telephony, ReadsTheFirstBooksOfAVeryLongList)
{
    fTr64->SetListedPhonebooks(200000);
    StorePassword();
    TForm1 &form = StartWithBooks();
    EXPECT_TRUE(LogHas(QStringLiteral(
        "Telefonbücher des Routers: der Router nennt 200.000 Telefonbücher; nur die ersten 64 werden gelesen")));
    EXPECT_TRUE(LogHas(QStringLiteral("Telefonbücher des Routers gelesen: 6 Kontakte in 64 Büchern")));
    EXPECT_EQ(fTr64->PhonebookQuestions(), 64);
    EXPECT_EQ(CallerInfoOf(form, "0301234567"), QStringLiteral("Telefonbuch: Anna Schmidt"));
}

// a slow router: the reading ends at the overall time, the books read are used and kept, and
// the log says how many were left out
TEST_F(Telephony, ReadingEndsAtTheOverallTimeAndKeepsWhatCame)
{
    fTr64->SetPhonebooks({});
    fTr64->SetListedPhonebooks(40);
    // two answers of 100 ms for each book: far more than the time allowed for all of them
    fTr64->SetPhonebookDelay(100);
    StorePassword();
    TFormLimits limits = ShortLimits();
    limits.Lists.TotalTimeMs = 300;
    TForm1 &form = MakeForm(limits);
    StartUp(form);
    ASSERT_TRUE(WaitFor([this] { return LogHas(QStringLiteral("Telefonbücher des Routers gelesen")); }, 10000));

    const QRegularExpression cut(QStringLiteral("^Telefonbücher des Routers: nach 300 ms abgebrochen: (\\d+) von 40 "
                                                "Telefonbüchern nicht gelesen$"));
    const QRegularExpressionMatch leftOut = cut.match(LogLine(QStringLiteral("Telefonbücher des Routers: nach")));
    ASSERT_TRUE(leftOut.hasMatch()) << fWindow.Lines().join(u'\n').toStdString();
    const int read = 40 - leftOut.captured(1).toInt();
    EXPECT_LT(fTr64->PhonebookQuestions(), 40);
    EXPECT_EQ(LogLine(QStringLiteral("Telefonbücher des Routers gelesen")),
              QStringLiteral("Telefonbücher des Routers gelesen: 0 Kontakte in ") + QString::number(read)
                  + (read == 1 ? QStringLiteral(" Buch") : QStringLiteral(" Büchern")));
    const QList<TRouterPhoneBook> kept = router::ReadRouterPhoneBooks(
        ReadFileBytes(fHome.filePath(callers::kRouterBooksFile)), QStringLiteral("der gespeicherten Bücher"));
    EXPECT_EQ(kept.size(), read);
}

// a contact name that would turn the writing direction ("Rechnung<U+202E>gnp.exe" reads
// "Rechnungexe.png") reaches the caller information and the balloon with a mark in its place
TEST_F(Telephony, NameThatTurnsTheWritingIsShownWithAMark)
{
    fTr64->SetPhonebooks({{"Privat",
                           "<phonebooks><phonebook><contact><person><realName>Rechnung\xE2\x80\xAEgnp.exe</realName>"
                           "</person><telephony><number type=\"home\" prio=\"1\">030 1234567</number></telephony>"
                           "</contact></phonebook></phonebooks>"}});
    StorePassword();
    TForm1 &form = StartWithBooks();
    const QString shown = QStringLiteral("Telefonbuch: Rechnung\uFFFDgnp.exe");
    EXPECT_EQ(CallerInfoOf(form, "0301234567"), shown);
    // the call's balloon; the missed calls' one of the start-up may come at any time
    QList<QJsonObject> balloons;
    for (const QJsonObject &balloon : JsonOperations("balloon")) {
        if (balloon.value(QStringLiteral("title")).toString() == QLatin1String("Telefon Info"))
            balloons.append(balloon);
    }
    ASSERT_EQ(balloons.size(), 1);
    EXPECT_TRUE(balloons.first().value(QStringLiteral("text")).toString().startsWith(shown))
        << balloons.first().value(QStringLiteral("text")).toString().toStdString();
    EXPECT_FALSE(fWindow.Lines().join(u'\n').contains(u'\u202E'));
    // the router's books are kept as they came
    EXPECT_TRUE(ReadFileBytes(fHome.filePath(callers::kRouterBooksFile)).contains("Rechnung\xE2\x80\xAEgnp.exe"));

    // the local phone book's names likewise (the file in UTF-8, an isolate and a zero-width
    // space in the name)
    ASSERT_TRUE(WriteFileBytes(fHome.filePath(QStringLiteral("fritz_telefon.cfg")),
                               "[NUMMNERN]\r\n01701234567=Mama\xE2\x81\xA7x\xE2\x80\x8B\r\n"));
    EXPECT_EQ(CallerInfoOf(form, "01701234567"), QStringLiteral("Telefonbuch: Mama\uFFFDx\uFFFD"));
}
