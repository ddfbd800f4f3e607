/*
 * Gives each test a fresh simulated server: SetUp starts it on a system-picked port, Url points at
 * that port, and Answer routes fixed responses to a path.
 */
#include "TWebSimTest.h"

void TWebSimTest::SetUp()
{
    ASSERT_TRUE(fSim.Start(0));
}

void TWebSimTest::TearDown()
{
    fSim.Stop();
}

QString TWebSimTest::Url(const QString &aPath) const
{
    return QStringLiteral("http://127.0.0.1:") + QString::number(fSim.Port()) + aPath;
}

void TWebSimTest::Answer(const QByteArray &aPath, const TWebResponse &aResponse)
{
    // Captured by value, so the handler keeps its own copy after aResponse goes away.
    const auto handler = [aResponse](const TWebRequest &) { return aResponse; };
    fSim.Route("GET", aPath, handler);
    fSim.Route("POST", aPath, handler);
}

void TWebSimTest::AnswerRaw(const QByteArray &aPath, const QByteArray &aBytes)
{
    Answer(aPath, TWebResponse::RawBytes(aBytes));
}
