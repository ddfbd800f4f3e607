#pragma once

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include "TPrintTo.h"
#include "TWebSim.h"

/// A test with the simulated web server running on a free loopback port.
class TWebSimTest : public ::testing::Test
{
protected:
    /// Starts the server; the test fails when it cannot listen.
    void SetUp() override;
    /// Stops the server and joins its threads.
    void TearDown() override;

    /// "http://127.0.0.1:<port>" followed by aPath.
    QString Url(const QString &aPath) const;
    /// Answers GET and POST to aPath with aResponse.
    void Answer(const QByteArray &aPath, const TWebResponse &aResponse);
    /// Answers GET and POST to aPath with exactly aBytes, then closes.
    void AnswerRaw(const QByteArray &aPath, const QByteArray &aBytes);

    TWebSim fSim;
};
