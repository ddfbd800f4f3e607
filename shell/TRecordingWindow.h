#pragma once

#include <optional>

#include <QStringList>

#include "TJsonWindow.h"

/// A window for tests: keeps every operation as its JSON line.
class TRecordingWindow : public TJsonWindow
{
public:
    /// Every operation so far, in order.
    const QStringList &Lines() const { return fLines; }
    /// Forgets the operations so far.
    void Clear() { fLines.clear(); }
    /// What a password question is answered with from now on; none: cancelled.
    void SetPasswordAnswer(const std::optional<QString> &aAnswer) { fPasswordAnswer = aAnswer; }

protected:
    void WriteLine(const QString &aLine) override { fLines.append(aLine); }
    std::optional<QString> PasswordAnswer() override { return fPasswordAnswer; }

private:
    QStringList fLines;
    std::optional<QString> fPasswordAnswer;
};
