#pragma once

#include <QString>

class QDomDocument;

namespace router {

/// The control path that the UPnP device description aDescription gives for aServiceType,
/// reduced to a path beginning with "/" (an absolute URL keeps only its path); empty when
/// the service is not listed or has no control path.
QString FindControlPath(const QDomDocument &aDescription, const QString &aServiceType);

} // namespace router
