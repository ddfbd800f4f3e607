#pragma once

#include <QList>
#include <QStringList>

#include "TListLimits.h"
#include "TRouterPhoneBook.h"
#include "TRouterTelephony.h"

class TTr64Client;

namespace boxcmd {

/// One phone book as the router lists it (id and name), with the contacts of its file.
struct TBookContacts
{
    router::TPhoneBookEntry Entry;
    QList<TBookContact> Contacts; ///< in the router's order, at most the reader's bound
};

/// The router's phone books as router::ListPhoneBooks names them, each with the contacts of
/// its file, in the router's order. The whole reading stops once aLimits.TotalTimeMs is
/// over, and so does a download that fails unreachable after it: the books read so far are
/// returned. Translated notes in aNotes: those of ListPhoneBooks, a book cut at the reader's
/// bound, books whose contacts were left out when the time was over. Raises TTr64Error, and
/// TXmlError for a book file that cannot be read.
QList<TBookContacts> FetchBookContacts(TTr64Client &aClient, QStringList &aNotes,
                                       const router::TListLimits &aLimits = router::TListLimits());

} // namespace boxcmd
