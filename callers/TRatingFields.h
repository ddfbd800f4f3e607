#pragma once

#include <optional>

#include <QString>

class QDomDocument;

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

namespace callers {

// The rating's texts, free of any window and of the request.

/// The fields of a rating answer; missing elements are empty.
TRatingFields RatingFieldsOf(const QDomDocument &aAnswer);

/// The word for aScore: "seriös" for a first digit of 1 to 4, "neutral" for 5 to 7,
/// "unseriös" for 8 and 9; empty for an empty score and for 0. Raises TConvertError, naming
/// aSource, when the score does not start with a digit.
QString ScoreWord(const QString &aScore, const QString &aSource);

/// The score as a number: its first digit, as ScoreWord reads it; -1 for an empty score or
/// one that does not start with a digit.
int ScoreDigit(const QString &aScore);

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

/// The rating picture for aScore ("app_<score>.jpg" of the program folder's pic/, else of
/// the installed pictures) when the score names a file and that file is there; empty
/// otherwise. The score comes from outside: one that holds a path never names a file.
QString RatingPicture(const QString &aScore);

} // namespace callers
