#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "TFormSettings.h"
#include "TIniFile.h"
#include "TNamedRow.h"
#include "TTestFiles.h"

struct TRatingSwitchCase : TNamedRow<TRatingSwitchCase>
{
    QByteArray fFile; ///< null: no settings file
    bool fRating;
};

class RatingSwitch : public testing::TestWithParam<TRatingSwitchCase>
{};

TEST_P(RatingSwitch, IsOnUnlessTheSettingIsZero)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fritz_config.cfg"));
    if (!GetParam().fFile.isNull()) {
        ASSERT_TRUE(WriteFileBytes(path, GetParam().fFile));
    }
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
