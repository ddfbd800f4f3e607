#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "TListLimits.h"

class TTr64Client;

// The router's answering machines over TR-064 (X_AVM-DE_TAM): which machines there are, the
// messages they took, a message's recording, and marking or deleting a message. Every
// function that talks to the router does so through the client it is given and raises
// TTr64Error (TXmlError for a list that cannot be read). Names and numbers are the router's
// texts, trimmed: data, never a format or markup.
//
// For the window: ReadTamMessages gives every message of the machines switched on, newest
// first, each carrying what DownloadTamMessage, MarkTamMessage and DeleteTamMessage need (its
// machine, its index and where its recording is). A message's Index is the router's and
// stays the message's own until it is deleted; it is no place in the list.

namespace router {

inline constexpr char kTamService[] = "urn:dslforum-org:service:X_AVM-DE_TAM:1";
/// Most messages ReadTamMessages gives, over all machines together: the newest.
inline constexpr qint64 kMaxTamMessages = 500;
/// Most answering machines read of the router's list; routers have five.
inline constexpr qint64 kMaxTams = 16;
/// Largest recording DownloadTamMessage takes: a few minutes of the router's WAV.
inline constexpr qint64 kMaxTamRecordingBytes = qint64(20) * 1024 * 1024;

/// One answering machine as the router lists it (GetList).
struct TTam
{
    int Index = 0;
    bool Enabled = false; ///< switched on: it answers calls
    bool Display = false; ///< shown in the router's own interface
    QString Name;
};

/// The router's list of answering machines.
struct TTamList
{
    QString Running;  ///< TAMRunning as the router wrote it
    QString Stick;    ///< Stick: where the recordings are kept (0 internal memory)
    QString Status;   ///< Status as the router wrote it
    QString Capacity; ///< Capacity as the router wrote it (minutes left)
    QList<TTam> Tams; ///< in the router's order, at most kMaxTams
    QStringList Notes;
};

/// One message on an answering machine.
struct TTamMessage
{
    int Tam = 0;    ///< the machine's index
    int Index = 0;  ///< the message's index on its machine, as the router names it
    QDateTime Date; ///< when it was left, local time; null when the router's text is not one
    QString Number; ///< the caller's number; empty when withheld
    QString Name;   ///< the caller's name as the router's phone book knows it; often empty
    /// The length in seconds; -1 when unreadable. The router writes the length as the call
    /// list does, "h:mm" in whole minutes rounded up ("0:01" for a message of a few
    /// seconds), so this is a multiple of 60.
    int DurationSeconds = -1;
    bool New = false; ///< not heard yet
    QString Called;   ///< the own number that was called
    QString Path;     ///< the recording's path as the router named it ("/download.lua?path=…")
    /// Where DownloadTamMessage fetches the recording: Path with the session id of the
    /// message list added. Names a session: never shown or kept.
    QString RecordingUrl;
};

/// The messages of one message list as read.
struct TTamMessageList
{
    QList<TTamMessage> Messages; ///< in the router's order
    qint64 InDocument = 0;       ///< every Message element, read or not
    QStringList Notes;           ///< translated notes on messages left out or fields not understood
};

/// The messages of every machine switched on.
struct TTamMessages
{
    QList<TTamMessage> Messages; ///< newest first, at most kMaxTamMessages
    QList<TTam> Tams;            ///< every machine the router lists, switched on or not
    qint64 LeftOut = 0;          ///< messages past the bound, not in Messages
    QStringList Notes;           ///< translated notes, the one on LeftOut among them
};

/// Reads the list of answering machines aXml (GetList's NewTAMList); aSource names it in
/// error messages. An Item without an Index that is a number is left out with a note.
/// Raises TXmlError when aXml is not well-formed, is past a bound of platform::ReadXml, or its
/// document element is not "List".
TTamList ReadTamList(const QByteArray &aXml, const QString &aSource);

/// Reads the message list aXml of the machine aTam; aSource names it in error messages. At
/// most aMaxMessages Message elements are read, the rest counted. A message without an Index
/// that is a number is left out with a note; a date or length not understood leaves that field
/// empty (null, -1) with a note. aSessionId goes into each RecordingUrl. Raises TXmlError when
/// aXml is not well-formed, past a bound, or its document element is not "Root".
TTamMessageList ReadTamMessageList(const QByteArray &aXml, const QString &aSource, int aTam,
                                   const QString &aSessionId = QString(), qint64 aMaxMessages = kMaxTamMessages);

/// aMessages newest first: by date, later first; the same date by the higher machine, then the
/// higher message index first; messages without a date last.
QList<TTamMessage> NewestTamMessagesFirst(QList<TTamMessage> aMessages);

/// The router's answering machines (GetList).
TTamList FetchTamList(TTr64Client &aClient);

/// The messages of every machine that is switched on (GetList, then GetMessageList and its
/// list for each), newest first, at most kMaxTamMessages in all; a note says how many were
/// left out. The reading is bounded by aLimits.TotalTimeMs.
TTamMessages ReadTamMessages(TTr64Client &aClient, const TListLimits &aLimits = TListLimits());

/// The recording of aMessage as the router sends it, a WAV file, at most aMaxBytes (a larger
/// one raises Unreachable). Raises TTr64Error (NotTr64) with the reason when the message names
/// no recording or what came is no WAV file (no "RIFF"…"WAVE" header).
QByteArray DownloadTamMessage(TTr64Client &aClient, const TTamMessage &aMessage,
                              qint64 aMaxBytes = kMaxTamRecordingBytes);

/// Marks the message aIndex of the machine aTam as heard (aHeard) or as new (MarkMessage).
void MarkTamMessage(TTr64Client &aClient, int aTam, int aIndex, bool aHeard);

/// Deletes the message aIndex of the machine aTam and its recording (DeleteMessage).
void DeleteTamMessage(TTr64Client &aClient, int aTam, int aIndex);

/// Whether aBytes begin as a WAV file does: "RIFF", a length, "WAVE".
bool IsWav(const QByteArray &aBytes);

/// "m:ss" of aSeconds ("–" for a length not known).
QString TamDurationText(int aSeconds);

} // namespace router
