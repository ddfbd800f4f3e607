#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include "TFritzBoxRecords.h"

/// One answer of the router's query page: a JSON object whose members are the queried
/// values. An answer that is not a JSON object reads as an object without members.
class TQueryAnswer
{
public:
    /// The text that stands for a value the answer does not hold.
    static inline const QString kAbsent = QStringLiteral("er");

    /// Parses aUtf8 (the answer's body).
    explicit TQueryAnswer(const QByteArray &aUtf8);

    /// Whether the answer was a JSON object.
    bool IsObject() const { return fIsObject; }
    /// The member aKey: its text when it is a string, its JSON text otherwise, kAbsent when
    /// the answer has no such member.
    QString Value(const QString &aKey) const;
    /// The member aKey as a number list: one TNumber per object of the array, its Number,
    /// Type and Prio read like Value. Empty when the member is missing or no array.
    TNumbers Numbers(const QString &aKey) const;

private:
    QJsonObject fObject;
    bool fIsObject = false;
};

namespace router {

/// TQueryAnswer(aText as UTF-8).Value(aKey).
QString JSONValue(const QString &aText, const QString &aKey);
/// TQueryAnswer(aText as UTF-8).Numbers(aKey).
TNumbers JSONNumbers(const QString &aText, const QString &aKey);

/// Whether aText is a decimal integer greater than 0 (digits only, at most 18); sets aValue.
bool ReadPositiveCount(const QString &aText, qint64 &aValue);

} // namespace router
