#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

/// What kept a file from being read.
enum class TFileProblem
{
    None,       ///< read in full
    Missing,    ///< no such file
    NotRegular, ///< a folder, FIFO, socket or device stands in its place
    TooLarge,   ///< larger than the bound the caller gave
    Unreadable, ///< it exists but cannot be opened or read (the system's reason in the message)
};

/// The outcome of reading a small file.
struct TFileRead
{
    TFileProblem Problem = TFileProblem::None;
    /// The whole file when Problem is None.
    QByteArray Bytes;
    /// Why it was not read, naming the file ("Die Datei … kann nicht gelesen werden: …");
    /// empty when Problem is None.
    QString Message;
    /// The reason alone, without the file's name.
    QString Reason;

    bool Ok() const { return Problem == TFileProblem::None; }
};

/// Reads the whole of the regular file aPath when it holds at most aMaxBytes. Never blocks:
/// the file is opened without waiting and checked with fstat before a byte is read, so a
/// FIFO, socket, device or folder in its place is refused at once (NotRegular). A link is
/// followed to what it names.
TFileRead ReadRegularFile(const QString &aPath, qint64 aMaxBytes);

/// ReadRegularFile for a file that must be there: its bytes, or TIOError with the message.
QByteArray ReadRegularFileOrRaise(const QString &aPath, qint64 aMaxBytes);

/// Opens aPath with the open(2) flags aFlags (and aMode for a file it creates), without
/// waiting: O_NONBLOCK and O_CLOEXEC are added, and O_NONBLOCK is taken off again once fstat
/// shows a regular file. Returns the descriptor, or -1 with the reason (translated, without the
/// file's name) in aReason and aProblem set.
int OpenRegularFile(const QString &aPath, int aFlags, unsigned aMode, QString &aReason,
                    TFileProblem *aProblem = nullptr);

/// Why a file of the mode aMode (from stat) is not taken as a file: "an ihrer Stelle steht
/// ein Ordner, keine gewöhnliche Datei", and the like for a FIFO, socket, device or link.
QString NotRegularReason(unsigned aMode);

/// The message for a file that cannot be read: "Die Datei <aPath> kann nicht gelesen werden:
/// <aReason>".
QString NotReadText(const QString &aPath, const QString &aReason);

} // namespace platform
