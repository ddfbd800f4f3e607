#pragma once

#include <QHash>
#include <QString>

#include "TMainView.h"

/// A window without a screen: every operation becomes one JSON object on one line, handed
/// to WriteLine in the order the program performs them. Boxes do not wait and count as
/// confirmed with OK. A control name the window does not have raises TUnknownControlError
/// and writes nothing. Base of the console window and of the recording window in tests.
class TJsonWindow : public TMainView
{
public:
    TJsonWindow();

    void SetLabelText(const QString &aName, const QString &aText) override;
    QString LabelText(const QString &aName) const override;
    void AppendMemo(const QString &aName, const QString &aText) override;
    void ClearMemo(const QString &aName) override;
    void ShowPicture(const QString &aName, const QString &aFile, const QImage &aImage) override;
    /// Writes the balloon; its actions go to OfferActions (a console has no buttons).
    void ShowBalloon(const QString &aTitle, const QString &aText, int aSeconds,
                     const QList<TBalloonAction> &aActions) override;
    /// Writes nothing: the console window has no notification service.
    void SetNotificationsEnabled(bool) override {}
    void ShowBox(TBoxKind aKind, const QString &aCaption, const QString &aText) override;
    void ShowBoxAt(TBoxKind aKind, const QString &aCaption, const QString &aText, QPoint aTopLeft) override;
    /// Writes an information box: the icon is the Qt window's matter.
    void ShowAbout(const QString &aCaption, const QString &aText) override;
    void SetTrayVisible(bool aVisible) override;
    bool TrayVisible() const override { return fTrayVisible; }
    void SetTaskbarVisible(bool aVisible) override;
    void SetWindowState(TWindowState aState) override;
    void RestoreWindow() override;
    QRect WindowFrame() const override;
    void PopupMenuAt(QPoint aScreenPosition) override;
    void SetStatusTip(const QString &aText) override;
    /// Writes the request; the console window has no dialog, so it counts as cancelled.
    void ShowSettings(const QString &aFile, std::function<void(bool aSaved)> aClosed) override;
    void AskPassword(const QString &aTitle, const QString &aPrompt,
                     std::function<void(const std::optional<QString> &aPassword)> aAnswered) override;
    /// Writes the question with its fingerprints; TrustAnswer answers it.
    void AskTrust(const TTrustQuestion &aQuestion, std::function<void(bool aTrust)> aAnswered) override;
    /// Writes the question ("confirm"); ConfirmAnswer answers it.
    void AskConfirmation(const QString &aTitle, const QString &aText, const QString &aYes,
                         std::function<void(bool aYes)> aAnswered) override;
    void ShowCallList(const TCallListView &aList) override;
    void ShowFirstTime() override;
    void SetEvents(TWindowEvents *aEvents) override { fEvents = aEvents; }

    /// Where the window reports what the user does (tests play the user through it); null
    /// when nothing was set.
    TWindowEvents *Events() const { return fEvents; }

    /// A JSON string literal of aText, quotes included.
    static QString Quote(const QString &aText);

protected:
    /// The answer to a password question: none (a console cannot be asked).
    virtual std::optional<QString> PasswordAnswer();
    /// The answer to the question whether to trust a new certificate: no (a console cannot
    /// be asked).
    virtual bool TrustAnswer();
    /// The answer to a yes-or-no question: no (a console cannot be asked).
    virtual bool ConfirmAnswer();
    /// The buttons of the balloon titled aTitle just written: none shown (a console has
    /// none).
    virtual void OfferActions(const QString &aTitle, const QList<TBalloonAction> &aActions);
    /// Receives each finished JSON line, without a line end.
    virtual void WriteLine(const QString &aLine) = 0;

private:
    QHash<QString, QString> fLabels;
    bool fTrayVisible = false;
    TWindowEvents *fEvents = nullptr;
};
