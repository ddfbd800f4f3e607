#include <gtest/gtest.h>

#include "TError.h"
#include "TXmlReader.h"

TEST(ReadXml, ReadsAWellFormedDocument)
{
    const QDomDocument fromBytes = platform::ReadXml(QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE4</a>"),
                                           QStringLiteral("der Datei a.xml"));
    EXPECT_EQ(fromBytes.documentElement().text(), QStringLiteral("ä"));
    const QDomDocument fromText = platform::ReadXml(QStringLiteral("<a><b>1</b></a>"), QStringLiteral("der Datei a.xml"));
    EXPECT_EQ(fromText.documentElement().firstChildElement(QStringLiteral("b")).text(), QStringLiteral("1"));
}

TEST(ReadXml, NamesSourceLineAndColumn)
{
    for (const bool asText : {false, true}) {
        try {
            const QByteArray bytes = "<a>\r\n%1 %0</b>";
            if (asText)
                platform::ReadXml(QString::fromLatin1(bytes), QStringLiteral("der Datei %2.xml"));
            else
                platform::ReadXml(bytes, QStringLiteral("der Datei %2.xml"));
            ADD_FAILURE() << "no error";
        } catch (const TXmlError &error) {
            EXPECT_EQ(error.Message(),
                      QStringLiteral("XML-Fehler in der Datei %2.xml, Zeile 2, Spalte 9: Opening and ending tag mismatch."));
        }
    }
}
