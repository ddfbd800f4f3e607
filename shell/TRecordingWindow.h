#pragma once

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

protected:
    void WriteLine(const QString &aLine) override { fLines.append(aLine); }

private:
    QStringList fLines;
};
