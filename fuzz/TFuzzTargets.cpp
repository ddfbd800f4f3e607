/*
 * Keeps the table that maps each fuzz target's name to its entry function, finds a target by name,
 * and readies the process once before the first input. FindFuzzTarget walks the same static table
 * that FuzzTargets builds, so the pointer it returns stays valid for the life of the process.
 * FuzzInitialize makes the application object only when none exists yet, then makes the shared
 * world.
 */
#include "TFuzzTargets.h"

#include <QCoreApplication>

#include "TFuzzWorld.h"

// The entry functions are declared here so that the table below can name them.
int FuzzCallMonitor(const uint8_t *aData, size_t aSize);
int FuzzFraming(const uint8_t *aData, size_t aSize);
int FuzzHttpAnswer(const uint8_t *aData, size_t aSize);
int FuzzIni(const uint8_t *aData, size_t aSize);
int FuzzCodePage(const uint8_t *aData, size_t aSize);
int FuzzStatusPage(const uint8_t *aData, size_t aSize);
int FuzzIpEcho(const uint8_t *aData, size_t aSize);
int FuzzBoxInfo(const uint8_t *aData, size_t aSize);
int FuzzRating(const uint8_t *aData, size_t aSize);
int FuzzTrafficFile(const uint8_t *aData, size_t aSize);
int FuzzSessionPage(const uint8_t *aData, size_t aSize);
int FuzzQueryAnswer(const uint8_t *aData, size_t aSize);
int FuzzRingBlockPage(const uint8_t *aData, size_t aSize);
int FuzzDigest(const uint8_t *aData, size_t aSize);
int FuzzRouterPhoneBook(const uint8_t *aData, size_t aSize);
int FuzzCallList(const uint8_t *aData, size_t aSize);
int FuzzTrustFile(const uint8_t *aData, size_t aSize);
int FuzzTam(const uint8_t *aData, size_t aSize);

const QList<TFuzzTarget> &FuzzTargets()
{
    // A function-local static is built once, on the first call, and its order is the order of the
    // list below.
    static const QList<TFuzzTarget> targets = {
        {"callmonitor", FuzzCallMonitor},
        {"framing", FuzzFraming},
        {"httpanswer", FuzzHttpAnswer},
        {"ini", FuzzIni},
        {"codepage", FuzzCodePage},
        {"statuspage", FuzzStatusPage},
        {"ipecho", FuzzIpEcho},
        {"boxinfo", FuzzBoxInfo},
        {"rating", FuzzRating},
        {"traffic", FuzzTrafficFile},
        {"sessionpage", FuzzSessionPage},
        {"queryanswer", FuzzQueryAnswer},
        {"ringblock", FuzzRingBlockPage},
        {"digest", FuzzDigest},
        {"routerphonebook", FuzzRouterPhoneBook},
        {"calllist", FuzzCallList},
        {"trustfile", FuzzTrustFile},
        {"tam", FuzzTam},
    };
    return targets;
}

const TFuzzTarget *FindFuzzTarget(const QString &aName)
{
    for (const TFuzzTarget &target : FuzzTargets()) {
        // The first entry whose name matches exactly wins; the names are compared as Latin-1 text.
        if (aName == QLatin1String(target.Name))
            return &target;
    }
    return nullptr;
}

void FuzzInitialize()
{
    // the window logic and its timers want an application object; it lives as long as the
    // process, since the objects of the targets go at exit after it would
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    // Only a missing application is made, which lets this function be called more than once.
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    // nothing may leave loopback
    qputenv("http_proxy", "http://127.0.0.1:9");
    // Loopback is exempt from the proxy, so requests to the simulated server go straight to it;
    // any other host goes to the proxy address on loopback, for clients that read these variables.
    qputenv("no_proxy", "127.0.0.1,localhost");
    // The world is made here, so its folder, server and window logic exist before the first input
    // runs.
    TFuzzWorld::Instance();
}
