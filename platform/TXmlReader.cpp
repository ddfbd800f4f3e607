#include "TXmlReader.h"

#include "TError.h"

namespace {

template <typename TInput>
QDomDocument Read(const TInput &aInput, const QString &aSource)
{
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    if (!document.setContent(aInput, false, &message, &line, &column))
        throw TXmlError(platform::XmlErrorText(aSource, line, column, message));
    return document;
}

} // namespace

namespace platform {

QDomDocument ReadXml(const QByteArray &aBytes, const QString &aSource)
{
    return Read(aBytes, aSource);
}

QDomDocument ReadXml(const QString &aText, const QString &aSource)
{
    return Read(aText, aSource);
}

} // namespace platform
