/*
 * Tests platform::ReadXml, which takes bytes or text, and the streaming TXmlReader. Each must read
 * well-formed documents and refuse others with a TXmlError that names the source, line and column.
 * The bound rows build documents sized just at and just past each limit. Each row then runs as
 * bytes, as text and streamed, so all three ways keep the same limits: depth 256, 100,000 items,
 * 256 attributes on one element and 256 declaration entries. The last tests check the streaming
 * reader's own item bound and that the text it reads matches what the document object gives.
 */
#include <gtest/gtest.h>

#include "TError.h"
#include "TXmlReader.h"

TEST(ReadXml, ReadsAWellFormedDocument)
{
    // The bytes carry an ISO-8859-1 declaration and the single byte 0xE4. Reading that byte back
    // as ä shows the byte overload follows the declared encoding.
    const QDomDocument fromBytes = platform::ReadXml(
        QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE4</a>"), QStringLiteral("der Datei a.xml"));
    EXPECT_EQ(fromBytes.documentElement().text(), QStringLiteral("ä"));
    // The QString overload takes text that is already decoded, so it needs no declaration.
    const QDomDocument fromText =
        platform::ReadXml(QStringLiteral("<a><b>1</b></a>"), QStringLiteral("der Datei a.xml"));
    EXPECT_EQ(fromText.documentElement().firstChildElement(QStringLiteral("b")).text(), QStringLiteral("1"));
}

TEST(ReadXml, NamesSourceLineAndColumn)
{
    // Both overloads read the same broken document, and their messages must match word for word.
    for (const bool asText : {false, true}) {
        try {
            const QByteArray bytes = "<a>\r\n%1 %0</b>";
            if (asText)
                platform::ReadXml(QString::fromLatin1(bytes), QStringLiteral("der Datei %2.xml"));
            else
                platform::ReadXml(bytes, QStringLiteral("der Datei %2.xml"));
            // This is reached only if ReadXml returned normally.
            ADD_FAILURE() << "no error";
        } catch (const TXmlError &error) {
            EXPECT_EQ(
                error.Message(),
                QStringLiteral("XML-Fehler in der Datei %2.xml, Zeile 2, Spalte 9: Opening and ending tag mismatch."));
        }
    }
}

// ---- bounds ---------------------------------------------------------------------------------

namespace {

QByteArray Repeat(const QByteArray &aPiece, int aCount)
{
    return aPiece.repeated(aCount);
}

// The document holds aDepth opening tags followed by as many closing ones, so the deepest element
// sits at level aDepth. Nested(256) is the deepest document that is read.
QByteArray Nested(int aDepth)
{
    return Repeat("<a>", aDepth) + Repeat("</a>", aDepth);
}

// the document element with aCount empty children
QByteArray Siblings(int aCount, const QByteArray &aRootAttributes = QByteArray())
{
    // aRootAttributes is pasted right after the name, so it must begin with a blank. The document
    // holds aCount + 1 elements, so Siblings(99999) reaches exactly 100,000 items.
    return "<r" + aRootAttributes + ">" + Repeat("<b/>", aCount) + "</r>";
}

QByteArray Attributes(int aCount)
{
    QByteArray attributes;
    // The names a0, a1 and so on are all distinct, so no duplicate-attribute error can stand in
    // for the bound under test.
    for (int i = 0; i < aCount; ++i)
        attributes += " a" + QByteArray::number(i) + "=\"" + QByteArray::number(i) + "\"";
    return attributes;
}

// a document type declaration that gives every element b aCount attributes
QByteArray DeclaredDefaults(int aCount)
{
    QByteArray list;
    // Each entry declares a CDATA attribute of b with a default. Every b element then carries all
    // aCount of them, which counts them as declaration entries and also as items.
    for (int i = 0; i < aCount; ++i)
        list += " d" + QByteArray::number(i) + " CDATA \"v\"";
    return "<!DOCTYPE r [<!ATTLIST b" + list + ">]>";
}

// These texts are only the end of a message. The bound rows compare the end alone, so the line and
// column in front may be anything.
const QString kDepth = QStringLiteral("Das Dokument ist tiefer als 256 Ebenen verschachtelt.");
const QString kItems = QStringLiteral("Das Dokument hält mehr als 100.000 Elemente und Attribute.");
const QString kAttributes = QStringLiteral("Ein Element trägt mehr als 256 Attribute.");
const QString kDtd = QStringLiteral("Die Dokumenttypdeklaration hält mehr als 256 Einträge.");

} // namespace

struct TBoundCase
{
    const char *fName;
    QByteArray fDocument;
    QString fRefusal; ///< the end of the error message; empty: the document is read
};

class ReadXmlBounds : public testing::TestWithParam<TBoundCase>
{};

namespace {

// the whole document through the streaming reader, with ReadXml's bound of elements
void Stream(const QByteArray &aBytes, const QString &aSource)
{
    TXmlReader reader(aBytes, aSource);
    reader.ReadRoot();
    reader.ReadToEnd();
}

} // namespace

TEST_P(ReadXmlBounds, ReadsOrRefusesWithTheUsualError)
{
    const TBoundCase &row = GetParam();
    // SCOPED_TRACE adds the way to every failure message, so a failure shows which of the three
    // ways broke.
    for (const char *way : {"as bytes", "as text", "streamed"}) {
        SCOPED_TRACE(way);
        const QString source = QStringLiteral("der Datei t.xml");
        try {
            if (qstrcmp(way, "streamed") == 0) {
                Stream(row.fDocument, source);
            } else {
                // Every row's document is ASCII, so decoding it with fromUtf8 gives the text
                // overload the same characters the byte overload sees.
                const QDomDocument document = qstrcmp(way, "as text") == 0
                    ? platform::ReadXml(QString::fromUtf8(row.fDocument), source)
                    : platform::ReadXml(row.fDocument, source);
                EXPECT_FALSE(document.documentElement().isNull());
            }
            // This is reached only after a successful read, so a row that expects a refusal fails
            // here.
            EXPECT_TRUE(row.fRefusal.isEmpty()) << "read";
        } catch (const TXmlError &error) {
            // Every refusal, whether of form or of a bound, must carry the usual prefix with the
            // source and a line number.
            EXPECT_TRUE(error.Message().startsWith(QStringLiteral("XML-Fehler in der Datei t.xml, Zeile ")))
                << error.Message().toStdString();
            if (row.fRefusal.isEmpty())
                ADD_FAILURE() << error.Message().toStdString();
            else
                EXPECT_TRUE(error.Message().endsWith(row.fRefusal)) << error.Message().toStdString();
        }
    }
}

// Worked counts. Siblings(99998, " x=\"1\"") has 99,999 elements and one attribute, 100,000 items,
// and is read; a second attribute makes 100,001. DeclaredDefaults(10) with Siblings(9091) gives
// 9,092 elements plus 90,910 defaults, 100,002 items. Fifty thousand &e; expand to 100,000 b plus
// r, 100,001. Ten unclosed tags end as a form error, but 257 or more hit the depth bound first.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ReadXmlBounds,
    testing::Values(TBoundCase {"Depth256", Nested(256), QString()}, TBoundCase {"Depth257", Nested(257), kDepth},
                    TBoundCase {"Unclosed257", Repeat("<a>", 257), kDepth},
                    TBoundCase {"Unclosed200000", Repeat("<a>", 200000), kDepth},
                    TBoundCase {"UnclosedWithinTheDepthIsAnErrorOfForm", Repeat("<a>", 10),
                                QStringLiteral("Premature end of document.")},
                    TBoundCase {"Items100000", Siblings(99999), QString()},
                    TBoundCase {"Items100001", Siblings(100000), kItems},
                    TBoundCase {"AttributesCountedAsItems", Siblings(99998, " x=\"1\""), QString()},
                    TBoundCase {"OneAttributeTooMany", Siblings(99998, " x=\"1\" y=\"2\""), kItems},
                    TBoundCase {"CommentsCounted", "<r>" + Repeat("<!---->", 100000) + "</r>", kItems},
                    TBoundCase {"CdataSectionsCounted", "<r>" + Repeat("<![CDATA[x]]>", 100000) + "</r>", kItems},
                    TBoundCase {"Attributes256OnOneElement", "<r" + Attributes(256) + "/>", QString()},
                    TBoundCase {"Attributes257OnOneElement", "<r" + Attributes(257) + "/>", kAttributes},
                    TBoundCase {"QuotedEqualsSignsAreNoAttributes",
                                "<r a=\"" + Repeat("=", 1000) + "\" b='" + Repeat("=>", 1000) + "'/>", QString()},
                    TBoundCase {"MarkupInCommentsAndCdataIsNoAttribute",
                                "<r><!--<a" + Attributes(300) + ">--><![CDATA[<a" + Attributes(300) + ">]]><?p <a"
                                    + Attributes(300) + "?></r>",
                                QString()},
                    TBoundCase {"DeclaredDefaults256", DeclaredDefaults(256) + "<r><b/></r>", QString()},
                    TBoundCase {"DeclaredDefaults257", DeclaredDefaults(257) + "<r><b/></r>", kDtd},
                    TBoundCase {"DeclaredDefaultsCounted", DeclaredDefaults(10) + Siblings(9091), kItems},
                    TBoundCase {"XmlDeclarationIsNoItem", "<?xml version=\"1.0\"?>" + Siblings(99999), QString()},
                    TBoundCase {"ProcessingInstructionsCounted",
                                "<?xml version=\"1.0\"?><r>" + Repeat("<?p x?>", 100000) + "</r>", kItems},
                    TBoundCase {"UndeclaredEntityIsAnErrorOfForm", "<r>&e;</r>",
                                QStringLiteral("Entity 'e' not declared.")},
                    TBoundCase {"EntitiesCountedAsExpanded",
                                "<!DOCTYPE r [<!ENTITY e \"<b/><b/>\">]><r>" + Repeat("&e;", 50000) + "</r>", kItems}),
    [](const testing::TestParamInfo<TBoundCase> &aInfo) { return std::string(aInfo.param.fName); });

