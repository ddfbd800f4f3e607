#pragma once

#include <optional>

#include <QHash>
#include <QStringList>

#include "TJsonWindow.h"

/// A window for tests: keeps every operation as its JSON line.
class TRecordingWindow : public TJsonWindow
{
public:
    /// Every operation so far, in order.
    const QStringList &Lines() const { return fLines; }
    /// Forgets the operations so far, and the buttons offered with them.
    void Clear()
    {
        fLines.clear();
        fActions.clear();
    }
    /// What a password question is answered with from now on; none: cancelled.
    void SetPasswordAnswer(const std::optional<QString> &aAnswer) { fPasswordAnswer = aAnswer; }
    /// What the question whether to trust a new certificate is answered with from now on
    /// (at first: no).
    void SetTrustAnswer(bool aTrust) { fTrustAnswer = aTrust; }
    /// The buttons of the latest balloon titled aTitle that had any; empty when none had.
    QList<TBalloonAction> Actions(const QString &aTitle) const { return fActions.value(aTitle); }
    /// The key of the button labelled aLabel of the latest balloon titled aTitle; empty when
    /// it has none such.
    QString ActionKey(const QString &aTitle, const QString &aLabel) const
    {
        for (const TBalloonAction &action : fActions.value(aTitle))
            if (action.Label == aLabel)
                return action.Key;
        return QString();
    }
    /// What a yes-or-no question is answered with from now on (at first: no).
    void SetConfirmAnswer(bool aYes) { fConfirmAnswer = aYes; }

protected:
    void WriteLine(const QString &aLine) override { fLines.append(aLine); }
    std::optional<QString> PasswordAnswer() override { return fPasswordAnswer; }
    bool TrustAnswer() override { return fTrustAnswer; }
    bool ConfirmAnswer() override { return fConfirmAnswer; }
    void OfferActions(const QString &aTitle, const QList<TBalloonAction> &aActions) override
    {
        fActions.insert(aTitle, aActions);
    }

private:
    QStringList fLines;
    std::optional<QString> fPasswordAnswer;
    bool fTrustAnswer = false;
    bool fConfirmAnswer = false;
    QHash<QString, QList<TBalloonAction>> fActions;
};
