#pragma once

#include <optional>

#include <QCoreApplication>
#include <QList>
#include <QString>

#include "TListLimits.h"
#include "TPhoneNumber.h"
#include "TRouterPhoneBook.h"

class TTr64Client;

// The router's call barring list over TR-064 (X_AVM-DE_OnTel): numbers whose calls the router
// refuses without ringing. Its entries have the form of phone book contacts: a name, numbers
// and the router's unique id. Every function talks to the router through the client it is
// given and raises TTr64Error (TXmlError for a list that cannot be read).

namespace router {

/// The name a number gets on the barring list when nobody knows it.
inline constexpr char kBarredDefaultName[] = QT_TRANSLATE_NOOP("TCallBarring", "Gesperrt mit Tonwacht");
/// The UPnP error of GetCallBarringEntryByNum for a number that is not on the list.
inline constexpr int kNoSuchBarringEntry = 714;
/// Most entries read of the barring list.
inline constexpr qint64 kMaxBarringEntries = 10000;

/// Every entry of the call barring list (GetCallBarringList, then the list it names), in the
/// router's order, at most kMaxBarringEntries; entries without a number are kept.
QList<TBookContact> ReadCallBarringList(TTr64Client &aClient, const TListLimits &aLimits = TListLimits());

/// The entry the router finds for aNumber as it is written (GetCallBarringEntryByNum); none
/// when the number is not on the list.
std::optional<TBookContact> BarringEntryByNumber(TTr64Client &aClient, const QString &aNumber);

/// Puts aNumber on the barring list under aName (SetCallBarringEntry) and returns the unique
/// id the router gave the entry (may be empty when it names none).
QString BlockNumber(TTr64Client &aClient, const QString &aNumber, const QString &aName);

/// The entries of aList that hold aNumber in any form the phone book matching knows
/// (router::NumberKey with aAreaCode and aCountryCode), in the list's order.
QList<TBookContact> BarredEntriesOf(const QList<TBookContact> &aList, const QString &aNumber, const QString &aAreaCode,
                                    const QString &aCountryCode = kOwnCountryCode);

/// Removes every entry of the barring list that holds aNumber in any form
/// (DeleteCallBarringEntryUID for each) and returns them; empty when the number is not on it.
QList<TBookContact> UnblockNumber(TTr64Client &aClient, const QString &aNumber, const QString &aAreaCode,
                                  const QString &aCountryCode = kOwnCountryCode,
                                  const TListLimits &aLimits = TListLimits());

/// The entry SetCallBarringEntry takes for aNumber under aName: one contact as XML, the texts
/// escaped.
QByteArray BarringEntryXml(const QString &aNumber, const QString &aName);

} // namespace router
