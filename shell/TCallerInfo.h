#pragma once

#include <optional>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "TCallEventData.h"

class QDomDocument;

namespace shell {

// Texts of a call event and of the caller information, free of any window.

/// An own number as the router reports it, internationally without "+", shown nationally:
/// "49…" becomes "0…"; other numbers unchanged.
QByteArray NationalLocalNumber(const QByteArray &aNumber);

/// The lines the call list gets for aCall (own number already national), the empty line
/// at the end included; none for an event that was not recognised.
QStringList CallListLines(const TCallEventData &aCall);

/// The call monitor line aMsg as text, with its first ";49" turned into ";0".
QString CallLogLine(const QByteArray &aMsg);

/// The caller information shown for a disconnect: its duration.
QString DisconnectInfo(int aDuration);

/// The line of the log pane for a call: aLogLine, marked when the call has no number.
QString CallLogPaneLine(const QString &aLogLine, bool aWithNumber);

/// The balloon text of a call: the caller information and the log line, marked when the
/// call has no number. Not yet cut to the balloon's length.
QString CallBalloonText(const QString &aInfo, const QString &aLogLine, bool aWithNumber);

/// The call journal line of fritzcalls.txt, without its line end.
QString JournalLine(const QString &aDatum, const QString &aMeine, const QString &aZiel);

/// What the rating service's answer says about a number.
struct TRatingFields
{
    QString fNormalizedNumber;
    QString fScore;
    QString fLocation;
    QString fCountry;
    QString fCallerName; ///< of the first caller
    QString fCompany;    ///< of the first caller
};

/// The fields of a rating answer; missing elements are empty.
TRatingFields RatingFieldsOf(const QDomDocument &aAnswer);

/// The caller information: the rating's number and score word, aPhoneBookName (when not
/// empty) and the rest of the rating. Raises TConvertError, naming aSource, when the score
/// does not start with a digit.
QString CallerInfoText(const TRatingFields &aFields, const QString &aPhoneBookName, const QString &aSource);

/// The caller information when the rating brought nothing (service down, refusing, an
/// error status, a closed connection, an answer that cannot be read): "Telefonbuch: " and
/// aPhoneBookName; nothing when the name is empty.
std::optional<QString> PhoneBookOnlyInfo(const QString &aPhoneBookName);

/// True when aScore may name a picture file in the picture folder: no path in it.
bool ScoreNamesAFile(const QString &aScore);

} // namespace shell
