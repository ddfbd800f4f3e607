#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include <QByteArray>
#include <QString>

class TForm1;

/// The fuzzer's input as bytes.
QByteArray FuzzBytes(const uint8_t *aData, size_t aSize);

/// What the targets share in one process: a program folder with settings that point at a
/// simulated web server on loopback, whose answers a target sets per input, and the window
/// logic behind a recording window. Made on first use.
class TFuzzWorld
{
public:
    /// The one world of this process.
    static TFuzzWorld &Instance();

    /// Answers every request for aPath with exactly aBytes (the whole answer, header
    /// included, then the connection closes).
    void ServeRaw(const QByteArray &aPath, const QByteArray &aBytes);
    /// Answers every request for aPath with status 200, aContentType and aBody.
    void ServeBody(const QByteArray &aPath, const QByteArray &aBody, const QByteArray &aContentType);

    /// "http://127.0.0.1:<port>" of the web server.
    QString BaseUrl() const;
    int WebPort() const;
    /// The program folder, with a trailing "/".
    QString Folder() const;
    /// The window logic, its settings read, every wait short.
    TForm1 &Form();
    /// Removes the log aName (in the program folder) every thousandth call: the window logic
    /// appends to it for every input.
    void TrimLog(const QString &aName);
    /// Forgets the window operations and server requests recorded so far, so that nothing
    /// an input leaves behind piles up.
    void ForgetOperations();

private:
    TFuzzWorld();
    struct TState;
    std::unique_ptr<TState> fState;
};
