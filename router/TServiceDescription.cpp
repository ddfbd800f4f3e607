/*
 * Finds the control path of one service type in a parsed UPnP device description, keeping only the
 * path so that requests stay on the configured host.
 */
#include "TServiceDescription.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDomNodeList>

namespace router {

QString FindControlPath(const QDomDocument &aDescription, const QString &aServiceType)
{
    // Searches the whole tree in document order, nested devices included. The first matching
    // service with a usable path wins.
    const QDomNodeList services = aDescription.elementsByTagName(QStringLiteral("service"));
    for (int i = 0; i < services.size(); ++i) {
        const QDomElement service = services.at(i).toElement();
        if (service.firstChildElement(QStringLiteral("serviceType")).text().trimmed() != aServiceType)
            continue;
        QString path = service.firstChildElement(QStringLiteral("controlURL")).text().trimmed();
        // A match without a path is skipped, and later services are still tried.
        if (path.isEmpty())
            continue;
        const qsizetype scheme = path.indexOf(QLatin1String("://"));
        if (scheme >= 0) {
            // an absolute URL: the host is the one the settings name, only the path counts
            const qsizetype slash = path.indexOf(u'/', scheme + 3);
            if (slash < 0)
                continue;
            path = path.mid(slash);
        } else if (!path.startsWith(u'/')) {
            // "upnp/control" becomes "/upnp/control".
            path.prepend(u'/');
        }
        return path;
    }
    return QString();
}

} // namespace router
