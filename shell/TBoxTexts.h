#pragma once

#include <QString>

#include "TMainView.h"

namespace shell {

/// What an open box of aKind says of the aCount messages added to it while it was open:
/// "… und 1 weiterer Fehler", "… und 12 weitere Fehler" (warnings and notes alike).
QString MoreMessagesText(TBoxKind aKind, int aCount);
/// The log line for a message that joined an open box of aKind: "Fehler: " and the text on
/// one line.
QString BoxLogLine(TBoxKind aKind, const QString &aText);

} // namespace shell
