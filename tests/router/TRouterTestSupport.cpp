#include "TRouterTestSupport.h"

#include <cstdlib>
#include <memory>

#include <QTemporaryDir>

namespace {

// every test process gets a temporary folder of its own, so that "temp.xml" of parallel test
// runs never meet
class TTempFolderEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        fFolder = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(fFolder->isValid());
        ::setenv("TMPDIR", QFile::encodeName(fFolder->path()).constData(), 1);
    }
    void TearDown() override { fFolder.reset(); }

private:
    std::unique_ptr<QTemporaryDir> fFolder;
};

[[maybe_unused]] ::testing::Environment *const gTempFolder =
    ::testing::AddGlobalTestEnvironment(new TTempFolderEnvironment);

} // namespace

TClientLimits ShortLimits(int aExchangeMs)
{
    TClientLimits limits;
    limits.ConnectTimeoutMs = 1000;
    limits.ExchangeTimeoutMs = aExchangeMs;
    return limits;
}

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
    return QStringLiteral("http://127.0.0.1:%1%2").arg(fSim.Port()).arg(aPath);
}

void TWebSimTest::Answer(const QByteArray &aPath, const TWebResponse &aResponse)
{
    const auto handler = [aResponse](const TWebRequest &) { return aResponse; };
    fSim.Route("GET", aPath, handler);
    fSim.Route("POST", aPath, handler);
}

void TWebSimTest::AnswerRaw(const QByteArray &aPath, const QByteArray &aBytes)
{
    Answer(aPath, TWebResponse::RawBytes(aBytes));
}

void PrintTo(const QString &aText, std::ostream *aStream)
{
    *aStream << ::testing::PrintToString(aText.toStdString());
}

void PrintTo(const QByteArray &aBytes, std::ostream *aStream)
{
    *aStream << ::testing::PrintToString(aBytes.toStdString());
}
