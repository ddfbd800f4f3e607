#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "TProgramFolder.h"
#include "TTestFiles.h"

namespace {

// One row of the program folder rule: the inputs and the folder they choose.
struct TFolderCase
{
    const char *fName;
    const char *fTonwachtHome;
    const char *fXdgConfigHome;
    const char *fHome;
    bool fHasSettings;
    bool fWritable;
    const char *fFolder;
    TProgramFolderSource fSource;
};

class TProgramFolderRuleTest : public ::testing::TestWithParam<TFolderCase>
{};

TEST_P(TProgramFolderRuleTest, ChoosesTheFolder)
{
    const TFolderCase &row = GetParam();
    TProgramFolderInputs inputs;
    inputs.fTonwachtHome = QString::fromUtf8(row.fTonwachtHome);
    inputs.fXdgConfigHome = QString::fromUtf8(row.fXdgConfigHome);
    inputs.fHome = QString::fromUtf8(row.fHome);
    inputs.fExecutableFolder = QStringLiteral("/opt/tonwacht/bin");
    inputs.fExecutableHasSettings = row.fHasSettings;
    inputs.fExecutableFolderWritable = row.fWritable;
    const TProgramFolderChoice choice = platform::ChooseProgramFolder(inputs);
    EXPECT_EQ(choice.fFolder, QString::fromUtf8(row.fFolder));
    EXPECT_EQ(choice.fSource, row.fSource);
}

using TSource = TProgramFolderSource;

INSTANTIATE_TEST_SUITE_P(
    Rule, TProgramFolderRuleTest,
    ::testing::Values(TFolderCase {"TonwachtHomeWinsOverEverything", "/srv/tw/", "/x/config", "/home/u", true, true,
                                   "/srv/tw/", TSource::TonwachtHome},
                      TFolderCase {"TonwachtHomeGetsItsSlash", "/srv/tw", "", "/home/u", false, false, "/srv/tw/",
                                   TSource::TonwachtHome},
                      TFolderCase {"PortableCopyWithSettings", "", "/x/config", "/home/u", true, false,
                                   "/opt/tonwacht/bin/", TSource::ExecutableFolder},
                      TFolderCase {"PortableCopyInAWritableFolder", "", "/x/config", "/home/u", false, true,
                                   "/opt/tonwacht/bin/", TSource::ExecutableFolder},
                      TFolderCase {"InstalledCopyUsesXdgConfigHome", "", "/x/config", "/home/u", false, false,
                                   "/x/config/tonwacht/", TSource::ConfigFolder},
                      TFolderCase {"InstalledCopyWithoutXdgUsesHomeConfig", "", "", "/home/u", false, false,
                                   "/home/u/.config/tonwacht/", TSource::ConfigFolder},
                      TFolderCase {"RelativeXdgConfigHomeIsIgnored", "", "relative/config", "/home/u", false, false,
                                   "/home/u/.config/tonwacht/", TSource::ConfigFolder},
                      TFolderCase {"NoUsableHomeKeepsTheExecutableFolder", "", "", "", false, false,
                                   "/opt/tonwacht/bin/", TSource::ExecutableFolder}),
    [](const ::testing::TestParamInfo<TFolderCase> &aInfo) { return std::string(aInfo.param.fName); });

TEST(MakePrivateFolder, CreatesTheFolderAndItsParentsClosedToOthers)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("config/tonwacht"));
    QString reason;
    ASSERT_TRUE(platform::MakePrivateFolder(folder, reason)) << reason.toStdString();
    EXPECT_EQ(FileMode(folder), 0700);
    EXPECT_EQ(FileMode(dir.filePath(QStringLiteral("config"))), 0700);
}

TEST(MakePrivateFolder, LeavesAnExistingFolderAsItIs)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("tonwacht"));
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    QString reason;
    EXPECT_TRUE(platform::MakePrivateFolder(folder, reason));
    EXPECT_EQ(FileMode(folder), 0755);
}

TEST(MakePrivateFolder, FailsWithTheReasonWhenAFileIsInTheWay)
{
    QTemporaryDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.filePath(QStringLiteral("config")), "not a folder"));
    QString reason;
    EXPECT_FALSE(platform::MakePrivateFolder(dir.filePath(QStringLiteral("config/tonwacht")), reason));
    EXPECT_FALSE(reason.isEmpty());
}

// Which picture is read: the program folder's, else the installed one, else the program
// folder's name all the same.
struct TPictureCase
{
    const char *fName;
    bool fInProgramFolder;
    bool fInstalled;
    bool fExpectInstalled;
};

class TPictureFileTest : public ::testing::TestWithParam<TPictureCase>
{};

TEST_P(TPictureFileTest, ChoosesWhereThePictureIsRead)
{
    const TPictureCase &row = GetParam();
    QTemporaryDir home;
    QTemporaryDir installed;
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("pic")));
    if (row.fInProgramFolder) {
        ASSERT_TRUE(WriteFileBytes(home.filePath(QStringLiteral("pic/app_5.jpg")), "own"));
    }
    if (row.fInstalled) {
        ASSERT_TRUE(WriteFileBytes(installed.filePath(QStringLiteral("app_5.jpg")), "installed"));
    }
    const QString chosen =
        platform::ChoosePictureFile(home.path() + u'/', installed.path() + u'/', QStringLiteral("app_5.jpg"));
    EXPECT_EQ(chosen,
              row.fExpectInstalled ? installed.filePath(QStringLiteral("app_5.jpg"))
                                   : home.filePath(QStringLiteral("pic/app_5.jpg")));
}

INSTANTIATE_TEST_SUITE_P(Lookup, TPictureFileTest,
                         ::testing::Values(TPictureCase {"ProgramFolderFirst", true, true, false},
                                           TPictureCase {"InstalledWhenMissing", false, true, true},
                                           TPictureCase {"ProgramFolderWhenNeitherHasIt", false, false, false}),
                         [](const ::testing::TestParamInfo<TPictureCase> &aInfo) {
                             return std::string(aInfo.param.fName);
                         });

TEST(PictureFile, InstalledPicturesLieBesideTheExecutablesFolder)
{
    EXPECT_EQ(platform::InstalledPictureFolder(),
              QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/tonwacht/pic"))
                  + u'/');
}

} // namespace
