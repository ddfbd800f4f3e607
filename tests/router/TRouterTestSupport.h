#pragma once

#include "TBytes.h"
#include "TClient.h"
#include "TPrintTo.h"
#include "TWebSimTest.h"

#include <memory>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "TTr64Client.h"
#include "TTr64Sim.h"
#include "TWebSim.h"

/// Limits short enough that a test waiting for a time-out stays fast.
TClientLimits ShortLimits(int aExchangeMs = 400);

/// The simulated router's TR-064 service (user admin, password geheim) over plain HTTP and a
/// client for it with its trust file in a folder of its own.
class TTr64SimTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fSoap.Start(0));
        fLimits.ConnectTimeoutMs = 2000;
        fLimits.ExchangeTimeoutMs = 5000;
        fClient = std::make_unique<TTr64Client>(QStringLiteral("127.0.0.1"), fSoap.Port(), QStringLiteral("admin"),
                                                QStringLiteral("geheim"),
                                                fTrust.filePath(QStringLiteral("tr64-trust.txt")), fLimits);
    }

    TWebSim fSoap;
    TTr64Sim fSim {fSoap, "admin", "geheim"};
    TClientLimits fLimits;
    QTemporaryDir fTrust;
    std::unique_ptr<TTr64Client> fClient;
};
