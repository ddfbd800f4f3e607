/*
 * Splits one call monitor line at semicolons, maps the second field to an event type and copies
 * the fields that type defines into a TCallEventData; a line too short for that yields an event
 * holding only what could be read.
 */
#include "TCallEventData.h"

#include <array>
#include <cstring>

#include "TIntConvert.h"

namespace {

constexpr int kMaxFields = 6; // fields after the sixth are never read

struct TKeyword
{
    const char *fText;
    int fType;
    int fMinFields;
};

// The least field count for each keyword, set by the highest field position its case reads.
constexpr std::array<TKeyword, 4> kKeywords {{
    {"CALL", kEventCall, 6},
    {"RING", kEventRing, 5},
    {"CONNECT", kEventConnect, 5},
    {"DISCONNECT", kEventDisconnect, 4},
}};

} // namespace

namespace callmonitor {

TCallEventData ParseCallLine(const QByteArray &aLine)
{
    const char *begin = aLine.constData();
    const char *end = begin + aLine.size();
    while (begin < end && static_cast<unsigned char>(*begin) <= 32)
        ++begin;
    while (end > begin && static_cast<unsigned char>(end[-1]) <= 32)
        --end;

    // only the count of all fields matters beyond the sixth, so later ones are counted, not kept
    std::array<QByteArray, kMaxFields> fields;
    int fieldCount = 0;
    for (const char *p = begin; p < end;) {
        const char *semicolon = static_cast<const char *>(memchr(p, ';', size_t(end - p)));
        const char *fieldEnd = semicolon ? semicolon : end;
        if (fieldCount < kMaxFields)
            fields[size_t(fieldCount)] = QByteArray(p, fieldEnd - p);
        ++fieldCount;
        // A ';' at the very end starts no empty field: "a;b;" gives two fields, while "a;;b" gives
        // three, the second one empty.
        p = semicolon ? semicolon + 1 : end;
    }

    TCallEventData event;
    if (fieldCount < 3)
        return event;
    event.DateTime = fields[0];
    int minFields = 0;
    for (const TKeyword &keyword : kKeywords) {
        if (fields[1] == keyword.fText) {
            event.EventType = keyword.fType;
            minFields = keyword.fMinFields;
            break;
        }
    }
    // Parsed before the keyword check, so even an unknown event carries its connection id, and a
    // bad id raises for any line with three fields.
    event.ConnectionID = platform::StrToInt(fields[2]);
    // With too few fields the type and id stay but no numbers are set: "d;RING;0;123" has four of
    // RING's five fields and gives a RING without numbers.
    if (event.EventType == kEventUnknown || fieldCount < minFields)
        return event;

    switch (event.EventType) {
    case kEventCall:
        event.Extension = fields[3];
        event.LocalNumber = fields[4];
        event.RemoteNumber = fields[5];
        break;
    case kEventRing:
        event.RemoteNumber = fields[3];
        event.LocalNumber = fields[4];
        break;
    case kEventConnect:
        event.Extension = fields[3];
        event.RemoteNumber = fields[4];
        break;
    case kEventDisconnect:
        event.Duration = platform::StrToInt(fields[3]);
        break;
    }
    return event;
}

} // namespace callmonitor
