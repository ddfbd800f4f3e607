// tonwacht-box as a process: its temporary folder is its own and goes with it.

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TRouterPages.h"
#include "TTestFiles.h"
#include "TWebSim.h"

namespace {

TEST(BoxTempFolder, AFolderOthersMadeNeitherBlocksNorIsJoinedAndNothingStaysBehind)
{
    QTemporaryDir home;
    QTemporaryDir temp;
    TWebSim web;
    TWebSim soap;
    ASSERT_TRUE(web.Start(0));
    ASSERT_TRUE(soap.Start(0));
    const TRouterPages pages(web, soap);
    ASSERT_TRUE(WriteFileBytes(home.filePath(QStringLiteral("fritz_config.cfg")),
                               "[MAIN]\r\nIP=127.0.0.1\r\nwebport=" + QByteArray::number(web.Port())
                                   + "\r\nsoapport=" + QByteArray::number(soap.Port()) + "\r\n"));

    // another local user made the name the temporary folder once had, open to everyone
    const QString shared = temp.filePath(QStringLiteral("tonwacht-%1").arg(::getuid()));
    ASSERT_TRUE(QDir().mkdir(shared));
    ::chmod(QFile::encodeName(shared).constData(), 0777);
    if (::getuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(shared).constData(), 65534, 65534), 0);
    }

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TONWACHT_HOME"), home.path());
    environment.insert(QStringLiteral("TMPDIR"), temp.path());
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TONWACHT_BOX_EXE), {QStringLiteral("--json"), QStringLiteral("info")});
    ASSERT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(process.readAllStandardOutput().startsWith("{")) << "no box information";
    // the program's own folder, with the temp.xml of its exchanges, went with it
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              QStringList {QFileInfo(shared).fileName()});
    EXPECT_TRUE(QDir(shared).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System));
}

} // namespace
