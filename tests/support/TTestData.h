#pragma once

#include <QByteArray>
#include <QString>

/// The path of the sample file aName in the tests' data folder.
QString TestDataPath(const QString &aName);
/// The bytes of the sample file aName in the tests' data folder, exactly as stored. Raises
/// std::runtime_error naming the file when it cannot be read, so a missing sample fails
/// the test that needs it.
QByteArray TestData(const QString &aName);
