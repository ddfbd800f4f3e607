#pragma once

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include "TClient.h"
#include "TPrintTo.h"
#include "TWebSim.h"

/// Limits short enough that a test waiting for a time-out stays fast.
TClientLimits ShortLimits(int aExchangeMs = 400);

/// A test with the simulated web server running on a free loopback port.
class TWebSimTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// "http://127.0.0.1:<port>" followed by aPath.
    QString Url(const QString &aPath) const;
    /// Answers GET and POST to aPath with aResponse.
    void Answer(const QByteArray &aPath, const TWebResponse &aResponse);
    /// Answers GET and POST to aPath with exactly aBytes, then closes.
    void AnswerRaw(const QByteArray &aPath, const QByteArray &aBytes);

    TWebSim fSim;
};

// gtest prints QString and QByteArray readably

/// The bytes of a string literal, zero bytes inside included.
template <size_t N>
QByteArray Bytes(const char (&aLiteral)[N])
{
    return QByteArray(aLiteral, qsizetype(N - 1));
}
