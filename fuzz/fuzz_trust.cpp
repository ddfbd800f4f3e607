// The trust file of the routers' TLS certificates: any bytes as tr64-trust.txt, read by
// TTr64Trust's lookups and by a Store that must keep every other line.

#include <cstdlib>

#include <QFile>

#include "TFuzzWorld.h"
#include "TTr64Client.h"
#include "TTr64Trust.h"

namespace {

const QString kFingerprint =
    QStringLiteral("00:11:22:33:44:55:66:77:88:99:AA:BB:CC:DD:EE:FF:00:11:22:33:44:55:66:77:88:99:AA:BB:CC:DD:EE:FF");

} // namespace

int FuzzTrustFile(const uint8_t *aData, size_t aSize)
{
    const QByteArray bytes = FuzzBytes(aData, aSize);
    const QString path = TFuzzWorld::Instance().Folder() + QStringLiteral("fuzz-trust.txt");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(bytes);
    file.close();

    const TTr64Trust trust(path);
    try {
        // hosts in every form the settings may name one
        for (const QString &host :
             {QStringLiteral("127.0.0.1"), QStringLiteral("fritz.box"), QStringLiteral("FRITZ.BOX"),
              QStringLiteral("fd00::1"), QStringLiteral("[fd00::1]"), QString()}) {
            const QStringList fingerprints = trust.Fingerprints(host);
            const QStringList entries = trust.EntriesOfHost(host);
            // every trusted certificate comes from a line of the host
            if (fingerprints.size() > entries.size())
                std::abort();
        }
    } catch (const TTr64Error &) {
        // a damaged file: reported on purpose
        return 0;
    }
    // a readable file takes a new certificate for one router and keeps the others: the
    // router then has exactly that one
    TTr64Trust(path).Store(QStringLiteral("fd00::1"), kFingerprint);
    if (TTr64Trust(path).Fingerprints(QStringLiteral("[FD00::1]")) != QStringList {kFingerprint})
        std::abort();
    return 0;
}
