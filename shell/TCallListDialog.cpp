/*
 * Builds the call list window and keeps it in step with the lists the logic hands over. Show
 * stores the calls and the barred numbers. Fill filters them into fShown and rebuilds the table
 * from it. SelectionChanged then enables the buttons for the chosen row. Table rows index fShown,
 * so every handler checks a row against its size. The buttons and a double-click only emit
 * signals: nothing here reads or changes the router.
 */
#include "TCallListDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "TCallListTexts.h"
#include "TPlainText.h"

namespace {

enum TColumn
{
    Date,
    Kind,
    Name,
    Number,
    Duration,
    ColumnCount
};

// Items are selectable and enabled but carry no editable flag, so a cell cannot be edited whatever
// the table's edit triggers are.
QTableWidgetItem *Item(const QString &aText)
{
    // a table item shows its text as it is: no markup, nothing to run, and nothing hidden
    auto *item = new QTableWidgetItem(platform::VisibleText(aText));
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

} // namespace

TCallListDialog::TCallListDialog(QWidget *aParent)
    : QDialog(aParent)
{
    setObjectName(ctl::CallListDialog);
    setWindowTitle(tr("Anrufliste"));
    resize(640, 420);

    fState = new QLabel(this);
    fState->setObjectName(ctl::lblAnrufliste);
    fState->setTextFormat(Qt::PlainText);
    fState->setWordWrap(true);

    fMissedOnly = new QCheckBox(tr("Nur &verpasste Anrufe"), this);
    fMissedOnly->setObjectName(ctl::chkVerpasst);
    connect(fMissedOnly, &QCheckBox::toggled, this, &TCallListDialog::Fill);

    // The column count and positions come from TColumn, so the header labels below must stay in
    // the enum's order.
    fTable = new QTableWidget(0, ColumnCount, this);
    fTable->setObjectName(ctl::tblAnrufe);
    fTable->setHorizontalHeaderLabels({tr("Datum"), tr("Art"), tr("Name"), tr("Nummer"), tr("Dauer")});
    fTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    fTable->setSelectionMode(QAbstractItemView::SingleSelection);
    fTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fTable->setTabKeyNavigation(false);
    fTable->verticalHeader()->setVisible(false);
    // the name takes what the other columns leave of the window's width; they fit their texts
    fTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    fTable->horizontalHeader()->setSectionResizeMode(Name, QHeaderView::Stretch);
    connect(fTable, &QTableWidget::itemSelectionChanged, this, &TCallListDialog::SelectionChanged);
    // A double-click goes through the button, so it acts only when the button is enabled and the
    // button's own checks still apply.
    connect(fTable, &QTableWidget::cellDoubleClicked, this, [this] {
        if (fCallBack->isEnabled())
            fCallBack->click();
    });

    fCallBack = new QPushButton(tr("&Zurückrufen"), this);
    fCallBack->setObjectName(ctl::btnZurueckrufen);
    fCallBack->setEnabled(false);
    connect(fCallBack, &QPushButton::clicked, this, [this] {
        // The row is checked against fShown and CanCallBack again, so the click never reads past
        // fShown and never dials a number without a digit.
        const int row = fTable->currentRow();
        if (row >= 0 && row < fShown.size() && shell::CanCallBack(fShown.at(row)))
            emit CallBackRequested(fShown.at(row).Number);
    });
    fBlock = new QPushButton(tr("S&perren…"), this);
    fBlock->setObjectName(ctl::btnSperren);
    fBlock->setEnabled(false);
    connect(fBlock, &QPushButton::clicked, this, [this] {
        // Chosen also requires a selection. A withheld call has an empty number, so nothing is
        // emitted for it.
        if (const TCall *call = Chosen(); call && !call->Number.isEmpty())
            emit BlockRequested(call->Number, call->Name);
    });
    fUnblock = new QPushButton(tr("&Freigeben"), this);
    fUnblock->setObjectName(ctl::btnFreigeben);
    fUnblock->setEnabled(false);
    connect(fUnblock, &QPushButton::clicked, this, [this] {
        if (const TCall *call = Chosen(); call && !call->Number.isEmpty())
            emit UnblockRequested(call->Number);
    });
    fRefresh = new QPushButton(tr("&Aktualisieren"), this);
    fRefresh->setObjectName(ctl::btnAktualisieren);
    connect(fRefresh, &QPushButton::clicked, this, &TCallListDialog::RefreshRequested);
    auto *close = new QPushButton(tr("&Schließen"), this);
    close->setObjectName(ctl::btnSchliessen);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(fMissedOnly);
    buttons->addStretch();
    buttons->addWidget(fCallBack);
    buttons->addWidget(fBlock);
    buttons->addWidget(fUnblock);
    buttons->addWidget(fRefresh);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fState);
    layout->addWidget(fTable);
    layout->addLayout(buttons);
}

