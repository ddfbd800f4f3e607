// The call monitor's bytes as the socket handler gets them: 1024-byte reads, carried over,
// split, parsed, and every event shown by the window logic behind a recording window.

#include <QCoreApplication>

#include "TCallMonitor.h"
#include "TCallPresenter.h"
#include "TForm1.h"
#include "TFuzzWorld.h"
#include "TRouterPanel.h"
#include "TWindowContext.h"

int FuzzCallMonitor(const uint8_t *aData, size_t aSize)
{
    TFuzzWorld &world = TFuzzWorld::Instance();
    TForm1 &form = world.Form();
    TCallMonitor monitor;
    monitor.OnCallEvent = [&form](TCallMonitor *, TCallEventData aCall, const QByteArray &aMsg) {
        form.Calls().CallEvent(std::move(aCall), aMsg);
    };
    monitor.OnError = [&form](const QString &aMessage) { form.Context().ShowError(aMessage); };
    const QByteArray bytes = FuzzBytes(aData, aSize);
    for (qsizetype at = 0; at < bytes.size(); at += TCallMonitor::kReceiveSize)
        monitor.ReceiveBlock(bytes.mid(at, TCallMonitor::kReceiveSize));
    monitor.FlushPending();
    // the ratings are asked for off this thread; every event is presented before the next input
    while (form.CallsPending() > 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    world.ForgetOperations();
    // every RING adds a journal line
    world.TrimLog(QStringLiteral("fritzcalls.txt"));
    return 0;
}
