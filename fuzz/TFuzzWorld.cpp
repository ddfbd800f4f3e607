/*
 * Builds the one shared fuzzing world on first use: a temporary program folder, a settings file
 * that points at a simulated loopback server, and window logic that reads those settings. Each
 * fixed path of the server is routed, for GET and POST, to a handler that looks its answer up in a
 * map under a mutex. ServeRaw and ServeBody fill that map and clear the recorded requests. The
 * other methods expose the folder, the port and the form, trim logs, and forget what an input left
 * behind.
 */
#include "TFuzzWorld.h"

#include <mutex>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include "TForm1.h"
#include "TRecordingWindow.h"
#include "TWebSim.h"

// Members are destroyed in reverse order, so Form goes first, before Window, the server and the
// folder.
struct TFuzzWorld::TState
{
    QTemporaryDir Home;
    TWebSim Web;
    // Both are shared pointers because each route handler captures copies, which keeps the mutex
    // and the map alive as long as the server holds its routes.
    std::shared_ptr<std::mutex> Mutex = std::make_shared<std::mutex>();
    std::shared_ptr<QMap<QByteArray, TWebResponse>> Answers = std::make_shared<QMap<QByteArray, TWebResponse>>();
    TRecordingWindow Window;
    std::unique_ptr<TForm1> Form;
};

QByteArray FuzzBytes(const uint8_t *aData, size_t aSize)
{
    return QByteArray(reinterpret_cast<const char *>(aData), qsizetype(aSize));
}

TFuzzWorld &TFuzzWorld::Instance()
{
    // Made on the first call and destroyed at process exit.
    static TFuzzWorld world;
    return world;
}

TFuzzWorld::TFuzzWorld()
    : fState(std::make_unique<TState>())
{
    TState &state = *fState;
    // The variable is set before the settings file and the window logic are made.
    qputenv("TONWACHT_HOME", QFile::encodeName(state.Home.path()));
    state.Web.Start(0);
    // The port is read back after starting, so the settings name whichever port the server got.
    const QByteArray port = QByteArray::number(state.Web.Port());
    QFile settings(state.Home.filePath(QStringLiteral("fritz_config.cfg")));
    // If the file cannot be opened, no settings are written.
    if (settings.open(QIODevice::WriteOnly))
        settings.write("[MAIN]\r\nIP=127.0.0.1\r\nport=9\r\nwebport=" + port + "\r\nsoapport=" + port
                       + "\r\ntellows_host=127.0.0.1:" + port + "\r\nIP_EXTERN=http://127.0.0.1:" + port
                       + "/checkip\r\n");
    settings.close();
    // every path answers what the target set for it last, 404 before
    for (const char *method : {"GET", "POST"}) {
        for (const char *path : {"/jason_boxinfo.xml", "/basic/num/0301234567", "/login_sid.lua", "/cgi-bin/webcm",
                                 "/query.lua", "/system/ring_block.lua", "/igddesc.xml"}) {
            const QByteArray key = path;
            const auto mutex = state.Mutex;
            const auto answers = state.Answers;
            state.Web.Route(method, key, [mutex, answers, key](const TWebRequest &) {
                std::lock_guard<std::mutex> lock(*mutex);
                // The lock pairs with ServeRaw and ServeBody, which change the map.
                return answers->value(key,
                                      TWebResponse::RawBytes("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"));
            });
        }
    }
    TFormLimits limits;
    limits.PageConnectMs = 500;
    limits.PageTotalMs = 1000;
    limits.RatingConnectMs = 500;
    limits.RatingTotalMs = 1000;
    // one thread: what a target's input leaves behind is checked before the next one
    limits.JobThreads = 0;
    // Settings are read only after the file above has been written.
    state.Form = std::make_unique<TForm1>(state.Window, QStringList(), limits);
    state.Form->ReadSettings();
}

void TFuzzWorld::ServeRaw(const QByteArray &aPath, const QByteArray &aBytes)
{
    // the server records every request; what one input leaves must not pile up
    fState->Web.ClearRequests();
    std::lock_guard<std::mutex> lock(*fState->Mutex);
    // Inserting again under the same path replaces the earlier answer.
    fState->Answers->insert(aPath, TWebResponse::RawBytes(aBytes));
}

void TFuzzWorld::ServeBody(const QByteArray &aPath, const QByteArray &aBody, const QByteArray &aContentType)
{
    fState->Web.ClearRequests();
    std::lock_guard<std::mutex> lock(*fState->Mutex);
    fState->Answers->insert(aPath, TWebResponse::Text(aBody, aContentType));
}

QString TFuzzWorld::BaseUrl() const
{
    return QStringLiteral("http://127.0.0.1:") + QString::number(fState->Web.Port());
}

int TFuzzWorld::WebPort() const
{
    return fState->Web.Port();
}

QString TFuzzWorld::Folder() const
{
    return fState->Home.path() + u'/';
}

TForm1 &TFuzzWorld::Form()
{
    return *fState->Form;
}

void TFuzzWorld::TrimLog(const QString &aName)
{
    // The count is kept per name for the whole process: for a given name, the 1000th, 2000th and
    // later multiples remove the file.
    static QMap<QString, int> calls;
    if (++calls[aName] % 1000 == 0)
        QFile::remove(Folder() + aName);
}

void TFuzzWorld::ForgetOperations()
{
    fState->Window.Clear();
    fState->Web.ClearRequests();
}
