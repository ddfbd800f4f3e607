#include <gtest/gtest.h>

#include <QCoreApplication>
#ifdef TONWACHT_WIDGET_TESTS
#include <QApplication>
#endif

// Tests that use sockets, timers or widgets need an application object and its event loop.
int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
#ifdef TONWACHT_WIDGET_TESTS
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    return RUN_ALL_TESTS();
}
