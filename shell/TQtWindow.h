#pragma once

#include <QHash>
#include <QTimer>
#include <QWidget>

#include "TMainView.h"

class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSystemTrayIcon;
class TWindowEvents;

/// The main window on screen: fixed 541 × 581 client area, the controls at their design
/// places, the tray icon with minimise-to-tray and the hidden scripts menu. Clicks, tray
/// activations and menu choices go to the TWindowEvents set with SetEvents.
class TQtWindow : public QWidget, public TMainView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TQtWindow)

public:
    TQtWindow();
    ~TQtWindow() override;

    void SetLabelText(const QString &aName, const QString &aText) override;
    QString LabelText(const QString &aName) const override;
    void AppendMemo(const QString &aName, const QString &aText) override;
    void ClearMemo(const QString &aName) override;
    void ShowPicture(const QString &aName, const QString &aFile, const QImage &aImage) override;
    void ShowBalloon(const QString &aTitle, const QString &aText, int aSeconds) override;
    void ShowBox(TBoxKind aKind, const QString &aCaption, const QString &aText) override;
    void ShowBoxAt(TBoxKind aKind, const QString &aCaption, const QString &aText, QPoint aTopLeft) override;
    void SetTrayVisible(bool aVisible) override;
    bool TrayVisible() const override;
    void SetTaskbarVisible(bool aVisible) override;
    void SetWindowState(TWindowState aState) override;
    void RestoreWindow() override;
    QRect WindowFrame() const override;
    void PopupMenuAt(QPoint aScreenPosition) override;
    void ShowFirstTime() override;
    void SetEvents(TWindowEvents *aEvents) override { fEvents = aEvents; }

    /// The scripts menu and the tray icon (tests).
    QMenu *PopupMenu1() const { return fPopupMenu1; }
    QSystemTrayIcon *CoolTrayIcon1() const { return fTrayIcon; }

protected:
    void changeEvent(QEvent *aEvent) override;
    void closeEvent(QCloseEvent *aEvent) override;

private:
    void BuildControls();
    void MinimizeToTray();
    void TrayActivated(int aReason);

    TWindowEvents *fEvents = nullptr;
    QHash<QString, QLabel *> fLabels;
    QHash<QString, QPlainTextEdit *> fMemos;
    QLabel *fPicture = nullptr;
    QMenu *fPopupMenu1 = nullptr;
    QSystemTrayIcon *fTrayIcon = nullptr;
    QTimer fSingleClick;
    bool fStartInTray = false;
};
