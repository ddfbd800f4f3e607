// The window's dialogs and boxes: the call list window, the questions, the settings dialog,
// the message boxes that gather what comes while they are open, and where they stand.

#include "TQtWindow.h"

#include <utility>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include "TBoxTexts.h"
#include "TCallListDialog.h"
#include "TPlainText.h"
#include "TQtWindowSupport.h"
#include "TSettingsDialog.h"
#include "TWindowEvents.h"
#include "TWindowLayout.h"

namespace {

using qtwindow::KeptInside;
using qtwindow::ScreenText;

// edge of the program's icon in the About box
constexpr int kAboutIconSize = 64;

QMessageBox::Icon BoxIcon(TBoxKind aKind)
{
    switch (aKind) {
    case TBoxKind::Information:
        return QMessageBox::Information;
    case TBoxKind::Warning:
        return QMessageBox::Warning;
    case TBoxKind::Error:
        break;
    }
    return QMessageBox::Critical;
}

} // namespace

void TQtWindow::ShowCallList(const TCallListView &aList)
{
    if (!fCallListDialog) {
        // a list that comes after the window was closed is not shown
        if (!aList.Loading)
            return;
        auto *dialog = new TCallListDialog(this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        connect(dialog, &TCallListDialog::RefreshRequested, this, [this] {
            if (fEvents)
                fEvents->CallListClicked();
        });
        connect(dialog, &TCallListDialog::CallBackRequested, this, [this](const QString &aNumber) {
            if (fEvents)
                fEvents->CallBackClicked(aNumber);
        });
        connect(dialog, &TCallListDialog::BlockRequested, this, [this](const QString &aNumber, const QString &aName) {
            if (fEvents)
                fEvents->BlockClicked(aNumber, aName);
        });
        connect(dialog, &TCallListDialog::UnblockRequested, this, [this](const QString &aNumber) {
            if (fEvents)
                fEvents->UnblockClicked(aNumber);
        });
        fCallListDialog = dialog;
        fCallListDialog->Show(aList);
        ShowCentred(dialog);
        return;
    }
    fCallListDialog->Show(aList);
    if (aList.Loading) {
        fCallListDialog->show();
        fCallListDialog->raise();
        fCallListDialog->activateWindow();
    }
}

void TQtWindow::AskPassword(const QString &aTitle, const QString &aPrompt,
                            std::function<void(const std::optional<QString> &aPassword)> aAnswered)
{
    // shown without a loop of its own, like every box of the window
    auto *dialog = new QInputDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(aTitle);
    dialog->setLabelText(aPrompt);
    dialog->setTextEchoMode(QLineEdit::Password);
    dialog->setInputMode(QInputDialog::TextInput);
    // Qt's own button texts are English until its translations are loaded
    dialog->setOkButtonText(tr("OK"));
    dialog->setCancelButtonText(tr("Abbrechen"));
    connect(dialog, &QDialog::finished, this, [dialog, answered = std::move(aAnswered)](int aResult) {
        if (!answered)
            return;
        if (aResult == QDialog::Accepted)
            answered(dialog->textValue());
        else
            answered(std::nullopt);
    });
    dialog->setWindowModality(Qt::WindowModal);
    ShowCentred(dialog);
}

void TQtWindow::AskTrust(const TTrustQuestion &aQuestion, std::function<void(bool aTrust)> aAnswered)
{
    AskYesOrNo(QMessageBox::Warning, aQuestion.Title, aQuestion.Text,
               {QStringLiteral("trustQuestion"), tr("Neuem Zertifikat vertrauen"), QStringLiteral("btnTrust"),
                tr("Nicht vertrauen"), QStringLiteral("btnRefuse")},
               std::move(aAnswered));
}

void TQtWindow::AskConfirmation(const QString &aTitle, const QString &aText, const QString &aYes,
                                std::function<void(bool aYes)> aAnswered)
{
    AskYesOrNo(
        QMessageBox::Question, aTitle, aText,
        {QStringLiteral("confirmQuestion"), aYes, QStringLiteral("btnYes"), tr("Abbrechen"), QStringLiteral("btnNo")},
        std::move(aAnswered));
}

void TQtWindow::AskYesOrNo(int aIcon, const QString &aTitle, const QString &aText, const TQuestionButtons &aButtons,
                           std::function<void(bool aYes)> aAnswered)
{
    // shown without a loop of its own, like every box of the window; no is the default, so
    // that a key pressed by chance says yes to nothing
    auto *box =
        new QMessageBox(QMessageBox::Icon(aIcon), ScreenText(aTitle), ScreenText(aText), QMessageBox::NoButton, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::PlainText);
    box->setObjectName(aButtons.Box);
    QPushButton *yes = box->addButton(aButtons.Yes, QMessageBox::YesRole);
    yes->setObjectName(aButtons.YesName);
    QPushButton *no = box->addButton(aButtons.No, QMessageBox::NoRole);
    no->setObjectName(aButtons.NoName);
    box->setDefaultButton(no);
    box->setEscapeButton(no);
    // answered once, however the box closes
    connect(box, &QDialog::finished, this, [box, yes, answered = std::move(aAnswered)] {
        if (answered)
            answered(box->clickedButton() == yes);
    });
    box->setWindowModality(Qt::WindowModal);
    ShowCentred(box);
}

void TQtWindow::ShowSettings(const QString &aFile, std::function<void(bool aSaved)> aClosed)
{
    // one dialog at a time: asked again, the open one comes to the front (and its caller
    // hears when it closes)
    if (fSettingsDialog) {
        if (aClosed)
            fSettingsClosed.push_back(std::move(aClosed));
        fSettingsDialog->show();
        fSettingsDialog->raise();
        fSettingsDialog->activateWindow();
        return;
    }
    auto *dialog = new TSettingsDialog(this, aFile);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    fSettingsDialog = dialog;
    fSettingsSaved = false;
    if (aClosed)
        fSettingsClosed.push_back(std::move(aClosed));
    connect(dialog, &TSettingsDialog::Saved, this, [this] { fSettingsSaved = true; });
    connect(dialog, &QDialog::finished, this, [this] {
        const bool saved = std::exchange(fSettingsSaved, false);
        // the callers run after the dialog is gone, each once
        const std::vector<std::function<void(bool)>> closed = std::exchange(fSettingsClosed, {});
        for (const std::function<void(bool)> &each : closed)
            each(saved);
    });
    ShowCentred(dialog);
}

void TQtWindow::ShowBox(TBoxKind aKind, const QString &aCaption, const QString &aText)
{
    OpenOrAddToBox(aKind, aCaption, aText, std::nullopt);
}

void TQtWindow::ShowBoxAt(TBoxKind aKind, const QString &aCaption, const QString &aText, QPoint aTopLeft)
{
    OpenOrAddToBox(aKind, aCaption, aText, aTopLeft);
}

QMessageBox *TQtWindow::OpenBox(TBoxKind aKind) const
{
    QMessageBox *box = fBoxes.at(size_t(aKind));
    return box && box->isVisible() ? box : nullptr;
}

void TQtWindow::OpenOrAddToBox(TBoxKind aKind, const QString &aCaption, const QString &aText,
                               const std::optional<QPoint> &aTopLeft)
{
    // a box never runs an event loop of its own: calls, the journal and the notifications go
    // on while it is open, and a second message joins the open box instead of stacking a new
    // one on it
    const size_t slot = size_t(aKind);
    if (OpenBox(aKind)) {
        // the first ones are listed, all are counted; the box is brought up to date once the
        // messages stop coming in a burst, so that a flood of them costs little
        QStringList &added = fBoxAdded.at(slot);
        if (added.size() < kMaxListedMessages)
            added.append(ScreenText(aText));
        ++fBoxAddedCount.at(slot);
        if (!fBoxUpdate.isActive())
            fBoxUpdate.start();
        // the details may be closed: each message is also kept in the log
        fMemos.value(ctl::mmoLog)->appendPlainText(ScreenText(shell::BoxLogLine(aKind, aText)));
        return;
    }
    fBoxAdded.at(slot).clear();
    fBoxAddedCount.at(slot) = 0;
    // the window's child even while the window is not shown: a box that comes during the
    // start-up stays in front of the window once it shows
    auto *box = new QMessageBox(BoxIcon(aKind), ScreenText(aCaption), ScreenText(aText), QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    // error texts quote what the router or the rating service sent: text, never markup
    box->setTextFormat(Qt::PlainText);
    fBoxes.at(slot) = box;
    if (aTopLeft) {
        // an explicitly moved dialog keeps its place when it is shown
        box->move(*aTopLeft);
        box->show();
        return;
    }
    ShowCentred(box);
}

void TQtWindow::ShowAbout(const QString &aCaption, const QString &aText)
{
    if (fAboutBox) {
        fAboutBox->show();
        fAboutBox->raise();
        fAboutBox->activateWindow();
        return;
    }
    auto *box = new QMessageBox(QMessageBox::NoIcon, ScreenText(aCaption), ScreenText(aText), QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->setTextFormat(Qt::PlainText);
    box->setIconPixmap(windowIcon().pixmap(kAboutIconSize, kAboutIconSize));
    fAboutBox = box;
    ShowCentred(box);
}

QMessageBox *TQtWindow::AboutBox() const
{
    return fAboutBox.data();
}

void TQtWindow::ShowCentred(QWidget *aDialog) const
{
    // placed before it shows, so that it never appears elsewhere first, and again once it has
    // its final size: a message box sizes itself as it shows
    Centre(aDialog);
    aDialog->show();
    Centre(aDialog);
    aDialog->raise();
    aDialog->activateWindow();
}

void TQtWindow::Centre(QWidget *aDialog) const
{
    const bool onWindow = isVisible() && !isMinimized();
    const QScreen *screen = onWindow ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    QRect frame(QPoint(0, 0), aDialog->isVisible() ? aDialog->frameGeometry().size() : aDialog->sizeHint());
    frame.moveCenter(onWindow ? frameGeometry().center() : area.center());
    // a window near the screen's edge leaves the dialog whole on the screen
    aDialog->move(KeptInside(frame, area));
}

void TQtWindow::UpdateBoxes()
{
    for (const TBoxKind kind : {TBoxKind::Information, TBoxKind::Warning, TBoxKind::Error}) {
        QMessageBox *open = OpenBox(kind);
        const size_t slot = size_t(kind);
        if (!open || fBoxAddedCount.at(slot) == 0)
            continue;
        open->setInformativeText(shell::MoreMessagesText(kind, fBoxAddedCount.at(slot)));
        QString details = fBoxAdded.at(slot).join(QStringLiteral("\n\n"));
        if (fBoxAddedCount.at(slot) > fBoxAdded.at(slot).size())
            details += QStringLiteral("\n\n…");
        open->setDetailedText(details);
        // a box on the screen keeps the size it was shown with; told that its style changed,
        // it measures its texts again and grows for the new lines
        QEvent measure(QEvent::StyleChange);
        QCoreApplication::sendEvent(open, &measure);
    }
}
