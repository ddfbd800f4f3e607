// The platform's readers: the INI reader with integer conversion, and the code page.

#include <cstdlib>

#include <QFile>

#include "TCodePage.h"
#include "TError.h"
#include "TFuzzWorld.h"
#include "TIniFile.h"
#include "TIntConvert.h"

int FuzzIni(const uint8_t *aData, size_t aSize)
{
    const QByteArray bytes = FuzzBytes(aData, aSize);
    const QString path = TFuzzWorld::Instance().Folder() + QStringLiteral("fuzz.ini");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(bytes);
    file.close();

    const TIniFile settings(path);
    settings.ReadString(QStringLiteral("MAIN"), QStringLiteral("IP"), QStringLiteral("fritz.box"));
    settings.ReadString(QStringLiteral("nummnern"), QStringLiteral("0301234567"), QString());
    settings.ReadInteger(QStringLiteral("MAIN"), QStringLiteral("port"), 1012);
    settings.ReadInteger(QStringLiteral("Main"), QStringLiteral("BLEIB_ONLINE"), 0);

    int value = 0;
    qint64 wide = 0;
    platform::TryStrToInt(bytes, value);
    platform::TryStrToInt64(bytes, wide);
    try {
        platform::StrToInt(bytes);
    } catch (const TError &) {
        // no integer: raised on purpose
    }
    return 0;
}

int FuzzCodePage(const uint8_t *aData, size_t aSize)
{
    const QByteArray bytes = FuzzBytes(aData, aSize);
    // every byte survives the round trip, one byte one character
    const QString text = platform::AnsiToString(bytes);
    if (text.size() != bytes.size() || platform::StringToAnsi(text) != bytes)
        std::abort();
    // read line by line, a text never has more units than bytes, and a file that is UTF-8
    // as a whole reads as it did before
    const QString byLine = platform::DecodeUserTextByLine(bytes);
    if (byLine.size() > bytes.size())
        std::abort();
    if (platform::DetectTextEncoding(bytes) != platform::TTextEncoding::Ansi
        && byLine != platform::DecodeUserText(bytes))
        std::abort();
    // any UTF-16 text converts to one byte per unit
    const QString wide(reinterpret_cast<const QChar *>(aData), qsizetype(aSize / 2));
    if (platform::StringToAnsi(wide).size() != wide.size())
        std::abort();
    return 0;
}
