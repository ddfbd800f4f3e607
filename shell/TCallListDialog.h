#pragma once

#include <QDialog>
#include <QList>

#include "TMainView.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace ctl {

// the call list window's controls, by object name
inline constexpr QLatin1String CallListDialog("CallListDialog");
inline constexpr QLatin1String tblAnrufe("tblAnrufe");
inline constexpr QLatin1String chkVerpasst("chkVerpasst");
inline constexpr QLatin1String lblAnrufliste("lblAnrufliste");
inline constexpr QLatin1String btnAktualisieren("btnAktualisieren");
inline constexpr QLatin1String btnZurueckrufen("btnZurueckrufen");
inline constexpr QLatin1String btnSperren("btnSperren");
inline constexpr QLatin1String btnFreigeben("btnFreigeben");
inline constexpr QLatin1String btnSchliessen("btnSchliessen");

} // namespace ctl

/// The window "Anrufliste": the router's calls with date, kind, name, number and duration,
/// newest first, filterable to the missed ones; "Zurückrufen" asks to dial the chosen row's
/// number, "Sperren…" to put it on the router's barring list and "Freigeben" (for a number
/// on it, marked in the list) to take it off again, "Aktualisieren" to read the list again. It reads nothing itself: the logic hands
/// it the list (Show) and hears its requests through the signals. Every text is shown as
/// plain text.
class TCallListDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TCallListDialog(QWidget *aParent);

    /// Shows aList: its calls, or that it is loading, or why it could not be read.
    void Show(const TCallListView &aList);
    /// The calls in the table, in its order (after the filter).
    const QList<TCall> &Shown() const { return fShown; }

signals:
    void RefreshRequested();
    void CallBackRequested(const QString &aNumber);
    void BlockRequested(const QString &aNumber, const QString &aName);
    void UnblockRequested(const QString &aNumber);

private:
    void Fill();
    void SelectionChanged();
    /// The call of the chosen row; null when none is chosen.
    const TCall *Chosen() const;

    QTableWidget *fTable = nullptr;
    QCheckBox *fMissedOnly = nullptr;
    QLabel *fState = nullptr;
    QPushButton *fRefresh = nullptr;
    QPushButton *fCallBack = nullptr;
    QPushButton *fBlock = nullptr;
    QPushButton *fUnblock = nullptr;
    QList<TCall> fCalls;
    QStringList fBarred;
    QList<TCall> fShown;
    // whether the line above the list counts the calls (rather than a reading or a problem)
    bool fListed = false;
};