TEST(ReadXmlBounds, NamesWhereTheBoundWasPassed)
{
    try {
        platform::ReadXml(QByteArray("<r>\n") + Nested(300), QStringLiteral("der Antwort von h:80/x.xml"));
        ADD_FAILURE() << "no error";
    } catch (const TXmlError &error) {
        EXPECT_EQ(error.Message(),
                  QStringLiteral("XML-Fehler in der Antwort von h:80/x.xml, Zeile 2, Spalte 768: ") + kDepth);
    }
    try {
        // This case pins only the line; the column is left open.
        platform::ReadXml(QByteArray("<r>\n  <b") + Attributes(300) + "/></r>", QStringLiteral("der Datei t.xml"));
        ADD_FAILURE() << "no error";
    } catch (const TXmlError &error) {
        EXPECT_TRUE(error.Message().startsWith(QStringLiteral("XML-Fehler in der Datei t.xml, Zeile 2, Spalte ")))
            << error.Message().toStdString();
        EXPECT_TRUE(error.Message().endsWith(kAttributes));
    }
}

TEST(ReadXmlBounds, Utf16DocumentsAreBoundedToo)
{
    const QString text = QStringLiteral("<r") + QString::fromLatin1(Attributes(300)) + QStringLiteral("/>");
    QByteArray bytes("\xFF\xFE");
    // The buffer starts with the FF FE byte order mark and holds two bytes per UTF-16 code unit.
    // The attribute bound must hold once the document is decoded from UTF-16 too.
    bytes += QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    EXPECT_THROW(platform::ReadXml(bytes, QStringLiteral("der Datei t.xml")), TXmlError);
}

