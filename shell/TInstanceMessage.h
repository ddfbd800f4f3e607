#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

/// The message a second start of tonwacht sends to the copy that runs for its program folder:
/// the magic "TWA1", the payload's length as 4 bytes (most significant first) and the payload,
/// every argument in UTF-8 followed by a zero byte. The running copy answers with
/// kInstanceAnswer once it has taken the arguments.
///
/// The reader takes the bytes as they come, in blocks of any size, and decides as early as the
/// bytes allow: a wrong magic or a length above kMaxPayload is refused from the header alone,
/// so a sender never makes the reader wait for, or hold, more than one small message.
class TInstanceMessage
{
public:
    /// Where the reading stands.
    enum class TState
    {
        Incomplete, ///< the message so far is good, more bytes are needed
        Complete,   ///< exactly one whole message came; Arguments() holds it
        Bad,        ///< the bytes are no message; Error() says why
    };

    /// The most payload bytes a message may carry.
    static constexpr int kMaxPayload = 16 * 1024;

    /// The message for aArguments. Arguments that would take the payload beyond kMaxPayload are
    /// left out from the first that does not fit on (only the leading ones count for the receiver).
    static QByteArray Encode(const QStringList &aArguments);

    /// Adds the next bytes of the stream and returns the state after them. Once Complete or Bad,
    /// any further byte makes or keeps the message Bad.
    TState Add(const QByteArray &aBytes);
    /// The stream ended: an Incomplete message becomes Bad. Returns the state.
    TState End();

    TState State() const { return fState; }
    /// The arguments of a Complete message; empty otherwise.
    QStringList Arguments() const { return fArguments; }
    /// Why the message is Bad (German); empty otherwise.
    QString Error() const { return fError; }

private:
    TState Refuse(const QString &aError);
    TState Decode();

    QByteArray fBytes;
    TState fState = TState::Incomplete;
    QStringList fArguments;
    QString fError;
};

/// The running copy's answer once it has taken a message.
inline constexpr char kInstanceAnswer[] = "TWOK";
/// The answer's length in bytes.
inline constexpr int kInstanceAnswerSize = 4;
