#include "TBoxTexts.h"

#include "TPlainText.h"

namespace shell {

QString MoreMessagesText(TBoxKind aKind, int aCount)
{
    const bool one = aCount == 1;
    QString what;
    switch (aKind) {
    case TBoxKind::Error:
        what = one ? QStringLiteral("weiterer Fehler") : QStringLiteral("weitere Fehler");
        break;
    case TBoxKind::Warning:
        what = one ? QStringLiteral("weitere Warnung") : QStringLiteral("weitere Warnungen");
        break;
    case TBoxKind::Information:
        what = one ? QStringLiteral("weitere Meldung") : QStringLiteral("weitere Meldungen");
        break;
    }
    return QStringLiteral("… und ") + QString::number(aCount) + u' ' + what;
}

QString BoxLogLine(TBoxKind aKind, const QString &aText)
{
    QString lead;
    switch (aKind) {
    case TBoxKind::Error:
        lead = QStringLiteral("Fehler: ");
        break;
    case TBoxKind::Warning:
        lead = QStringLiteral("Warnung: ");
        break;
    case TBoxKind::Information:
        lead = QStringLiteral("Meldung: ");
        break;
    }
    return lead + platform::OneLine(aText);
}

} // namespace shell
