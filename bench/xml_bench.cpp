// Time to read or refuse an XML document of the worst shapes, up to the largest answer
// accepted (16 MiB): every XML document of the program is read through platform::ReadXml.
//   build/bench/xml_bench
// Goal: each shape read or refused within 0.5 s.

#include <benchmark/benchmark.h>

#include <functional>

#include <QDomDocument>

#include "TError.h"
#include "TLimits.h"
#include "TXmlReader.h"

namespace {

// The target size of every filled shape.
constexpr qsizetype kSize = platform::kMaxAnswerBytes;

// aPiece repeated until aSize bytes would be passed, between aHead and aTail
QByteArray Fill(const QByteArray &aHead, const QByteArray &aPiece, const QByteArray &aTail, qsizetype aSize = kSize)
{
    // Rounds down so the result never passes aSize. With a 3-byte head, 4-byte tail, 4-byte piece
    // and aSize 100, that is 23 pieces and 99 bytes.
    const qsizetype count = (aSize - aHead.size() - aTail.size()) / aPiece.size();
    return aHead + aPiece.repeated(count) + aTail;
}

// Distinct names from aFrom on with empty values: Attributes(0, 2) gives a0="" and a1="".
QByteArray Attributes(int aFrom, int aCount)
{
    QByteArray attributes;
    for (int i = aFrom; i < aFrom + aCount; ++i)
        attributes += " a" + QByteArray::number(i) + "=\"\"";
    return attributes;
}

QByteArray Nested(int aDepth)
{
    // Nested(2) is <a><a></a></a>.
    return QByteArray("<a>").repeated(aDepth) + QByteArray("</a>").repeated(aDepth);
}

// 100,000 items (the bound) as elements of 256 attributes each, the most one may carry
QByteArray FullElements()
{
    const QByteArray element = "<b" + Attributes(0, platform::kMaxXmlAttributes) + "/>";
    // Each element counts as itself plus its attributes, and one item is kept for the root r, so
    // the total stays within kMaxXmlItems.
    const int count = (platform::kMaxXmlItems - 1) / (platform::kMaxXmlAttributes + 1);
    return "<r>" + element.repeated(count) + "</r>";
}

QByteArray ManyDefaults()
{
    QByteArray head = "<!DOCTYPE r [<!ATTLIST b";
    QByteArray list;
    // One ATTLIST declares defaults d0, d1 and so on until the list nearly fills kSize, all of
    // them meant for the single b element.
    for (int i = 0; list.size() < kSize - 100; ++i)
        list += " d" + QByteArray::number(i) + " CDATA \"v\"";
    return head + list + ">]><r><b/></r>";
}

struct TShape
{
    const char *fName;
    std::function<QByteArray()> fMake;
};

const TShape kShapes[] = {
    {"Depth256_Read", [] { return Nested(platform::kMaxXmlDepth); }},
    {"Depth257_Refused", [] { return Nested(platform::kMaxXmlDepth + 1); }},
    {"Nested16MiB_Refused",
     [] {
         // Each level costs 7 bytes, three for <a> and four for </a>, so this depth keeps the
         // document within kSize.
         const int depth = int(kSize / 7);
         return Nested(depth);
     }},
    {"Unclosed16MiB_Refused", [] { return Fill("", "<a>", ""); }},
    {"Siblings100000_Read", [] { return "<r>" + QByteArray("<b/>").repeated(platform::kMaxXmlItems - 1) + "</r>"; }},
    {"Siblings16MiB_Refused", [] { return Fill("<r>", "<b/>", "</r>"); }},
    {"Attributes256x390_Read", [] { return FullElements(); }},
    {"AttributesOneElement16MiB_Refused", [] { return Fill("<r", " a=\"\"", "/>"); }},
    {"DeclaredDefaults16MiB_Refused", [] { return ManyDefaults(); }},
    {"Entities16MiB_Refused", [] { return Fill("<!DOCTYPE r [<!ENTITY e \"<b/><b/>\">]><r>", "&e;", "</r>"); }},
    {"Comments16MiB_Refused", [] { return Fill("<r>", "<!---->", "</r>"); }},
    {"Text16MiB_Read", [] { return Fill("<r>", "0123456789abcdef", "</r>"); }},
};

// The document is built before the loop, so only ReadXml is timed. A TXmlError counts as refused,
// and refused reflects the last iteration.
void ReadShape(benchmark::State &aState, const TShape &aShape)
{
    const QByteArray document = aShape.fMake();
    bool refused = false;
    for (auto _ : aState) {
        try {
            const QDomDocument read = platform::ReadXml(document, QStringLiteral("der Bank"));
            benchmark::DoNotOptimize(read);
            refused = false;
        } catch (const TXmlError &) {
            refused = true;
        }
    }
    aState.SetLabel(QStringLiteral("%1 bytes, %2")
                        .arg(document.size())
                        .arg(refused ? QLatin1String("refused") : QLatin1String("read"))
                        .toStdString());
    aState.SetBytesProcessed(qint64(aState.iterations()) * document.size());
}

} // namespace

int main(int argc, char **argv)
{
    // Each shape is passed to ReadShape as an extra argument and runs for at least 0.5 s.
    for (const TShape &shape : kShapes)
        benchmark::RegisterBenchmark(shape.fName, ReadShape, shape)->Unit(benchmark::kMillisecond)->MinTime(0.5);
    benchmark::Initialize(&argc, argv);
    // Unknown arguments end the run with status 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
