#pragma once

#include <memory>
#include <optional>
#include <utility>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

/// What a command of tonwacht-box reports: texts, flags and counts in named members and
/// lists, kept in the order they were added. Written as one JSON object or as aligned
/// "name: value" lines for a person.
class TReport
{
public:
    /// An empty object.
    TReport();

    TReport &Add(const QString &aName, const QString &aText);
    /// A text, or null (JSON null, "–" in the lines) for a value that did not come.
    TReport &Add(const QString &aName, const std::optional<QString> &aText);
    /// A value that did not come: JSON null, "–" in the lines.
    TReport &AddNull(const QString &aName);
    TReport &Add(const QString &aName, bool aFlag);
    TReport &Add(const QString &aName, int aCount);
    TReport &Add(const QString &aName, qint64 aCount);
    TReport &Add(const QString &aName, const TReport &aObject);
    /// A member holding a list of objects.
    TReport &Add(const QString &aName, const QList<TReport> &aList);
    /// A member holding a list of texts.
    TReport &Add(const QString &aName, const QStringList &aTexts);

    /// The object as JSON on one line (UTF-8), followed by a line end.
    QByteArray Json() const;
    /// One "name: value" line per value (UTF-8), names of nested members joined by "." and
    /// list places given as "[n]", values aligned; line breaks and tabs in values become
    /// blanks, other characters that would not be seen the mark of platform::VisibleText.
    /// Json keeps the texts as they came (escaped).
    QByteArray Lines() const;

private:
    struct TMember;

    TMember &Append(const QString &aName, int aKind);
    void Flatten(const QString &aPrefix, QList<std::pair<QString, QString>> &aLines) const;
    QByteArray JsonObject() const;
    static QByteArray JsonArray(const QList<TReport> &aList);

    QList<std::shared_ptr<TMember>> fMembers;
};
