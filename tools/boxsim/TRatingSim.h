#pragma once

#include <QByteArray>
#include <QList>

#include "TWebSim.h"

/// What the caller-rating service knows about one number.
struct TRatingAnswer
{
    QByteArray NormalizedNumber;
    QByteArray Score;
    QByteArray Location;
    QByteArray Country;
    /// Names and company flags of the callerTypes/caller elements, in order.
    QList<std::pair<QByteArray, QByteArray>> Callers;
};

/// The caller-rating web service on a TWebSim: GET /basic/num/<number>?xml=1&... answers
/// with the XML the service gives for that number; unknown numbers get 404.
class TRatingSim
{
public:
    explicit TRatingSim(TWebSim &aServer);

    /// Answers aNumber with the XML of aAnswer.
    void SetAnswer(const QByteArray &aNumber, const TRatingAnswer &aAnswer);
    /// Answers aNumber with aResponse: an error status, bad XML, a slow or cut answer.
    void SetResponse(const QByteArray &aNumber, const TWebResponse &aResponse);
    /// The answers of the demo's callers.
    void AddDemoAnswers();

    /// The service's XML for aAnswer.
    static QByteArray Xml(const TRatingAnswer &aAnswer);
    /// The request path for aNumber (the number percent-encoded as one path piece).
    static QByteArray PathFor(const QByteArray &aNumber);

private:
    TWebSim &fServer;
};
