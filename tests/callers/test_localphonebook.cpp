// The local phone book fritz_telefon.cfg as a caller source: real files in a temporary
// program folder, in every encoding the file is written in, read anew at every lookup, and a
// file that cannot be read counted as empty with the reason for the window's log.

#include <gtest/gtest.h>

#include <optional>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "TLocalPhoneBook.h"
#include "TNamedRow.h"
#include "TPrintTo.h"
#include "TTestFiles.h"

namespace {

// a program folder of the test's own
class LocalPhoneBookTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fHome.isValid());
        qputenv("TONWACHT_HOME", fHome.path().toUtf8());
    }

    void TearDown() override { qunsetenv("TONWACHT_HOME"); }

    QString BookPath() const { return fHome.filePath(QStringLiteral("fritz_telefon.cfg")); }

    void WriteBook(const QByteArray &aBytes) { ASSERT_TRUE(WriteFileBytes(BookPath(), aBytes)); }

    QTemporaryDir fHome;
};

struct TBookRow : TNamedRow<TBookRow>
{
    QByteArray File;
    QString Number;
    std::optional<QString> Name;
};

class LocalPhoneBookRows : public LocalPhoneBookTest, public ::testing::WithParamInterface<TBookRow>
{};

TEST_P(LocalPhoneBookRows, NamesTheCallerAsTheFileSays)
{
    WriteBook(GetParam().File);
    const TLocalPhoneBook book;
    EXPECT_EQ(book.Lookup(GetParam().Number), GetParam().Name);
    // a file that can be read is no problem, whatever it holds
    EXPECT_TRUE(book.Problem().isEmpty()) << book.Problem().toStdString();
}

const QByteArray kBook = "[NUMMNERN]\r\n0301234567=Tante Erna\r\n4930999=International\r\n0309=\r\n";

const TBookRow kBookRows[] = {
    {"Known", kBook, QStringLiteral("0301234567"), QStringLiteral("Tante Erna")},
    {"Unknown", kBook, QStringLiteral("0301234568"), std::nullopt},
    {"EmptyNameIsNobody", kBook, QStringLiteral("0309"), std::nullopt},
    // the key is the number as the call monitor reports it: other forms are other keys
    {"OtherFormIsAnotherKey", kBook, QStringLiteral("+4930999"), std::nullopt},
    {"WithheldIsNobody", kBook, QString(), std::nullopt},
    {"SectionInAnyCase", "[nummnern]\n0301234567=Tante Erna\n", QStringLiteral("0301234567"),
     QStringLiteral("Tante Erna")},
    {"OtherSectionIsNotTheBook", "[MAIN]\n0301234567=Tante Erna\n", QStringLiteral("0301234567"), std::nullopt},
    {"BlanksAroundAreTrimmed", "[NUMMNERN]\n 0301234567 =  Tante Erna  \n", QStringLiteral("0301234567"),
     QStringLiteral("Tante Erna")},
    {"FirstLineWins", "[NUMMNERN]\n0301=Erste\n0301=Zweite\n", QStringLiteral("0301"), QStringLiteral("Erste")},
    {"WrittenOnLinux", "[NUMMNERN]\n0301234567=J\xc3\xbcrgen M\xc3\xbcller\n", QStringLiteral("0301234567"),
     QStringLiteral("Jürgen Müller")},
    {"WrittenOnLinuxWithByteOrderMark", "\xef\xbb\xbf[NUMMNERN]\n0301234567=J\xc3\xbcrgen M\xc3\xbcller\n",
     QStringLiteral("0301234567"), QStringLiteral("Jürgen Müller")},
    {"WrittenOnWindows", "[NUMMNERN]\r\n0301234567=J\xfcrgen M\xfcller\r\n", QStringLiteral("0301234567"),
     QStringLiteral("Jürgen Müller")},
};

INSTANTIATE_TEST_SUITE_P(Files, LocalPhoneBookRows, ::testing::ValuesIn(kBookRows),
                         [](const ::testing::TestParamInfo<TBookRow> &aInfo) {
                             return std::string(aInfo.param.fName);
                         });

TEST_F(LocalPhoneBookTest, ReadsTheFileAnewForEveryLookup)
{
    const TLocalPhoneBook book;
    EXPECT_EQ(book.Lookup(QStringLiteral("0301234567")), std::nullopt);
    WriteBook("[NUMMNERN]\r\n0301234567=Tante Erna\r\n");
    EXPECT_EQ(book.Lookup(QStringLiteral("0301234567")), QStringLiteral("Tante Erna"));
    WriteBook("[NUMMNERN]\r\n0301234567=Onkel Bert\r\n");
    EXPECT_EQ(book.Lookup(QStringLiteral("0301234567")), QStringLiteral("Onkel Bert"));
    ASSERT_TRUE(QFile::remove(BookPath()));
    EXPECT_EQ(book.Lookup(QStringLiteral("0301234567")), std::nullopt);
    // a missing book is no problem: most users have none
    EXPECT_TRUE(book.Problem().isEmpty());
}

TEST_F(LocalPhoneBookTest, IsTheFileOfTheProgramFolderOrTheOneGiven)
{
    EXPECT_EQ(TLocalPhoneBook().Path(), QDir(fHome.path()).filePath(QStringLiteral("fritz_telefon.cfg")));
    const QString other = fHome.filePath(QStringLiteral("andere.cfg"));
    ASSERT_TRUE(WriteFileBytes(other, "[NUMMNERN]\n0301=Andere\n"));
    WriteBook("[NUMMNERN]\n0301=Eigene\n");
    EXPECT_EQ(TLocalPhoneBook(other).Lookup(QStringLiteral("0301")), QStringLiteral("Andere"));
    EXPECT_EQ(TLocalPhoneBook().Lookup(QStringLiteral("0301")), QStringLiteral("Eigene"));
    EXPECT_EQ(TLocalPhoneBook().Title(), QStringLiteral("Telefonbuch"));
}

// a FIFO is never waited on, a folder never read: the lookup knows nobody and the problem
// names the file and why, for the window's log pane
TEST_F(LocalPhoneBookTest, FileThatCannotBeReadIsEmptyAndSaysWhy)
{
    const struct
    {
        const char *Kind;
        bool Fifo;
        const char *Reason;
    } rows[] = {{"FIFO", true, "eine Pipe (FIFO)"}, {"folder", false, "ein Ordner"}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Kind);
        ASSERT_TRUE(row.Fifo ? ::mkfifo(QFile::encodeName(BookPath()).constData(), 0600) == 0
                             : QDir().mkdir(BookPath()));
        const TLocalPhoneBook book;
        EXPECT_EQ(book.Lookup(QStringLiteral("0301234567")), std::nullopt);
        const QString problem = book.Problem();
        EXPECT_TRUE(problem.contains(BookPath())) << problem.toStdString();
        EXPECT_TRUE(problem.contains(QString::fromUtf8(row.Reason))) << problem.toStdString();
        ASSERT_TRUE(row.Fifo ? QFile::remove(BookPath()) : QDir().rmdir(BookPath()));
    }
}

} // namespace
