#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The router's call list as its call list download gives it: a "root" document with a
// "timestamp" and one "Call" element per call. Every text is the router's text, trimmed,
// never a format or markup.

/// What kind of call a call list entry is, by the router's Type number.
enum class TCallKind
{
    Incoming = 1,
    Missed = 2,
    Outgoing = 3,
    ActiveIncoming = 9,
    Rejected = 10,
    ActiveOutgoing = 11,
    Unknown = -1, ///< any other Type; the number is kept in TCall::Type
};

/// One call of the router's call list.
struct TCall
{
    qint64 Id = 0; ///< the router's Id of the call
    int Type = 0;  ///< the Type number as the router sent it
    TCallKind Kind = TCallKind::Unknown;
    QString Number;    ///< the other party: Caller for incoming kinds, Called for outgoing ones; empty when withheld
    QString OwnNumber; ///< the own number used: CalledNumber for incoming kinds, CallerNumber for outgoing ones
    QString Name;      ///< the other party's name as the router found it; often empty
    QDateTime Date;    ///< when the call began, local time; null when the Date text is not one
    int DurationSeconds = 0; ///< length of the call, from whole minutes; -1 when the Duration text is not one
    QString Device;          ///< the phone or answering machine that took or made the call
    QString Port;            ///< the router's port number of that device
    QString NumberType;      ///< the line's kind, such as "sip", "pots", "isdn"
};

/// A call list as read: the calls in the router's order and what the reader noticed.
struct TCallList
{
    QString Timestamp; ///< the document's timestamp text
    QList<TCall> Calls;
    qint64 CallsInDocument = 0; ///< every Call element, read or not
    bool Cut = false;           ///< whether the reader stopped at its bound before the end of the list
    /// Translated notes on calls left out or fields not understood, and on a list cut at the
    /// reader's bound; at most kMaxCallListNotes of them, then one that counts the rest.
    QStringList Notes;
};

namespace router {

/// Most calls read from one call list; the router itself keeps a few hundred.
inline constexpr qint64 kMaxCalls = 10000;
/// Most notes of one reading.
inline constexpr int kMaxCallListNotes = 20;

/// Reads the call list document aXml; aSource names it in error messages in the form the
/// XML error texts use ("der Antwort von …", "der Datei …"). At most aMaxCalls Call elements
/// are read; the rest are counted.
/// A call without an Id or Type that is an integer is left out with a note; a Date or
/// Duration that is not understood leaves that field empty (null date, duration -1) with a
/// note; missing texts stay empty. Unknown elements are passed over. Raises TXmlError when
/// aXml is not well-formed or past a bound of platform::ReadXml, and when its document
/// element is not "root".
TCallList ReadCallList(const QByteArray &aXml, const QString &aSource, qint64 aMaxCalls = kMaxCalls);

/// The kind of call for the router's Type number.
TCallKind CallKindOf(int aType);
/// The name of aKind for people, in the interface's language; its German source texts are
/// "eingehend", "verpasst", "ausgehend", "aktiv eingehend", "abgewiesen", "aktiv ausgehend",
/// "unbekannt".
QString CallKindText(TCallKind aKind);
/// The German name of aKind as files and the output programs read keep it (the call list
/// CSV, the kind of `--json` and of the console window's call list), whatever the interface's
/// language.
QString CallKindFileText(TCallKind aKind);
/// Whether aKind is a call that came in (its other party is the caller).
bool IsIncoming(TCallKind aKind);

/// The date of the router's "dd.MM.yy hh:mm" (years 2000 to 2099; four-digit years are read
/// too) as local time, a time that local time skips when the clocks go forward taken one hour
/// later; null when aText is not such a date.
QDateTime ReadCallDate(const QString &aText);
/// The seconds of the router's "h:mm" (hours and minutes); 0 for an empty text, -1 when
/// aText is not such a duration.
int ReadCallDuration(const QString &aText);

/// The missed calls of aCalls, in their order.
QList<TCall> MissedOnly(const QList<TCall> &aCalls);
/// The calls of aCalls from the aDays days before aNow on (aNow - aDays days inclusive), in
/// their order; calls without a date are left out. aDays of 0 or less leaves only the calls at
/// or after aNow.
QList<TCall> NewerThan(const QList<TCall> &aCalls, int aDays, const QDateTime &aNow);
/// aCalls newest first: by date, later first; the same date by the higher Id first; calls
/// without a date last.
QList<TCall> NewestFirst(QList<TCall> aCalls);

} // namespace router
