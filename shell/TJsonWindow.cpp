/*
 * Plays the main window as a stream of JSON lines: each operation on a control, the tray, the
 * window or a dialog becomes one object with an "op" field passed to WriteLine. Only the label
 * texts and the tray flag are kept, so that LabelText can answer. Dialogs answer at once through
 * PasswordAnswer, TrustAnswer and ConfirmAnswer, which here give no password and no. The settings
 * dialog reports that nothing was saved.
 */
#include "TJsonWindow.h"

#include <QImage>

#include "TCallListTexts.h"
#include "TPlainText.h"
#include "TWindowLayout.h"

namespace {

// Error and any value outside the listed ones both read as "error".
QString BoxKindName(TBoxKind aKind)
{
    switch (aKind) {
    case TBoxKind::Information:
        return QStringLiteral("information");
    case TBoxKind::Warning:
        return QStringLiteral("warning");
    case TBoxKind::Error:
        break;
    }
    return QStringLiteral("error");
}

QString Bool(bool aValue)
{
    return aValue ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

// Every line is filled in one step (one multi-argument arg): the quoted texts come from
// outside and may hold "%1" or "%0", which a further arg would take for its own place.
// The texts a person reads are written as the Qt window shows them (Shown): characters
// that would not be seen are marked.

namespace {

QString Shown(const QString &aText)
{
    return TJsonWindow::Quote(platform::VisibleText(aText));
}

} // namespace

// Starts from the design texts of the labels, so LabelText answers even for a label that was never
// set.
TJsonWindow::TJsonWindow()
{
    for (const TControlText &label : shell::DesignLabelTexts())
        fLabels.insert(label.fName, label.fText);
}

QString TJsonWindow::Quote(const QString &aText)
{
    QString result;
    result.reserve(aText.size() + 2);
    result += u'"';
    for (const QChar ch : aText) {
        switch (ch.unicode()) {
        case u'"':
            result += QStringLiteral("\\\"");
            break;
        case u'\\':
            result += QStringLiteral("\\\\");
            break;
        case u'\r':
            result += QStringLiteral("\\r");
            break;
        case u'\n':
            result += QStringLiteral("\\n");
            break;
        case u'\t':
            result += QStringLiteral("\\t");
            break;
        default:
            if (ch.unicode() < 0x20 || ch.unicode() == 0x2028 || ch.unicode() == 0x2029)
                result += QStringLiteral("\\u%1").arg(ch.unicode(), 4, 16, QChar(u'0'));
            else
                result += ch;
        }
    }
    result += u'"';
    return result;
}

void TJsonWindow::SetLabelText(const QString &aName, const QString &aText)
{
    shell::RequireWindowControl(aName, TControlKind::Label);
    // The visible form is stored, so LabelText returns what was written rather than aText.
    const QString shown = platform::VisibleText(aText);
    fLabels.insert(aName, shown);
    WriteLine(QStringLiteral("{\"op\":\"label\",\"name\":%1,\"text\":%2}").arg(Quote(aName), Quote(shown)));
}

QString TJsonWindow::LabelText(const QString &aName) const
{
    shell::RequireWindowControl(aName, TControlKind::Label);
    // A label neither designed nor set reads as an empty string.
    return fLabels.value(aName);
}

void TJsonWindow::AppendMemo(const QString &aName, const QString &aText)
{
    shell::RequireWindowControl(aName, TControlKind::Memo);
    // The memo name is quoted as is, while the text goes out in its shown form.
    WriteLine(QStringLiteral("{\"op\":\"append\",\"name\":%1,\"text\":%2}").arg(Quote(aName), Shown(aText)));
}

void TJsonWindow::ClearMemo(const QString &aName)
{
    shell::RequireWindowControl(aName, TControlKind::Memo);
    WriteLine(QStringLiteral("{\"op\":\"clear\",\"name\":%1}").arg(Quote(aName)));
}

void TJsonWindow::ShowPicture(const QString &aName, const QString &aFile, const QImage &aImage)
{
    shell::RequireWindowControl(aName, TControlKind::Picture);
    // Only the file and the picture's size go out, not its pixels.
    WriteLine(QStringLiteral("{\"op\":\"picture\",\"name\":%1,\"file\":%2,\"width\":%3,\"height\":%4}")
                  .arg(Quote(aName), Quote(aFile), QString::number(aImage.width()), QString::number(aImage.height())));
}

void TJsonWindow::ShowBalloon(const QString &aTitle, const QString &aText, int aSeconds,
                              const QList<TBalloonAction> &aActions)
{
    // The icon is always "info". The actions themselves are not written but go to OfferActions,
    // which does nothing here.
    WriteLine(QStringLiteral("{\"op\":\"balloon\",\"title\":%1,\"text\":%2,\"icon\":\"info\",\"seconds\":%3}")
                  .arg(Shown(aTitle), Shown(aText), QString::number(aSeconds)));
    if (!aActions.isEmpty())
        OfferActions(aTitle, aActions);
}

void TJsonWindow::OfferActions(const QString &, const QList<TBalloonAction> &)
{
}

void TJsonWindow::ShowBox(TBoxKind aKind, const QString &aCaption, const QString &aText)
{
    WriteLine(QStringLiteral("{\"op\":\"box\",\"kind\":\"%1\",\"caption\":%2,\"text\":%3}")
                  .arg(BoxKindName(aKind), Shown(aCaption), Shown(aText)));
}

// The same line as ShowBox, with the top-left corner added as x and y.
void TJsonWindow::ShowBoxAt(TBoxKind aKind, const QString &aCaption, const QString &aText, QPoint aTopLeft)
{
    WriteLine(QStringLiteral("{\"op\":\"box\",\"kind\":\"%1\",\"caption\":%2,\"text\":%3,\"x\":%4,\"y\":%5}")
                  .arg(BoxKindName(aKind), Shown(aCaption), Shown(aText), QString::number(aTopLeft.x()),
                       QString::number(aTopLeft.y())));
}

void TJsonWindow::ShowAbout(const QString &aCaption, const QString &aText)
{
    // The about box is written as an information box.
    ShowBox(TBoxKind::Information, aCaption, aText);
}

void TJsonWindow::SetTrayVisible(bool aVisible)
{
    fTrayVisible = aVisible;
    WriteLine(QStringLiteral("{\"op\":\"tray\",\"visible\":%1}").arg(Bool(aVisible)));
}

void TJsonWindow::SetTaskbarVisible(bool aVisible)
{
    WriteLine(QStringLiteral("{\"op\":\"taskbar\",\"visible\":%1}").arg(Bool(aVisible)));
}

void TJsonWindow::SetWindowState(TWindowState aState)
{
    // Any state other than Normal and Minimized is written as "hidden".
    const char *name = aState == TWindowState::Normal ? "normal"
        : aState == TWindowState::Minimized           ? "minimized"
                                                      : "hidden";
    WriteLine(QStringLiteral("{\"op\":\"window\",\"state\":\"%1\"}").arg(QLatin1String(name)));
}

void TJsonWindow::RestoreWindow()
{
    SetWindowState(TWindowState::Normal);
}

QRect TJsonWindow::WindowFrame() const
{
    // never shown on a screen: the design position and the client size
    return QRect(QPoint(0, 0), shell::kClientSize);
}

void TJsonWindow::PopupMenuAt(QPoint)
{
}

void TJsonWindow::SetStatusTip(const QString &aText)
{
    WriteLine(QStringLiteral("{\"op\":\"tooltip\",\"text\":%1}").arg(Shown(aText)));
}

// Answers at once with false, as if the dialog had closed without saving.
void TJsonWindow::ShowSettings(const QString &aFile, std::function<void(bool aSaved)> aClosed)
{
    WriteLine(QStringLiteral("{\"op\":\"settings\",\"file\":%1}").arg(Quote(aFile)));
    if (aClosed)
        aClosed(false);
}

void TJsonWindow::AskPassword(const QString &aTitle, const QString &aPrompt,
                              std::function<void(const std::optional<QString> &aPassword)> aAnswered)
{
    // Built by concatenation, so the quoted texts are never scanned for place markers.
    WriteLine(QStringLiteral("{\"op\":\"password\",\"title\":") + Quote(aTitle) + QStringLiteral(",\"text\":")
              + Quote(aPrompt) + u'}');
    if (aAnswered)
        aAnswered(PasswordAnswer());
}

// The empty optional that every AskPassword caller receives.
std::optional<QString> TJsonWindow::PasswordAnswer()
{
    return std::nullopt;
}

void TJsonWindow::AskTrust(const TTrustQuestion &aQuestion, std::function<void(bool aTrust)> aAnswered)
{
    QStringList trusted;
    // The fingerprints already trusted go out as a JSON array of plain quoted strings.
    for (const QString &fingerprint : aQuestion.Trusted)
        trusted.append(Quote(fingerprint));
    WriteLine(QStringLiteral("{\"op\":\"trust\",\"title\":%1,\"text\":%2,\"router\":%3,\"old\":[%4],\"new\":%5}")
                  .arg(Shown(aQuestion.Title), Shown(aQuestion.Text), Quote(aQuestion.Router), trusted.join(u','),
                       Quote(aQuestion.Shown)));
    if (aAnswered)
        aAnswered(TrustAnswer());
}

bool TJsonWindow::TrustAnswer()
{
    return false;
}

void TJsonWindow::AskConfirmation(const QString &aTitle, const QString &aText, const QString &aYes,
                                  std::function<void(bool aYes)> aAnswered)
{
    WriteLine(QStringLiteral("{\"op\":\"confirm\",\"title\":%1,\"text\":%2,\"yes\":%3}")
                  .arg(Shown(aTitle), Shown(aText), Shown(aYes)));
    if (aAnswered)
        aAnswered(ConfirmAnswer());
}

bool TJsonWindow::ConfirmAnswer()
{
    return false;
}

void TJsonWindow::ShowCallList(const TCallListView &aList)
{
    // While the list loads, only the flag is written, without calls or problem.
    if (aList.Loading) {
        WriteLine(QStringLiteral("{\"op\":\"calllist\",\"loading\":true}"));
        return;
    }
    QStringList calls;
    for (const TCall &call : aList.Calls) {
        // a call from a barred number says so; the others keep their form
        const QString barred = !call.Number.isEmpty() && aList.Barred.contains(call.Number)
            ? QStringLiteral(",\"barred\":true")
            : QString();
        // Seven places are filled in one arg; %7 is either empty or the barred field, which
        // follows straight after the duration.
        calls.append(QStringLiteral("{\"id\":%1,\"date\":%2,\"kind\":%3,\"name\":%4,\"number\":%5,\"duration\":%6%7}")
                         .arg(QString::number(call.Id), Quote(shell::CallListDate(call)),
                              Quote(router::CallKindFileText(call.Kind)), Shown(call.Name), Shown(call.Number),
                              QString::number(call.DurationSeconds), barred));
    }
    WriteLine(QStringLiteral("{\"op\":\"calllist\",\"calls\":[%1],\"problem\":%2}")
                  .arg(calls.join(u','), Shown(aList.Problem)));
}

void TJsonWindow::ShowFirstTime()
{
    // Only the op goes out; the line carries no data.
    WriteLine(QStringLiteral("{\"op\":\"show\"}"));
}
