/*
 * Reads the router's JSON query answers. The constructor parses the body once and keeps the
 * object, and Value and Numbers turn members into text through JsonText. The router functions
 * build a one-off TQueryAnswer for callers that hold a QString. A missing member reads as kAbsent
 * rather than as empty text.
 */
#include "TQueryAnswer.h"

#include <cmath>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

#include "TPlainText.h"

namespace {

QString JsonText(const QJsonValue &aValue)
{
    switch (aValue.type()) {
    case QJsonValue::String:
        return aValue.toString();
    case QJsonValue::Bool:
        return aValue.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double number = aValue.toDouble();
        // integers as the router wrote them, not as "5e+06"
        if (std::floor(number) == number && std::fabs(number) < 9007199254740992.0)
            return QString::number(qint64(number));
        return QString::number(number, 'g', 17);
    }
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(aValue.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(aValue.toObject()).toJson(QJsonDocument::Compact));
    // A present null gives "null", not kAbsent, so it stays distinct from a missing member.
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Undefined:
        break;
    }
    return TQueryAnswer::kAbsent;
}

QString MemberText(const QJsonObject &aObject, const QString &aKey)
{
    const auto found = aObject.constFind(aKey);
    return found == aObject.constEnd() ? TQueryAnswer::kAbsent : JsonText(*found);
}

} // namespace

TQueryAnswer::TQueryAnswer(const QByteArray &aUtf8)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(aUtf8, &error);
    // On a parse error or a non-object, fObject stays empty, so every Value is kAbsent and every
    // Numbers list is empty.
    fIsObject = error.error == QJsonParseError::NoError && document.isObject();
    if (fIsObject)
        fObject = document.object();
}

QString TQueryAnswer::Value(const QString &aKey) const
{
    return MemberText(fObject, aKey);
}

TNumbers TQueryAnswer::Numbers(const QString &aKey) const
{
    TNumbers numbers;
    const QJsonValue list = fObject.value(aKey);
    if (!list.isArray())
        return numbers;
    for (const auto &item : list.toArray()) {
        // Non-object items are skipped, so the list can be shorter than the array.
        if (!item.isObject())
            continue;
        const QJsonObject object = item.toObject();
        numbers.append(TNumber {MemberText(object, QStringLiteral("Number")),
                                MemberText(object, QStringLiteral("Type")),
                                MemberText(object, QStringLiteral("Prio"))});
    }
    return numbers;
}

namespace router {

QString JSONValue(const QString &aText, const QString &aKey)
{
    return TQueryAnswer(aText.toUtf8()).Value(aKey);
}

TNumbers JSONNumbers(const QString &aText, const QString &aKey)
{
    return TQueryAnswer(aText.toUtf8()).Numbers(aKey);
}

bool ReadPositiveCount(const QString &aText, qint64 &aValue)
{
    // Up to 18 digits always fit in qint64. An empty text is refused either way, since it reads as
    // 0 if IsAllDigits lets it pass.
    if (aText.size() > 18 || !platform::IsAllDigits(aText))
        return false;
    aValue = aText.toLongLong();
    return aValue > 0;
}

} // namespace router
