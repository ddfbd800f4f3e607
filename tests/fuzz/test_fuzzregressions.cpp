// Every fuzz target's entry function over the inputs that once found a fault and over its
// seed corpus: what was mended stays mended, and the seeds run clean.

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "TFuzzTargets.h"

namespace {

class FuzzInputs : public ::testing::TestWithParam<TFuzzTarget>
{};

TEST_P(FuzzInputs, RunClean)
{
    FuzzInitialize();
    int inputs = 0;
    for (const char *kind : {"regressions", "corpus"}) {
        const QDir folder(QStringLiteral(FUZZ_DIR "/") + QLatin1String(kind) + u'/' + QLatin1String(GetParam().Name));
        for (const QString &name : folder.entryList(QDir::Files, QDir::Name)) {
            QFile file(folder.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
            const QByteArray input = file.readAll();
            SCOPED_TRACE(name.toStdString());
            EXPECT_EQ(GetParam().Entry(reinterpret_cast<const uint8_t *>(input.constData()), size_t(input.size())), 0);
            ++inputs;
        }
    }
    // every target has seeds
    EXPECT_GT(inputs, 0);
}

INSTANTIATE_TEST_SUITE_P(Fuzz, FuzzInputs, ::testing::ValuesIn(FuzzTargets()),
                         [](const ::testing::TestParamInfo<TFuzzTarget> &aInfo) {
                             return std::string(aInfo.param.Name);
                         });

} // namespace
