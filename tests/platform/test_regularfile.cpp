/*
 * Checks that reading a config file refuses anything but a regular file or a link to one, and does
 * so at once rather than blocking on a FIFO. Each WhatStandsThere row builds one kind of object at
 * the same path in SetUp. The test then reads it with a 16-byte bound and compares the problem,
 * the bytes and the message, and TearDown closes a socket the row may have bound. Two further
 * tests check that AppendLine refuses a FIFO whether or not it has a reader, and that TIniFile
 * reports why it read nothing and falls back to defaults.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <functional>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "TError.h"
#include "TIniFile.h"
#include "TNamedRow.h"
#include "TRegularFile.h"
#include "TTestFiles.h"
#include "TTextFile.h"

namespace {

using platform::TFileProblem;

// a Unix socket bound at aPath, kept until the test ends
int BindSocket(const QString &aPath)
{
    // The address is zeroed first, so the copied path needs no explicit terminator as long as it
    // is shorter than sun_path.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(aPath);
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    // Binding creates the socket file at the path. On failure the descriptor is closed, and -1
    // tells the row's fMake that the machine cannot make a socket.
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// One row of WhatStandsThere. fName from TNamedRow names the test, fProblem is the expected
// classification, and fInMessage is a fragment the refusal must contain, empty for rows that read.
struct TPlaced : TNamedRow<TPlaced>
{
    // puts what the row names at the path; false when the test machine cannot
    std::function<bool(const QString &)> fMake;
    TFileProblem fProblem;
    const char *fInMessage;
};

// The row lambdas have no test object, so the static fSocket is how a lambda hands its descriptor
// to TearDown.
class WhatStandsThere : public testing::TestWithParam<TPlaced>
{
public:
    // a socket a row bound, closed when the row ends
    static inline int fSocket = -1;

protected:
    void SetUp() override
    {
        fPath = fDir.filePath(QStringLiteral("fritz_config.cfg"));
        // A row that cannot build its object fails here instead of letting the read run against
        // nothing. The Missing row builds nothing and simply returns true.
        ASSERT_TRUE(GetParam().fMake(fPath));
    }
    void TearDown() override
    {
        // The static outlives each row, so it is reset to -1 after closing, or the next row would
        // close the same descriptor again.
        if (fSocket >= 0)
            ::close(fSocket);
        fSocket = -1;
    }

    QTemporaryDir fDir;
    QString fPath;
};

// The FIFO gets neither a reader nor a writer, which is exactly the case where a blocking open
// would hang.
const auto kMakeFifo = [](const QString &aPath) { return ::mkfifo(QFile::encodeName(aPath).constData(), 0600) == 0; };

// reading never waits on a FIFO without a writer, and it names the file in every refusal
TEST_P(WhatStandsThere, IsReadOrRefusedAtOnce)
{
    // The bound of 16 puts ExactlyTheBound (16 bytes, read) and OneByteOverTheBound (17 bytes,
    // TooLarge) on either side of the limit.
    const platform::TFileRead read = platform::ReadRegularFile(fPath, 16);
    EXPECT_EQ(read.Problem, GetParam().fProblem);
    if (read.Ok()) {
        EXPECT_EQ(read.Bytes, ReadFileBytes(fPath));
        EXPECT_FALSE(read.Bytes.isEmpty());
        EXPECT_TRUE(read.Message.isEmpty());
        return;
    }
    EXPECT_TRUE(read.Bytes.isEmpty());
    // Every refusal starts with the path, so the user learns which file is meant. It carries the
    // row's fragment naming the kind of object and ends with Reason, the bare cause.
    EXPECT_TRUE(read.Message.startsWith(QStringLiteral("Die Datei ") + fPath + QStringLiteral(" kann nicht gelesen")))
        << read.Message.toStdString();
    EXPECT_TRUE(read.Message.contains(QString::fromUtf8(GetParam().fInMessage))) << read.Message.toStdString();
    EXPECT_TRUE(read.Message.endsWith(read.Reason));
    // The raising variant refuses the same object by throwing TIOError instead of returning a
    // problem.
    EXPECT_THROW(platform::ReadRegularFileOrRaise(fPath, 16), TIOError);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WhatStandsThere,
    testing::Values(
        TPlaced {"RegularFile", [](const QString &aPath) { return WriteFileBytes(aPath, "[MAIN]\nport=1\n"); },
                 TFileProblem::None, ""},
        TPlaced {"ExactlyTheBound", [](const QString &aPath) { return WriteFileBytes(aPath, "0123456789abcdef"); },
                 TFileProblem::None, ""},
        TPlaced {"OneByteOverTheBound", [](const QString &aPath) { return WriteFileBytes(aPath, "0123456789abcdefX"); },
                 TFileProblem::TooLarge, "größer als 16 Bytes"},
        TPlaced {"LinkToARegularFile",
                 [](const QString &aPath) {
                     // The real file lies beside the path and the link sits at the read path, so
                     // the content must be reached through the link.
                     return WriteFileBytes(aPath + QStringLiteral(".real"), "[MAIN]\n")
                         && QFile::link(aPath + QStringLiteral(".real"), aPath);
                 },
                 TFileProblem::None, ""},
        TPlaced {"Missing", [](const QString &) { return true; }, TFileProblem::Missing, "No such file"},
        TPlaced {"Folder", [](const QString &aPath) { return QDir().mkdir(aPath); }, TFileProblem::NotRegular,
                 "ein Ordner"},
        TPlaced {"Fifo", kMakeFifo, TFileProblem::NotRegular, "eine Pipe (FIFO)"},
        TPlaced {"LinkToAFifo",
                 [](const QString &aPath) {
                     // A link is judged by what it points to, so a link to a FIFO is refused
                     // exactly like the FIFO itself.
                     return kMakeFifo(aPath + QStringLiteral(".fifo"))
                         && QFile::link(aPath + QStringLiteral(".fifo"), aPath);
                 },
                 TFileProblem::NotRegular, "eine Pipe (FIFO)"},
        TPlaced {"Socket",
                 [](const QString &aPath) {
                     // Kept in the static so that TearDown closes it after the read.
                     WhatStandsThere::fSocket = BindSocket(aPath);
                     return WhatStandsThere::fSocket >= 0;
                 },
                 TFileProblem::NotRegular, "ein Socket"},
        TPlaced {"Device", [](const QString &aPath) { return QFile::link(QStringLiteral("/dev/zero"), aPath); },
                 TFileProblem::NotRegular, "ein Gerät"}),
    [](const testing::TestParamInfo<TPlaced> &aInfo) { return std::string(aInfo.param.fName); });

// the journal: a FIFO in its place takes no line, with or without somebody reading it
TEST(AppendLine, RefusesAFifoWithoutWaiting)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fritzcalls.txt"));
    ASSERT_TRUE(kMakeFifo(path));
    try {
        platform::AppendLine(path, QStringLiteral("a call"));
        FAIL() << "a FIFO without a reader took a line";
    } catch (const TIOError &error) {
        EXPECT_TRUE(error.Message().contains(QStringLiteral("eine Pipe (FIFO)"))) << error.Message().toStdString();
        EXPECT_TRUE(error.Message().contains(path));
    }

    // Opening the read end with O_NONBLOCK returns at once even without a writer. With a reader
    // present an open for writing would no longer block, so this second call checks that the FIFO
    // is refused for what it is, not for lacking a reader.
    const int reader = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_THROW(platform::AppendLine(path, QStringLiteral("a call")), TIOError);
    char byte = 0;
    // A result of 0 or less means no byte reached the FIFO.
    EXPECT_LE(::read(reader, &byte, 1), 0) << "the line went into the FIFO";
    ::close(reader);
}

TEST(IniFile, TellsWhyAFileWasNotRead)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fifo.cfg"));
    ASSERT_TRUE(kMakeFifo(fifo));
    const TIniFile fromFifo(fifo);
    // A refused file counts as not existing but keeps its problem and a message naming the path.
    // Every read then falls back to its default, here 1012.
    EXPECT_FALSE(fromFifo.Exists());
    EXPECT_EQ(fromFifo.Problem(), TFileProblem::NotRegular);
    EXPECT_TRUE(fromFifo.ProblemMessage().contains(fifo));
    EXPECT_EQ(fromFifo.ReadInteger(QStringLiteral("MAIN"), QStringLiteral("port"), 1012), 1012);

    const QString large = dir.filePath(QStringLiteral("large.cfg"));
    // The 14 bytes of the header plus kMaxFileBytes semicolons exceed the limit by 14, so only the
    // size can cause TooLarge.
    ASSERT_TRUE(WriteFileBytes(large, "[MAIN]\nport=1\n" + QByteArray(TIniFile::kMaxFileBytes, ';')));
    EXPECT_EQ(TIniFile(large).Problem(), TFileProblem::TooLarge);

    const TIniFile missing(dir.filePath(QStringLiteral("none.cfg")));
    EXPECT_EQ(missing.Problem(), TFileProblem::Missing);

    const QString good = dir.filePath(QStringLiteral("good.cfg"));
    ASSERT_TRUE(WriteFileBytes(good, "[MAIN]\nport=1\n"));
    const TIniFile read(good);
    EXPECT_EQ(read.Problem(), TFileProblem::None);
    // A readable file has no problem message and yields the stored port 1 rather than the default.
    EXPECT_TRUE(read.ProblemMessage().isEmpty());
    EXPECT_EQ(read.ReadInteger(QStringLiteral("MAIN"), QStringLiteral("port"), 1012), 1);
}

} // namespace