// ---- the streaming reader -------------------------------------------------------------------

TEST(XmlStreamReader, RefusesPastItsOwnBoundInBothPasses)
{
    // The third constructor argument in the loop sets the reader's bound to 5, and the message
    // quotes that number. Siblings(5) has six elements. The entity document has r plus six b,
    // seven items.
    const QString items = QStringLiteral("Das Dokument hält mehr als 5 Elemente und Attribute.");
    // without a declaration the first pass counts; with one, the entities are counted as read
    for (const QByteArray &document :
         {Siblings(5), QByteArray("<!DOCTYPE r [<!ENTITY e \"<b/><b/>\">]><r>&e;&e;&e;</r>")}) {
        try {
            TXmlReader reader(document, QStringLiteral("der Datei t.xml"), 5);
            reader.ReadRoot();
            reader.ReadToEnd();
            ADD_FAILURE() << "read: " << document.toStdString();
        } catch (const TXmlError &error) {
            EXPECT_TRUE(error.Message().endsWith(items)) << error.Message().toStdString();
        }
    }
    // Siblings(4) is the root plus four children, five items. That is exactly at the bound, so it
    // reads.
    EXPECT_NO_THROW(Stream(Siblings(4), QStringLiteral("der Datei t.xml")));
}

TEST(XmlStreamReader, ReadsTheTextsTheDocumentObjectGives)
{
    // nested elements, CDATA, entities, blanks alone between elements, comments and
    // processing instructions inside
    const QByteArray document =
        "<!DOCTYPE r [<!ENTITY e \"Süß\">]>"
        "<r a=\"1\"><x> A <y>B</y>\n <z/> <![CDATA[ <C> ]]>&amp;&e;<!-- D --><?p E?></x><w/></r>";
    // The document object is the reference: the streaming reader's ReadText of x must equal the
    // text the document object gives for x.
    const QDomDocument expected = platform::ReadXml(document, QStringLiteral("der Datei t.xml"));
    TXmlReader reader(document, QStringLiteral("der Datei t.xml"));
    reader.ReadRoot();
    EXPECT_EQ(reader.Name(), QStringLiteral("r"));
    EXPECT_EQ(reader.Attribute(QLatin1StringView("a")), QStringLiteral("1"));
    // A missing attribute reads as empty, not as an error.
    EXPECT_TRUE(reader.Attribute(QLatin1StringView("b")).isEmpty());
    ASSERT_TRUE(reader.ReadChild());
    EXPECT_EQ(reader.ReadText(), expected.documentElement().firstChildElement(QStringLiteral("x")).text());
    ASSERT_TRUE(reader.ReadChild());
    EXPECT_EQ(reader.Name(), QStringLiteral("w"));
    // Skip passes over w, so the next ReadChild finds no further child of r and returns false.
    reader.Skip();
    EXPECT_FALSE(reader.ReadChild());
    // ReadToEnd finishes the document, so anything wrong after the last child would still throw.
    reader.ReadToEnd();
}
