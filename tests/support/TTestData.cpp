/*
 * Builds sample paths from the data folder fixed at build time and reads the files whole, throwing
 * instead of returning empty bytes.
 */
#include "TTestData.h"

#include <stdexcept>

#include <QFile>

QString TestDataPath(const QString &aName)
{
    return QStringLiteral(TONWACHT_TEST_DATA "/") + aName;
}

QByteArray TestData(const QString &aName)
{
    QFile file(TestDataPath(aName));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("test data not readable: " + file.fileName().toStdString());
    return file.readAll();
}
