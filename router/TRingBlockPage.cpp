/*
 * Reads and writes the router's ring block page. ReadRingBlockPage cuts each input tag out of a
 * lower-cased copy of the page and lets ReadTag fill one TNightServiceExtension. RingBlockForm
 * checks the four clock fields through IsClockField before it builds the form body.
 */
#include "TRingBlockPage.h"

#include <QCoreApplication>

#include "TCodePage.h"
#include "TPlainText.h"
#include "TRangeError.h"

namespace {

// the text after the tag's first "value", between the quotes that follow it
QString TagValue(const QString &aTag)
{
    // ReadTag calls this only for tags holding "value", so indexOf never gives -1 here; with no
    // quotes after it, the rest of the tag is taken.
    QString value = aTag.mid(aTag.indexOf(QLatin1String("value")) + 5);
    const qsizetype open = value.indexOf(u'"');
    if (open >= 0)
        value.remove(0, open + 1);
    const qsizetype close = value.indexOf(u'"');
    if (close >= 0)
        value.truncate(close);
    return platform::AnsiToString(platform::StringToAnsi(platform::TrimBlanks(value)));
}

void ReadTag(const QString &aTag, TNightServiceExtension &aResult)
{
    // This runs before the text check, so a checkbox without a value still sets Active; "checked"
    // anywhere in the tag counts.
    if (aTag.contains(QLatin1String("checkbox")) && aTag.contains(QLatin1String("\"uiactive\"")))
        aResult.Active = aTag.contains(QLatin1String("checked"));
    if (!aTag.contains(QLatin1String("text")) || !aTag.contains(QLatin1String("value")))
        return;
    const QString value = TagValue(aTag);
    // Not else-if: a tag that names several fields sets each of them.
    if (aTag.contains(QLatin1String("uistarthour")))
        aResult.StartHour = value;
    if (aTag.contains(QLatin1String("uistartminute")))
        aResult.StartMinute = value;
    if (aTag.contains(QLatin1String("uiendhour")))
        aResult.EndHour = value;
    if (aTag.contains(QLatin1String("uiendminute")))
        aResult.EndMinute = value;
}

void CheckField(const char *aName, const QString &aText, int aMax)
{
    if (!router::IsClockField(aText, aMax))
        //: %1 is the field's name (StartHour, EndMinute, …), %3 what was given
        throw TRangeError(QCoreApplication::translate("TRingBlockPage",
                                                      "Sperrzeit: %1 muss eine Zahl von 0 bis %2 sein, "
                                                      "nicht \"%3\"")
                              .arg(QLatin1String(aName), QString::number(aMax), aText));
}

} // namespace

namespace router {

TNightServiceExtension ReadRingBlockPage(const QString &aPage)
{
    TNightServiceExtension result;
    // Lower-casing makes every tag and attribute match regardless of case; the digits read are
    // unchanged by it.
    const QString page = aPage.toLower();
    const QLatin1String start("<input type");
    qsizetype at = page.indexOf(start);
    while (at >= 0) {
        const qsizetype end = page.indexOf(u'>', at);
        if (end < 0)
            break;
        // The tag runs from "<input type" to its first ">", and scanning resumes after that ">".
        ReadTag(page.mid(at, end - at + 1), result);
        at = page.indexOf(start, end + 1);
    }
    return result;
}

bool IsClockField(const QString &aText, int aMax)
{
    // With aMax 23, "7" and "07" pass, while "24" and "007" fail.
    return aText.size() <= 2 && platform::IsAllDigits(aText) && aText.toInt() <= aMax;
}

QString RingBlockForm(const TNightServiceExtension &aValue)
{
    // An inactive block sends only "apply=", without checking the times.
    if (!aValue.Active)
        return QStringLiteral("apply=");
    CheckField("StartHour", aValue.StartHour, 23);
    CheckField("StartMinute", aValue.StartMinute, 59);
    CheckField("EndHour", aValue.EndHour, 23);
    CheckField("EndMinute", aValue.EndMinute, 59);
    // After the checks each value is at most two digits, so all four go into the body without
    // encoding.
    return QStringLiteral("active=on&start_hour=") + aValue.StartHour + QStringLiteral("&start_minute=")
        + aValue.StartMinute + QStringLiteral("&end_hour=") + aValue.EndHour + QStringLiteral("&end_minute=")
        + aValue.EndMinute + QStringLiteral("&apply=");
}

} // namespace router
