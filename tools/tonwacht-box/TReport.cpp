/*
 * Collects named values in insertion order and writes them two ways. Each Add appends a shared
 * TMember through Append, tagged with the kind that tells which of its fields holds the value.
 * JsonObject and JsonArray recurse into nested objects and lists to give compact JSON. Flatten
 * turns the same tree into dotted name/value pairs, and Lines aligns those pairs for a terminal.
 * Copies of a report share member objects but each keeps its own list.
 */
#include "TReport.h"

#include "TPlainText.h"

namespace {

QByteArray Quote(const QString &aText)
{
    QByteArray out = "\"";
    for (const char32_t ch : aText.toUcs4()) {
        if (ch == U'"' || ch == U'\\') {
            out += '\\';
            out += char(ch);
        } else if (ch < 0x20) {
            out += "\\u" + QByteArray::number(uint(ch), 16).rightJustified(4, '0');
        } else {
            out += QString::fromUcs4(&ch, 1).toUtf8();
        }
    }
    return out + '"';
}

} // namespace

// Kind says which one field carries the value; the others keep their defaults and are ignored by
// both writers.
struct TReport::TMember
{
    enum class TKind
    {
        Text,
        Flag,
        Count,
        Object,
        List,
        Texts,
        Null
    };

    QString Name;
    TKind Kind = TKind::Text;
    QString Text;
    bool Flag = false;
    qint64 Count = 0;
    TReport Object;
    QList<TReport> List;
    QStringList Texts;
};

TReport::TReport() = default;

// Takes the kind as int because the header only declares TMember, so TKind cannot appear there.
// Names are not checked: the same name added twice appears twice in both outputs.
TReport::TMember &TReport::Append(const QString &aName, int aKind)
{
    auto member = std::make_shared<TMember>();
    member->Name = aName;
    member->Kind = TMember::TKind(aKind);
    fMembers.append(member);
    return *member;
}

TReport &TReport::Add(const QString &aName, const QString &aText)
{
    Append(aName, int(TMember::TKind::Text)).Text = aText;
    return *this;
}

TReport &TReport::Add(const QString &aName, const std::optional<QString> &aText)
{
    return aText ? Add(aName, *aText) : AddNull(aName);
}

TReport &TReport::AddNull(const QString &aName)
{
    Append(aName, int(TMember::TKind::Null));
    return *this;
}

TReport &TReport::Add(const QString &aName, bool aFlag)
{
    Append(aName, int(TMember::TKind::Flag)).Flag = aFlag;
    return *this;
}

TReport &TReport::Add(const QString &aName, int aCount)
{
    Append(aName, int(TMember::TKind::Count)).Count = aCount;
    return *this;
}

TReport &TReport::Add(const QString &aName, qint64 aCount)
{
    Append(aName, int(TMember::TKind::Count)).Count = aCount;
    return *this;
}

TReport &TReport::Add(const QString &aName, const TReport &aObject)
{
    Append(aName, int(TMember::TKind::Object)).Object = aObject;
    return *this;
}

TReport &TReport::Add(const QString &aName, const QList<TReport> &aList)
{
    Append(aName, int(TMember::TKind::List)).List = aList;
    return *this;
}

TReport &TReport::Add(const QString &aName, const QStringList &aTexts)
{
    Append(aName, int(TMember::TKind::Texts)).Texts = aTexts;
    return *this;
}

QByteArray TReport::JsonObject() const
{
    QByteArray out = "{";
    for (const auto &member : fMembers) {
        // A size above 1 means a member was already written, so a comma is needed.
        if (out.size() > 1)
            out += ',';
        out += Quote(member->Name) + ':';
        switch (member->Kind) {
        case TMember::TKind::Text:
            out += Quote(member->Text);
            break;
        case TMember::TKind::Flag:
            out += member->Flag ? "true" : "false";
            break;
        case TMember::TKind::Count:
            out += QByteArray::number(member->Count);
            break;
        case TMember::TKind::Null:
            out += "null";
            break;
        case TMember::TKind::Object:
            out += member->Object.JsonObject();
            break;
        case TMember::TKind::List:
            out += JsonArray(member->List);
            break;
        case TMember::TKind::Texts:
            out += '[';
            for (qsizetype i = 0; i < member->Texts.size(); ++i)
                out += (i > 0 ? "," : "") + Quote(member->Texts.at(i));
            out += ']';
            break;
        }
    }
    return out + '}';
}

QByteArray TReport::JsonArray(const QList<TReport> &aList)
{
    QByteArray out = "[";
    for (qsizetype i = 0; i < aList.size(); ++i)
        out += (i > 0 ? "," : "") + aList.at(i).JsonObject();
    return out + ']';
}

QByteArray TReport::Json() const
{
    return JsonObject() + '\n';
}

void TReport::Flatten(const QString &aPrefix, QList<std::pair<QString, QString>> &aLines) const
{
    for (const auto &member : fMembers) {
        const QString name = aPrefix + member->Name;
        switch (member->Kind) {
        case TMember::TKind::Text:
            // as a terminal shows it: hidden characters marked, line breaks and tabs as blanks
            aLines.append({name, platform::ControlsAsSpaces(platform::VisibleText(member->Text))});
            break;
        case TMember::TKind::Flag:
            aLines.append({name, member->Flag ? QStringLiteral("true") : QStringLiteral("false")});
            break;
        case TMember::TKind::Count:
            aLines.append({name, QString::number(member->Count)});
            break;
        case TMember::TKind::Null:
            // An en dash, so a missing value is told apart from an empty text, which shows as
            // nothing.
            aLines.append({name, QStringLiteral("–")});
            break;
        case TMember::TKind::Object:
            // An empty nested object or list adds no line at all here, while JSON still shows {}
            // or [].
            member->Object.Flatten(name + u'.', aLines);
            break;
        case TMember::TKind::List:
            for (qsizetype i = 0; i < member->List.size(); ++i)
                member->List.at(i).Flatten(name + u'[' + QString::number(i) + QStringLiteral("]."), aLines);
            break;
        case TMember::TKind::Texts:
            for (qsizetype i = 0; i < member->Texts.size(); ++i)
                aLines.append({name + u'[' + QString::number(i) + u']',
                               platform::ControlsAsSpaces(platform::VisibleText(member->Texts.at(i)))});
            break;
        }
    }
}

// width is the longest name plus one: with "Number" and "CallerName", width is 11, each "name:" is
// padded to 12 characters, and every value starts one blank after "CallerName:".
QByteArray TReport::Lines() const
{
    QList<std::pair<QString, QString>> lines;
    Flatten(QString(), lines);
    qsizetype width = 0;
    for (const auto &line : lines)
        width = qMax(width, line.first.size() + 1);
    QByteArray out;
    for (const auto &line : lines)
        out += (line.first + u':').leftJustified(width + 1).toUtf8() + line.second.toUtf8() + '\n';
    return out;
}
