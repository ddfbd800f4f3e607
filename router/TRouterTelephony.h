#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "TCallList.h"
#include "TListLimits.h"
#include "TRouterPhoneBook.h"

class TTr64Client;
class TTr64Error;

// The router's telephony over TR-064: its phone books, its call list and the dialling help.
// Every function talks to the router through the client it is given and raises TTr64Error
// (TXmlError for a file that cannot be read); none of them keeps anything.

namespace router {

inline constexpr char kOnTelService[] = "urn:dslforum-org:service:X_AVM-DE_OnTel:1";
inline constexpr char kVoipService[] = "urn:dslforum-org:service:X_VoIP:1";
/// The UPnP error of a dialling action while the router's dialling help is off.
inline constexpr int kDiallingHelpOff = 820;
/// The UPnP error of an action the user has no right to.
inline constexpr int kActionNotAuthorized = 606;

/// One phone book as the router lists it.
struct TPhoneBookEntry
{
    int Id = 0;
    QString Name;
    QString Url; ///< where its file is; names a session, never shown
};

/// The router's phone books by id and name (GetPhonebookList, then GetPhonebook for each):
/// the first aLimits.MaxPhoneBooks ids named, asked for until aLimits.TotalTimeMs is over.
/// Translated notes in aNotes: an id that is no number (passed over), more books named than are
/// read, books left out when the time was over.
QList<TPhoneBookEntry> ListPhoneBooks(TTr64Client &aClient, QStringList &aNotes,
                                      const TListLimits &aLimits = TListLimits());
/// The router's phone books with their contacts, in the router's order, as ListPhoneBooks
/// names them, each with the id it is listed under; a book whose file names no book of its
/// own takes the name the router listed it under. The whole reading stops once aLimits.TotalTimeMs is over, and so does an
/// exchange that fails unreachable (a time-out) after it: the books read so far are
/// returned, and a note in aNotes says how many were left out.
QList<TRouterPhoneBook> FetchPhoneBooks(TTr64Client &aClient, QStringList &aNotes,
                                        const TListLimits &aLimits = TListLimits());
/// The router's call list file as it came and as read.
struct TCallListFile
{
    QByteArray Xml; ///< the file's bytes as the router sent them
    TCallList List; ///< Xml read by ReadCallList
};

/// The router's call list (GetCallList, then its file); with aDays > 0 only the calls of the
/// last aDays days are asked for. Raises TTr64Error (Unreachable) when aLimits.TotalTimeMs
/// was over before the file could be asked for, TXmlError when the file cannot be read.
TCallListFile FetchCallListFile(TTr64Client &aClient, int aDays = 0, const TListLimits &aLimits = TListLimits());
/// FetchCallListFile's list alone.
TCallList FetchCallList(TTr64Client &aClient, int aDays = 0, const TListLimits &aLimits = TListLimits());
/// Has the router dial aNumber on the phone chosen for its dialling help.
void DialNumber(TTr64Client &aClient, const QString &aNumber);
/// Ends the call the dialling help made.
void HangUp(TTr64Client &aClient);

/// aBooks as a phone book document in the router's own form ("phonebooks" with one
/// "phonebook" per book), UTF-8, that ReadRouterPhoneBooks reads back to the same books; for
/// keeping the router's books between runs.
QByteArray PhoneBooksXml(const QList<TRouterPhoneBook> &aBooks);

/// The translated text for a failed TR-064 action: for the dialling help switched off and for a
/// missing right it says what to do, the router's own words in brackets; otherwise the
/// error's message.
QString Tr64FailureText(const TTr64Error &aError);

} // namespace router