void TCallListDialog::Show(const TCallListView &aList)
{
    // While a read is running the button is off, so no second read is requested meanwhile.
    fRefresh->setEnabled(!aList.Loading);
    // the count replaces the line above the list only while no other news stands there
    fListed = false;
    if (aList.Loading) {
        fState->setText(tr("Die Anrufliste wird vom Router gelesen …"));
        return;
    }
    if (!aList.Problem.isEmpty()) {
        // what was shown stays: an old list beats an empty window
        fState->setText(tr("Die Anrufliste kann nicht gelesen werden: %1").arg(platform::VisibleText(aList.Problem)));
        return;
    }
    // Calls and barred numbers are replaced only by a successful read.
    fCalls = aList.Calls;
    fBarred = aList.Barred;
    fListed = true;
    Fill();
}

void TCallListDialog::Fill()
{
    // Runs on every Show and on every toggle of the filter. For example, 3 missed of 12 calls
    // gives the header "3 von 12 Anrufen, die neuesten zuerst".
    fShown = shell::CallsShown(fCalls, fMissedOnly->isChecked());
    if (fListed)
        fState->setText(shell::CallListHeader(fShown.size(), fCalls.size(), fMissedOnly->isChecked()));
    // clearContents deletes the old items and setRowCount resizes the table, so row i always shows
    // fShown[i].
    fTable->clearContents();
    fTable->setRowCount(int(fShown.size()));
    for (int row = 0; row < fShown.size(); ++row) {
        const TCall &call = fShown.at(row);
        fTable->setItem(row, Date, Item(shell::CallListDate(call)));
        fTable->setItem(row, Kind, Item(shell::CallListKind(call)));
        // The name is marked only on an exact string match against fBarred; an empty number never
        // counts as barred.
        const bool barred = !call.Number.isEmpty() && fBarred.contains(call.Number);
        fTable->setItem(row, Name, Item(barred ? shell::BarredName(call.Name) : call.Name));
        fTable->setItem(row, Number, Item(shell::CallListNumber(call)));
        fTable->setItem(row, Duration, Item(shell::CallListDuration(call)));
    }
    // A refill can change which call a row holds, so the buttons are judged again.
    SelectionChanged();
}

const TCall *TCallListDialog::Chosen() const
{
    const int row = fTable->currentRow();
    // A current row can remain while nothing is selected, so a selection is required as well;
    // without one the result is null.
    if (row < 0 || row >= fShown.size() || !fTable->selectionModel()->hasSelection())
        return nullptr;
    return &fShown.at(row);
}

void TCallListDialog::SelectionChanged()
{
    const TCall *call = Chosen();
    const bool number = call && !call->Number.isEmpty();
    // Sperren and Freigeben exclude each other: a number is blockable or releasable, and a
    // withheld call is neither.
    const bool barred = number && fBarred.contains(call->Number);
    fCallBack->setEnabled(call && shell::CanCallBack(*call));
    fBlock->setEnabled(number && !barred);
    fUnblock->setEnabled(barred);
}
