#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#ifdef TONWACHT_WIDGET_TESTS
#include <QApplication>
#endif
#ifdef TONWACHT_TEST_LANGUAGES
#include "TTranslations.h"
#endif

// Tests that use sockets, timers or widgets need an application object and its event loop.
int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    // tests talk to 127.0.0.1 only; a request for any other name goes to a proxy address on
    // which nothing listens, so it fails at once instead of asking the network
    qputenv("http_proxy", "http://127.0.0.1:9");
    qputenv("https_proxy", "http://127.0.0.1:9");
    qputenv("no_proxy", "127.0.0.1,localhost");
    qputenv("NO_PROXY", "127.0.0.1,localhost");
    // the texts the tests expect are the German ones, which the programs started by a test
    // speak under the C locale whatever the language of the user who runs the tests; a test
    // of another language sets it for the program it starts
    qputenv("LC_ALL", "C.UTF-8");
    qunsetenv("LC_MESSAGES");
    qunsetenv("LANGUAGE");
    // a temporary folder of this process: files such as "temp.xml" of test programs that
    // run at the same time never meet
    QTemporaryDir temporary;
    if (temporary.isValid())
        qputenv("TMPDIR", QFile::encodeName(temporary.path()));
#ifdef TONWACHT_WIDGET_TESTS
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
#ifdef TONWACHT_OFFSCREEN_SCREENS
    // the offscreen platform with the screens of this file instead of its own 800 × 600
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + TONWACHT_OFFSCREEN_SCREENS);
#endif
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
#ifdef TONWACHT_TEST_LANGUAGES
    // the same tests with the English texts, where their registration asks for it
    if (qgetenv("TONWACHT_TEST_LANGUAGE") == "en" && !platform::InstallTranslations(platform::TLanguage::English))
        return 1;
#endif
    return RUN_ALL_TESTS();
}
