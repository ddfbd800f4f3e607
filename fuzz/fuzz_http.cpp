// HTTP answers: the framing and chunked decoding fed in pieces as a peer sends them, and
// the whole request answer path over a loopback connection.

#include <cstdlib>

#include <QDomDocument>

#include "TAnswerFraming.h"
#include "TChunkedDecoder.h"
#include "TError.h"
#include "TFuzzWorld.h"
#include "THTTPRequest.h"

int FuzzFraming(const uint8_t *aData, size_t aSize)
{
    if (aSize < 1)
        return 0;
    // the first byte chooses the size of the pieces the answer arrives in
    const qsizetype piece = 1 + qsizetype(aData[0]) * 7;
    const QByteArray answer = FuzzBytes(aData + 1, aSize - 1);

    TAnswerFraming framing;
    QByteArray received;
    for (qsizetype at = 0; at < answer.size(); at += piece) {
        received.append(answer.constData() + at, qMin(piece, answer.size() - at));
        if (framing.Feed(received)) {
            if (framing.AnswerLength() > received.size())
                std::abort();
            break;
        }
    }

    // decoding in pieces gives what decoding at once gives
    TChunkedDecoder decoder;
    for (qsizetype at = 0; at < answer.size(); at += piece) {
        const qsizetype size = qMin(piece, answer.size() - at);
        if (decoder.Feed(answer.constData() + at, size) < size || decoder.Done() || decoder.Failed())
            break;
    }
    if (decoder.Data() != router::DecodeChunked(answer))
        std::abort();
    return 0;
}

int FuzzHttpAnswer(const uint8_t *aData, size_t aSize)
{
    TFuzzWorld &world = TFuzzWorld::Instance();
    world.ServeRaw("/igddesc.xml", FuzzBytes(aData, aSize));
    THTTPRequest request;
    TClientLimits limits;
    limits.ConnectTimeoutMs = 1000;
    limits.ExchangeTimeoutMs = 2000;
    request.SetLimits(limits);
    request.SetAccept(QStringLiteral("text/xml"));
    request.SetURL(world.BaseUrl() + QStringLiteral("/igddesc.xml"));
    request.Execute();
    request.Text();
    request.Stream();
    request.ReceiveText();
    request.Filename();
    request.ReadString(QStringLiteral("NewUptime"));
    try {
        request.XMLDoc();
    } catch (const TError &) {
        // not well-formed: raised on purpose
    }
    return 0;
}
