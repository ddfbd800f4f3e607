#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "TTlsFront.h"
#include "TTr64Sim.h"
#include "TWebSim.h"
#include "TWebUiSim.h"

/// The certificate of the simulated router's TLS port, one for the whole test program.
inline const TSimCertificate &RouterCertificate()
{
    static const TSimCertificate certificate = TSimCertificate::Generate();
    return certificate;
}

/// The router in this process with TR-064 over TLS on its security port (the SOAP port
/// fSoap, the TLS port fTls), its default user and password, and a program folder fHome.
class TTlsRouterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fHome.isValid());
        ASSERT_TRUE(fSoap.Start(0));
        fSim.ServeAlsoOn(fTls.Inner());
        QString reason;
        ASSERT_TRUE(fTls.Start(0, RouterCertificate(), reason)) << reason.toStdString();
        fSim.SetSecurityPort(fTls.Port());
    }

    QTemporaryDir fHome;
    TWebSim fSoap;
    TTlsFront fTls;
    TTr64Sim fSim {fSoap, TWebUiSim::kDefaultUserName, TWebUiSim::kDefaultPassword.toUtf8()};
};
