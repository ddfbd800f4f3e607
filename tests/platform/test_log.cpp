// What the developer log shows of phone numbers, names and addresses, with and without the
// user's leave to log personal data.

#include <gtest/gtest.h>

#include <QUrl>

#include "TLog.h"
#include "TNamedRow.h"
#include "TPrintTo.h"

namespace {

struct TLogRow : TNamedRow<TLogRow>
{
    QString (*Shown)(const QString &);
    QString Given;
    QString Shortened;   ///< without leave to log personal data
    QString InFull = {}; ///< with leave; empty: as given
};

QString ShownNumber(const QString &aText)
{
    return platform::LogNumber(aText);
}

QString ShownUrl(const QString &aText)
{
    return platform::LogUrl(QUrl(aText));
}

class LogTest : public ::testing::TestWithParam<TLogRow>
{
protected:
    void TearDown() override { platform::SetLogPersonalData(false); }
};

TEST_P(LogTest, ShortensUnlessPersonalDataIsAskedFor)
{
    const TLogRow &row = GetParam();
    platform::SetLogPersonalData(false);
    EXPECT_EQ(row.Shown(row.Given), row.Shortened);
    platform::SetLogPersonalData(true);
    EXPECT_EQ(row.Shown(row.Given), row.InFull.isEmpty() ? row.Given : row.InFull);
}

const TLogRow kLogRows[] = {
    {"LongNumberKeepsHeadAndTail", ShownNumber, QStringLiteral("0301234567"), QStringLiteral("030…67")},
    {"EightDigitsAreLong", ShownNumber, QStringLiteral("12345678"), QStringLiteral("123…78")},
    {"ShortNumberKeepsItsFirstDigit", ShownNumber, QStringLiteral("1234567"), QStringLiteral("1…")},
    {"EmptyNumberStaysEmpty", ShownNumber, QString(), QString()},
    {"NameKeepsItsFirstLetter", platform::LogName, QStringLiteral("Jürgen Müller"), QStringLiteral("J…")},
    {"NameStartingOutsideTheBasicPlaneStaysWhole", platform::LogName, QStringLiteral("\U0001F600 Smiley"),
     QStringLiteral("\U0001F600…")},
    {"DigitRunsInTextAreShortened", platform::LogText,
     QStringLiteral("Keine Antwort zu 0301234567 und 0891234567 (Fehler 404)"),
     QStringLiteral("Keine Antwort zu 030…67 und 089…67 (Fehler 404)")},
    {"QuerySessionAndKeyNeverShow", ShownUrl,
     QStringLiteral("http://fritz.box:80/data.lua?sid=0123456789abcdef&page=overview"),
     QStringLiteral("http://fritz.box:80/data.lua"), QStringLiteral("http://fritz.box:80/data.lua")},
    {"NumberInThePathIsShortened", ShownUrl,
     QStringLiteral("http://127.0.0.1:8080/basic/num/0301234567?xml=1&apikey=geheim"),
     QStringLiteral("http://127.0.0.1:8080/basic/num/030…67"),
     QStringLiteral("http://127.0.0.1:8080/basic/num/0301234567")},
    {"UserAndPasswordNeverShow", ShownUrl, QStringLiteral("https://admin:geheim@192.168.178.1:49443/tr064/x.xml"),
     QStringLiteral("https://192.168.178.1:49443/tr064/x.xml"),
     QStringLiteral("https://192.168.178.1:49443/tr064/x.xml")},
};

INSTANTIATE_TEST_SUITE_P(Log, LogTest, ::testing::ValuesIn(kLogRows),
                         [](const ::testing::TestParamInfo<TLogRow> &aInfo) { return std::string(aInfo.param.fName); });

} // namespace
