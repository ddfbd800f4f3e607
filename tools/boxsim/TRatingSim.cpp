/*
 * Serves canned answers of a caller-rating web service through a TWebSim, giving each number its
 * own GET route whose handler returns a fixed response. SetAnswer builds that response as escaped
 * XML from a TRatingAnswer, and SetResponse lets any other response, such as an error status, take
 * its place.
 */
#include "TRatingSim.h"

#include <QUrl>

namespace {

QByteArray Escaped(const QByteArray &aText)
{
    QByteArray text = aText;
    // The ampersand is replaced first, so the entities that the later replacements insert are not
    // escaped a second time.
    text.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;");
    return text;
}

QByteArray Element(const char *aName, const QByteArray &aText, const char *aIndent = "  ")
{
    return QByteArray(aIndent) + '<' + aName + '>' + Escaped(aText) + "</" + aName + ">\n";
}

} // namespace

TRatingSim::TRatingSim(TWebSim &aServer)
    : fServer(aServer)
{
}

QByteArray TRatingSim::PathFor(const QByteArray &aNumber)
{
    // Percent-encoding keeps the number a single path segment, e.g. "+49 30" becomes "%2B49%2030";
    // an empty number gives the bare prefix.
    return "/basic/num/" + QUrl::toPercentEncoding(QString::fromLatin1(aNumber));
}

QByteArray TRatingSim::Xml(const TRatingAnswer &aAnswer)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tellows>\n";
    xml += Element("normalizedNumber", aAnswer.NormalizedNumber);
    xml += Element("score", aAnswer.Score);
    xml += Element("searches", "17");
    xml += Element("location", aAnswer.Location);
    xml += Element("country", aAnswer.Country);
    xml += "  <callerTypes>\n";
    for (const auto &[name, company] : aAnswer.Callers)
        xml += "    <caller>\n" + Element("name", name, "      ") + Element("isCompany", company, "      ")
            + "    </caller>\n";
    xml += "  </callerTypes>\n</tellows>\n";
    return xml;
}

void TRatingSim::SetAnswer(const QByteArray &aNumber, const TRatingAnswer &aAnswer)
{
    SetResponse(aNumber, TWebResponse::Text(Xml(aAnswer), "text/xml; charset=utf-8"));
}

void TRatingSim::SetResponse(const QByteArray &aNumber, const TWebResponse &aResponse)
{
    // The response is captured by value, so every request to this path gets the same stored
    // answer.
    fServer.Route("GET", PathFor(aNumber), [aResponse](const TWebRequest &) { return aResponse; });
}

void TRatingSim::AddDemoAnswers()
{
    SetAnswer("0301234567", {"+49 30 1234567", "2", "Berlin", "Deutschland", {{"Privat", "0"}}});
    SetAnswer("0891234567", {"+49 89 1234567", "5", "München", "Deutschland", {{"Praxis", "1"}}});
    SetAnswer("01701234567", {"+49 170 1234567", "9", "", "Deutschland", {{"Gewinnspiel", "1"}, {"Umfrage", "1"}}});
    SetAnswer("09001234567", {"+49 900 1234567", "9", "", "Deutschland", {{"Kostenfalle", "1"}, {"Gewinnspiel", "1"}}});
    SetAnswer("", {"", "0", "", "", {}});
}
