// Files written once and never over another one: the dated names with their numbers on a
// clash, the folder made when missing, and a file that cannot be written whole left out
// altogether.

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "TError.h"
#include "TNamedRow.h"
#include "TNewFile.h"
#include "TTestFiles.h"

namespace {

const QDateTime kNow(QDate(2026, 12, 14), QTime(4, 5, 6));

// the message of the TIOError aWrite raises; empty when it raises none
template<typename TWrite>
QString IoFailure(TWrite aWrite)
{
    try {
        aWrite();
    } catch (const TIOError &error) {
        return error.Message();
    }
    return QString();
}

// holds the process's file size bound at aBytes while it lives, a write past it failing
// with EFBIG instead of ending the process
class TFileSizeBound
{
public:
    explicit TFileSizeBound(rlim_t aBytes)
    {
        getrlimit(RLIMIT_FSIZE, &fSaved);
        fSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit bound = fSaved;
        bound.rlim_cur = aBytes;
        setrlimit(RLIMIT_FSIZE, &bound);
    }
    ~TFileSizeBound()
    {
        setrlimit(RLIMIT_FSIZE, &fSaved);
        std::signal(SIGXFSZ, fSignal);
    }
    TFileSizeBound(const TFileSizeBound &) = delete;
    TFileSizeBound &operator=(const TFileSizeBound &) = delete;

private:
    rlimit fSaved {};
    void (*fSignal)(int) = nullptr;
};

} // namespace

TEST(NewDatedFile, WritesUnderTheDateAndNumbersFurtherOnesOfTheSameSecond)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Sicherung/Router"));
    const QString first =
        platform::WriteNewDatedFile(folder, QStringLiteral("anrufliste"), QStringLiteral(".xml"), kNow, "eins");
    const QString second =
        platform::WriteNewDatedFile(folder, QStringLiteral("anrufliste"), QStringLiteral(".xml"), kNow, "zwei");
    const QString third =
        platform::WriteNewDatedFile(folder, QStringLiteral("anrufliste"), QStringLiteral(".xml"), kNow, "drei");
    EXPECT_EQ(first, folder + QStringLiteral("/anrufliste_2026-12-14_04-05-06.xml"));
    EXPECT_EQ(second, folder + QStringLiteral("/anrufliste_2026-12-14_04-05-06_2.xml"));
    EXPECT_EQ(third, folder + QStringLiteral("/anrufliste_2026-12-14_04-05-06_3.xml"));
    EXPECT_EQ(ReadFileBytes(first), "eins");
    EXPECT_EQ(ReadFileBytes(second), "zwei");
    EXPECT_EQ(ReadFileBytes(third), "drei");
    EXPECT_EQ(QFile::permissions(first) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
}

TEST(NewDatedFile, ANameTakenByAFolderOrLinkIsPassedOver)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("log_2026-12-14_04-05-06.txt")));
    const QString victim = dir.filePath(QStringLiteral("victim"));
    ASSERT_TRUE(WriteFileBytes(victim, "bleibt"));
    ASSERT_TRUE(QFile::link(victim, dir.filePath(QStringLiteral("log_2026-12-14_04-05-06_2.txt"))));
    const QString path =
        platform::WriteNewDatedFile(dir.path(), QStringLiteral("log"), QStringLiteral(".txt"), kNow, "neu");
    EXPECT_EQ(path, dir.filePath(QStringLiteral("log_2026-12-14_04-05-06_3.txt")));
    EXPECT_EQ(ReadFileBytes(victim), "bleibt");
}

TEST(NewDatedFile, AFolderThatCannotBeMadeIsNamed)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("datei"));
    ASSERT_TRUE(WriteFileBytes(file, "x"));
    const QString message = IoFailure(
        [&file] { platform::WriteNewDatedFile(file + QStringLiteral("/unter"), QStringLiteral("a"), {}, kNow, "y"); });
    EXPECT_EQ(message, QStringLiteral("Der Ordner ") + file + QStringLiteral("/unter kann nicht angelegt werden."));
    EXPECT_EQ(ReadFileBytes(file), "x");
}

TEST(NewDatedFile, AFileThatCannotBeWrittenWholeIsLeftOut)
{
    QTemporaryDir dir;
    QString message;
    {
        const TFileSizeBound bound(4096);
        message = IoFailure([&dir] {
            platform::WriteNewDatedFile(dir.path(), QStringLiteral("config"), QStringLiteral(".export"), kNow,
                                        QByteArray(100000, 'c'));
        });
    }
    EXPECT_TRUE(
        message.startsWith(QStringLiteral("Die Datei ") + dir.path()
                           + QStringLiteral("/config_2026-12-14_04-05-06.export kann nicht geschrieben werden: ")))
        << message.toStdString();
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

struct TNewFileRow : TNamedRow<TNewFileRow>
{
    const char *Before; ///< what is at the path before: "" nothing, "file", "folder", "link"
    bool Written;
};

const TNewFileRow kNewFileRows[] = {
    {"NothingThere", "", true},
    {"AFile", "file", false},
    {"AFolder", "folder", false},
    {"ALinkToAFile", "link", false},
    {"ALinkToNothing", "dangling", false},
};

class NewFileTest : public ::testing::TestWithParam<TNewFileRow>
{};

TEST_P(NewFileTest, WritesOnlyWhereNothingIs)
{
    const TNewFileRow &row = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ziel.xml"));
    const QString other = dir.filePath(QStringLiteral("anderes"));
    ASSERT_TRUE(WriteFileBytes(other, "alt"));
    const QByteArray before = row.Before;
    if (before == "file") {
        ASSERT_TRUE(WriteFileBytes(path, "alt"));
    } else if (before == "folder") {
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("ziel.xml")));
    } else if (before == "link") {
        ASSERT_TRUE(QFile::link(other, path));
    } else if (before == "dangling") {
        ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("fehlt")), path));
    }
    const QString message = IoFailure([&path] { platform::WriteNewFile(path, "neu"); });
    if (row.Written) {
        EXPECT_TRUE(message.isEmpty()) << message.toStdString();
        EXPECT_EQ(ReadFileBytes(path), "neu");
        return;
    }
    EXPECT_TRUE(message.startsWith(QStringLiteral("Die Datei ") + path + QStringLiteral(" kann nicht geschrieben")))
        << message.toStdString();
    EXPECT_EQ(ReadFileBytes(other), "alt");
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("fehlt"))));
    if (before == "file") {
        EXPECT_EQ(ReadFileBytes(path), "alt");
    }
}

INSTANTIATE_TEST_SUITE_P(NewFile, NewFileTest, ::testing::ValuesIn(kNewFileRows),
                         [](const auto &aInfo) { return std::string(aInfo.param.fName); });
