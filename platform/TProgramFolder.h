#pragma once

#include <QString>

namespace platform {

/// The program folder, with a trailing "/": $TONWACHT_HOME when set and not empty,
/// otherwise the folder of the executable.
QString ProgramFolder();

/// ProgramFolder() followed by aName.
QString ProgramFile(const QString &aName);

} // namespace platform
