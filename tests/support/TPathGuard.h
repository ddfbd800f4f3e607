#pragma once

#include <QByteArray>
#include <QString>

/// Sets the PATH variable for the lifetime of this object and puts the earlier value back
/// when it ends, so a test's stand-in programs never outlive the test, whichever way it ends.
class TPathGuard
{
public:
    /// Sets PATH to aPath.
    explicit TPathGuard(const QByteArray &aPath);
    /// Puts the earlier PATH back.
    ~TPathGuard();
    Q_DISABLE_COPY_MOVE(TPathGuard)

    /// The current PATH with aFolder searched first.
    static QByteArray WithFolderFirst(const QString &aFolder);

private:
    QByteArray fOld;
};
