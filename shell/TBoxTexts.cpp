/*
 * Builds the German texts an open message box shows for messages added to it and logs for each of
 * them, both chosen by the box's kind.
 */
#include "TBoxTexts.h"

#include <QCoreApplication>

#include "TPlainText.h"

namespace shell {

QString MoreMessagesText(TBoxKind aKind, int aCount)
{
    // Only exactly 1 takes the singular: 1 gives "… und 1 weiterer Fehler", while 0 and 12 take
    // the plural form.
    const bool one = aCount == 1;
    QString text;
    // The switch has no default, so a kind outside the three leaves text empty and the result is
    // an empty string.
    switch (aKind) {
    case TBoxKind::Error:
        text = one ? QCoreApplication::translate("TBoxTexts", "… und %1 weiterer Fehler")
                   : QCoreApplication::translate("TBoxTexts", "… und %1 weitere Fehler");
        break;
    case TBoxKind::Warning:
        text = one ? QCoreApplication::translate("TBoxTexts", "… und %1 weitere Warnung")
                   : QCoreApplication::translate("TBoxTexts", "… und %1 weitere Warnungen");
        break;
    case TBoxKind::Information:
        text = one ? QCoreApplication::translate("TBoxTexts", "… und %1 weitere Meldung")
                   : QCoreApplication::translate("TBoxTexts", "… und %1 weitere Meldungen");
        break;
    }
    return text.arg(QString::number(aCount));
}

QString BoxLogLine(TBoxKind aKind, const QString &aText)
{
    QString lead;
    switch (aKind) {
    case TBoxKind::Error:
        lead = QCoreApplication::translate("TBoxTexts", "Fehler: %1");
        break;
    case TBoxKind::Warning:
        lead = QCoreApplication::translate("TBoxTexts", "Warnung: %1");
        break;
    case TBoxKind::Information:
        lead = QCoreApplication::translate("TBoxTexts", "Meldung: %1");
        break;
    }
    // OneLine puts a multi-line message on one line of the log.
    return lead.arg(platform::OneLine(aText));
}

} // namespace shell
