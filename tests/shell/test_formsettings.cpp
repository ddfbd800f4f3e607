/*
 * Checks how shell::ReadFormSettings turns a settings file in a temporary folder into form
 * settings. RatingSwitch writes one MAIN section, or no file at all, and checks that the bewertung
 * switch is on unless its value reads as zero; section and key case do not matter, and hexadecimal
 * counts. IntegerValue starts from current settings that have every key off its default and adds
 * one line to a file that also sets IP. A taken value replaces the current one. A refused value
 * keeps the current one and yields exactly one message naming the key, the raw value and the value
 * that applies, while IP is still taken.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "TFormSettings.h"
#include "TIniFile.h"
#include "TNamedRow.h"
#include "TTestFiles.h"

struct TRatingSwitchCase : TNamedRow<TRatingSwitchCase>
{
    // Only a null array skips the file; an empty but non-null array would still write an empty
    // file.
    QByteArray fFile; ///< null: no settings file
    bool fRating;
};

class RatingSwitch : public testing::TestWithParam<TRatingSwitchCase>
{};

TEST_P(RatingSwitch, IsOnUnlessTheSettingIsZero)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fritz_config.cfg"));
    // The check is isNull rather than isEmpty, so the NoFile row reads a path that does not exist
    // and expects the switch on.
    if (!GetParam().fFile.isNull()) {
        ASSERT_TRUE(WriteFileBytes(path, GetParam().fFile));
    }
    // Called with the file alone, ReadFormSettings hands back the settings directly, without the
    // list of refusals.
    EXPECT_EQ(shell::ReadFormSettings(TIniFile(path)).bewertung, GetParam().fRating);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RatingSwitch,
    testing::Values(TRatingSwitchCase {"NoFile", QByteArray(), true},
                    TRatingSwitchCase {"NoKey", "[MAIN]\r\nIP=fritz.box\r\n", true},
                    TRatingSwitchCase {"Off", "[MAIN]\r\nbewertung=0\r\n", false},
                    TRatingSwitchCase {"OffInHexadecimalAndOtherCase", "[main]\r\nBEWERTUNG = 0x0\r\n", false},
                    TRatingSwitchCase {"On", "[MAIN]\r\nbewertung=1\r\n", true},
                    TRatingSwitchCase {"AnyOtherNumberIsOn", "[MAIN]\r\nbewertung=2\r\n", true},
                    // not a number: the default, as for every integer setting
                    TRatingSwitchCase {"NotANumberIsTheDefault", "[MAIN]\r\nbewertung=nein\r\n", true}),
    [](const testing::TestParamInfo<TRatingSwitchCase> &aInfo) { return std::string(aInfo.param.fName); });

struct TIntegerValueCase : TNamedRow<TIntegerValueCase>
{
    QByteArray fLine; ///< one line of section MAIN
    // When set, the refusal must begin "Einstellung <key>=<raw value> nicht übernommen: ", where
    // the key is spelled as this field gives it.
    const char *fKey; ///< the key as the refusal names it; null: the value is taken
    int fValue;       ///< the value afterwards, as int (a switch as 0 or 1)
};

class IntegerValue : public testing::TestWithParam<TIntegerValueCase>
{};

// The comparisons are case sensitive, so any other key falls through to bewertung, including
// "BEWERTUNG" from the RatingOnTaken row.
int ValueOf(const shell::TFormSettings &aSettings, const QString &aKey)
{
    if (aKey == QLatin1String("port"))
        return aSettings.port;
    if (aKey == QLatin1String("webport"))
        return aSettings.webport;
    if (aKey == QLatin1String("soapport"))
        return aSettings.soapport;
    if (aKey == QLatin1String("bleib_online"))
        return aSettings.bleib_online;
    if (aKey == QLatin1String("WARTE"))
        return aSettings.warte;
    if (aKey == QLatin1String("benachrichtigung"))
        return aSettings.benachrichtigung ? 1 : 0;
    return aSettings.bewertung ? 1 : 0;
}

TEST_P(IntegerValue, IsTakenOrRefusedAloneKeepingTheCurrentValue)
{
    const TIntegerValueCase &row = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fritz_config.cfg"));
    ASSERT_TRUE(WriteFileBytes(path, "[MAIN]\r\nIP=10.0.0.2\r\n" + row.fLine + "\r\n"));
    // what runs now: no key at its default
    shell::TFormSettings current = shell::DefaultFormSettings();
    // Every field differs from its default, so a kept value can be told from a default. For
    // example, "port=" gives 1012, not the current 2012.
    current.port = 2012;
    current.webport = 8080;
    current.soapport = 49443;
    current.bleib_online = 60;
    current.warte = 3;
    current.benachrichtigung = false;
    current.bewertung = false;
    const shell::TSettingsRead read = shell::ReadFormSettings(TIniFile(path), current);
    // The key is the text before '='; "port=" gives "port".
    const QString key = QString::fromLatin1(row.fLine.left(row.fLine.indexOf('=')));
    EXPECT_EQ(ValueOf(read.Settings, key), row.fValue);
    // the other values are taken
    EXPECT_EQ(read.Settings.ip, QStringLiteral("10.0.0.2"));
    if (!row.fKey) {
        EXPECT_TRUE(read.Refused.isEmpty()) << read.Refused.join(u'\n').toStdString();
        return;
    }
    // Exactly one refusal, even though the file also carries IP.
    ASSERT_EQ(read.Refused.size(), 1);
    // The raw text after '=', decoded as UTF-8, so "zwölf" and "4294968308" appear as written.
    const QString value = QString::fromUtf8(row.fLine.mid(row.fLine.indexOf('=') + 1));
    EXPECT_TRUE(read.Refused.first().startsWith(QStringLiteral("Einstellung ") + QString::fromLatin1(row.fKey) + u'='
                                                + value + QStringLiteral(" nicht übernommen: ")))
        << read.Refused.first().toStdString();
    // The message ends with the value that now applies, e.g. "; es gilt 2012" for a refused port,
    // or "; es gilt 0" for a switch whose current value is off.
    EXPECT_TRUE(read.Refused.first().endsWith(QStringLiteral("; es gilt ") + QString::number(row.fValue)))
        << read.Refused.first().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IntegerValue,
    testing::Values(TIntegerValueCase {"PortTaken", "port=65535", nullptr, 65535},
                    TIntegerValueCase {"PortInHexadecimalTaken", "port=0x3F4", nullptr, 1012},
                    TIntegerValueCase {"PortEmptyIsTheDefault", "port=", nullptr, 1012},
                    TIntegerValueCase {"PortZero", "port=0", "port", 2012},
                    TIntegerValueCase {"PortNegative", "port=-5", "port", 2012},
                    TIntegerValueCase {"PortAboveTheRange", "port=65536", "port", 2012},
                    TIntegerValueCase {"PortNotANumber", "port=zwölf", "port", 2012},
                    TIntegerValueCase {"PortAboveThirtyTwoBits", "port=4294968308", "port", 2012},
                    TIntegerValueCase {"WebPortNegative", "webport=-1", "webport", 8080},
                    TIntegerValueCase {"SoapPortAboveTheRange", "soapport=70000", "soapport", 49443},
                    TIntegerValueCase {"WatchdogNegativeTaken", "bleib_online=-5", nullptr, -5},
                    TIntegerValueCase {"WatchdogNotANumber", "bleib_online=oft", "bleib_online", 60},
                    TIntegerValueCase {"PauseNotANumber", "WARTE=lang", "WARTE", 3},
                    TIntegerValueCase {"NotificationsNotANumber", "benachrichtigung=ja", "benachrichtigung", 0},
                    TIntegerValueCase {"RatingNotANumber", "bewertung=nein", "bewertung", 0},
                    TIntegerValueCase {"RatingOnTaken", "BEWERTUNG=1", nullptr, 1}),
    [](const testing::TestParamInfo<TIntegerValueCase> &aInfo) { return std::string(aInfo.param.fName); });
