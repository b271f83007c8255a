/*
 * Lists the selected books' journal entries in a grid fed by qrTransactions, and shows the current
 * row's lines and reversal links below it in a splitter. Each change of the query's current row
 * rebuilds the lines pane from the stored entry. The entry is found by its company name and by the
 * number parsed from the "JE <n>" text. The reverse and copy buttons read the selected entry
 * afresh the same way. They run the same permission checks as a new entry, then open the entry
 * window filled with a draft. mayCreateJournalEntries holds those checks and is shared with other
 * callers.
 */
#include "journal/JournalEntries.h"

#include "context/BookSelection.h"
#include "db/Query.h"
#include "journal/JournalEntriesTab.h"
#include "journal/JournalEntry.h"
#include "journal/JournalLogic.h"
#include "journal/JournalStore.h"
#include "setup/AccountStore.h"
#include "standard/AnchorAll.h"
#include "standard/FrozenColumns.h"
#include "standard/LabeledEdit.h"
#include "standard/RowSearch.h"
#include "standard/Standard.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSplitter>
#include <QStandardItemModel>
#include <QVBoxLayout>

// Each column pairs a query field name with a heading and a width. The headings named in the
// constructor's FrozenColumns call must match these texts.
QList<GridColumn> journalEntriesColumns()
{
    return {{QStringLiteral("company name"), QStringLiteral("Company Name"), 95},
        {QStringLiteral("transaction number"), QStringLiteral("Journal Entry Number"), 117},
        {QStringLiteral("transaction date"), QStringLiteral("Journal Entry Date"), 108},
        {QStringLiteral("transaction description"), QStringLiteral("Journal Entry Description"), 129},
        {QStringLiteral("posted"), QStringLiteral("Posted"), 50},
        {QStringLiteral("created by"), QStringLiteral("Created By"), 63},
        {QStringLiteral("edited by"), QStringLiteral("Edited By"), 58},
        {QStringLiteral("posted by"), QStringLiteral("Posted By"), 68},
        {QStringLiteral("debit amount"), QStringLiteral("Debit Amount"), 78},
        {QStringLiteral("credit amount"), QStringLiteral("Credit Amount"), 77}};
}

JournalEntriesTab::JournalEntriesTab(const BookContext& books, QWidget* parent)
    : QWidget(parent), btnNewJournalEntry(named(
                           new QPushButton(QStringLiteral("New Journal Entry"), this), "btnNewJournalEntry")),
      btnReverseJournalEntry(
          named(new QPushButton(QStringLiteral("Reverse Journal Entry"), this), "btnReverseJournalEntry")),
      btnCopyJournalEntry(
          named(new QPushButton(QStringLiteral("Copy Journal Entry"), this), "btnCopyJournalEntry")),
      lblJournalEntryInfo(
          named(new QLabel(QStringLiteral("~ No journal entries ~"), this), "lblJournalEntryInfo")),
      dbgJournalEntries(named(new DataGrid(this), "dbgJournalEntries")),
      qrTransactions(new Query(this, QStringLiteral("qrTransactions"))),
      dbgJournalEntryLines(named(new QTableView, "dbgJournalEntryLines")),
      lblJournalEntryLinks(named(new QLabel, "lblJournalEntryLinks")),
      m_split(named(new QSplitter(Qt::Vertical, this), "spJournalEntries")),
      m_lines(new QStandardItemModel(this)), m_books(books)
{
    setObjectName(QStringLiteral("tsJournalEntries"));
    btnNewJournalEntry->setGeometry(8, 8, 154, 25);
    btnReverseJournalEntry->setGeometry(8, 39, 154, 25);
    btnCopyJournalEntry->setGeometry(8, 70, 154, 25);
    lblJournalEntryInfo->move(240, 48);
    // The list and, below it, its current entry's lines share the list's place; where the
    // user drags the line between them is kept.
    m_split->setGeometry(169, 8, 856, 401);
    m_split->addWidget(dbgJournalEntries);
    // The lines pane: the entry's reversal links (when it has any) above its lines.
    auto* linesPane = new QWidget;
    auto* linesLayout = new QVBoxLayout(linesPane);
    linesLayout->setContentsMargins(0, 0, 0, 0);
    linesLayout->setSpacing(2);
    linesLayout->addWidget(lblJournalEntryLinks);
    linesLayout->addWidget(dbgJournalEntryLines);
    lblJournalEntryLinks->hide();
    m_split->addWidget(linesPane);
    m_split->setChildrenCollapsible(false);
    m_split->setStretchFactor(0, 3);
    m_split->setStretchFactor(1, 1);
    // The splitter's position is kept in the user's settings under this key. It is restored on
    // every start and saved on every drag.
    const QString splitKey = QStringLiteral("layout/tsJournalEntries/split");
    // restoreState fails when nothing was saved yet or the saved state is unreadable. The default
    // 290 + 111 then fills the splitter's 401-pixel height.
    if (!m_split->restoreState(QSettings().value(splitKey).toByteArray()))
        m_split->setSizes({290, 111});
    connect(m_split, &QSplitter::splitterMoved, this,
        [this, splitKey] { QSettings().setValue(splitKey, m_split->saveState()); });
    dbgJournalEntries->setQuery(qrTransactions);
    dbgJournalEntries->setColumns(journalEntriesColumns());
    // The entry's company, number, date and description stay in sight beside its sums, as
    // far as they leave room for them.
    new FrozenColumns(dbgJournalEntries,
        {QStringLiteral("Company Name"), QStringLiteral("Journal Entry Number"),
            QStringLiteral("Journal Entry Date"), QStringLiteral("Journal Entry Description")});
    dbgJournalEntries->setSortable(true);
    new AnchorAll(m_split, 8, 8);

    m_lines->setHorizontalHeaderLabels({QStringLiteral("Line nr"), QStringLiteral("Account number"),
        QStringLiteral("Cost Centre Description"), QStringLiteral("Account Description"),
        QStringLiteral("Line Description"), QStringLiteral("Amount")});
    dbgJournalEntryLines->setModel(m_lines);
    dbgJournalEntryLines->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgJournalEntryLines->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgJournalEntryLines->setTabKeyNavigation(false);
    dbgJournalEntryLines->verticalHeader()->hide();
    dbgJournalEntryLines->verticalHeader()->setDefaultSectionSize(20);
    dbgJournalEntryLines->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const int widths[] = {50, 100, 150, 170, 220, 90};
    for (int c = 0; c < 6; ++c)
        dbgJournalEntryLines->setColumnWidth(c, widths[c]);
    // Every move of the list's current row, including one made by opening or sorting the query,
    // rebuilds the lines pane.
    connectGuarded(qrTransactions, &Query::currentRowChanged, this, [this] { showEntryLines(); });
}

void JournalEntriesTab::showEntryLines()
{
    // The pane is emptied first, so any early return below leaves it blank rather than showing the
    // previous entry's lines.
    m_lines->removeRows(0, m_lines->rowCount());
    lblJournalEntryLinks->clear();
    lblJournalEntryLinks->hide();
    const int row = qrTransactions->currentRow();
    // The query is the design's, and other code runs its own statements on it.
    if (qrTransactions->isEmpty() || row < 0 || row >= qrTransactions->recordCount()
        || qrTransactions->fieldIndex(QStringLiteral("transaction number")) < 0
        || qrTransactions->fieldIndex(QStringLiteral("company name")) < 0)
        return;
    // The list shows numbers as "JE 42". mid(3) drops the "JE " prefix, leaving 42 for the lookup.
    const QString number = qrTransactions->asString(QStringLiteral("transaction number"));
    const std::optional<StoredJournalEntry> entry = JournalStore::readByNumber(
        qrTransactions->asString(QStringLiteral("company name")), number.mid(3).toLongLong());
    // The entry may have been removed since the list was read. The pane then stays empty.
    if (!entry)
        return;
    QList<qint64> reversedBy;
    for (const EntryReversal& r : entry->reversedBy)
        reversedBy << r.number;
    // The text is empty when the entry neither reverses nor is reversed by another. The label is
    // then hidden so the lines move up.
    const QString links = reversalLinksText(entry->reversesNumber, reversedBy);
    lblJournalEntryLinks->setText(links);
    lblJournalEntryLinks->setVisible(!links.isEmpty());
    for (const StoredJournalLine& l : entry->lines) {
        auto* amount = new QStandardItem(l.amount.toDisplayString());
        amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_lines->appendRow({new QStandardItem(QString::number(l.lineNr)), new QStandardItem(l.accountNumber),
            new QStandardItem(l.costCentreDescription), new QStandardItem(l.accountDescription),
            new QStandardItem(l.description), amount});
    }
}

// Both the company name and the "JE <n>" text must match, because numbers repeat across companies.
// The grid's current index is set on the number column so the row is scrolled into view and
// selected.
bool JournalEntriesTab::selectEntry(const QString& companyName, qint64 number)
{
    if (!qrTransactions->locate(QStringLiteral("company name"), companyName,
            QStringLiteral("transaction number"), QStringLiteral("JE %1").arg(number)))
        return false;
    dbgJournalEntries->setCurrentIndex(qrTransactions->index(
        qrTransactions->currentRow(), qrTransactions->fieldIndex(QStringLiteral("transaction number"))));
    dbgJournalEntries->setFocus();
    return true;
}

bool JournalEntriesTab::refresh()
{
    // The right is tested on the whole selection. One company without view access refuses the list
    // for all of them.
    if (!m_books.session.TestAccess(QStringLiteral("journal entries"), QStringLiteral("view"))) {
        Boodskap(QStringLiteral(
            "The selected company/companies does not all have view access to journal entries."));
        return false;
    }
    // A period another workstation removed since the box was filled holds no entries.
    std::optional<JournalPeriod> period;
    // Without a selected period, journalEntriesSql gets no period, and the company condition alone
    // limits the rows.
    if (const std::optional<SelectedPeriod> selected = m_books.selection.period())
        period = JournalPeriod{selected->start, selected->end};
    qrTransactions->open(
        journalEntriesSql(period, m_books.selection.companyCondition(QStringLiteral("`company id`"))));
    // An empty list hides the grid and so uncovers "~ No journal entries ~" beneath it.
    dbgJournalEntries->setVisible(!qrTransactions->isEmpty());
    m_split->setVisible(!qrTransactions->isEmpty());
    return true;
}

// The checks run in this order and stop at the first failure: company chosen, period open (only
// when asked), create right, accounts present. The first two also put the user back in the box to
// correct.
bool mayCreateJournalEntries(const BookContext& books, bool openPeriod)
{
    const std::optional<int> company = books.selection.companyId();
    if (!company) {
        Boodskap(QStringLiteral("Please select/create a spesific company first."));
        books.selection.askCorrection(BookPart::Company);
        return false;
    }
    if (openPeriod && !books.selection.periodOpen()) {
        Boodskap(TfrmJournalEntry::PeriodNotOpen);
        books.selection.askCorrection(BookPart::Period);
        return false;
    }
    if (!books.session.TestAccess(QStringLiteral("journal entries"), QStringLiteral("create"))) {
        Boodskap(QStringLiteral(
            "You must have \"create\" access to journal entries on this company to access this "
            "function."));
        return false;
    }
    if (!AccountStore::companyHasAccounts(*company)) {
        Boodskap(QStringLiteral(
            "No accounts exist for this company.  Please create accounts before you can create "
            "journal entries."));
        return false;
    }
    return true;
}

// When `again` is false, the search starts one row behind the current row in its direction, so the
// current row is the first one tried. Going down from row 5, `from` is 4. With `again` it starts
// at the current row and moves past it. With no rows, `from` is -1.
bool JournalEntriesTab::findRow(const QString& text, bool forward, bool again)
{
    const int current = qrTransactions->isEmpty() ? -1 : qrTransactions->currentRow();
    const int from = again || current < 0 ? current : current + (forward ? -1 : 1);
    const int row = ::findRow(*qrTransactions,
        {qrTransactions->fieldIndex(QStringLiteral("transaction number")),
            qrTransactions->fieldIndex(QStringLiteral("transaction description"))},
        text, from, forward);
    if (row < 0)
        return false;
    // The grid's current index moves the query's current row, which in turn refreshes the lines
    // pane.
    dbgJournalEntries->setCurrentIndex(
        qrTransactions->index(row, qrTransactions->fieldIndex(QStringLiteral("transaction number"))));
    return true;
}

bool JournalEntriesTab::newJournalEntry()
{
    if (!mayCreateJournalEntries(m_books, true))
        return false;
    TfrmJournalEntry frmJournalEntry(m_books, window());
    frmJournalEntry.exec();
    return true;
}

bool JournalEntriesTab::reverseJournalEntry() { return openFromSelected(Draft::Reversal); }

bool JournalEntriesTab::copyJournalEntry() { return openFromSelected(Draft::Copy); }

// Reversal and copy share these checks. They differ only in the link to the reversed entry and in
// the draft the window is filled with.
bool JournalEntriesTab::openFromSelected(Draft kind)
{
    if (!mayCreateJournalEntries(m_books, true))
        return false;
    const int row = qrTransactions->currentRow();
    if (qrTransactions->isEmpty() || row < 0 || row >= qrTransactions->recordCount()) {
        Boodskap(QStringLiteral("Please select a journal entry first."));
        return false;
    }
    // The list shows "JE <number>" of a company by its name; the entry is read afresh.
    const QString companyName = qrTransactions->asString(QStringLiteral("company name"));
    // The window books into the selected company. An entry shown for another company in a
    // multi-company list cannot be drafted there.
    if (companyName != m_books.selection.companyText()) {
        Boodskap(QStringLiteral(
            "The selected journal entry belongs to another company.  Please select its company "
            "first."));
        return false;
    }
    const qint64 number = qrTransactions->asString(QStringLiteral("transaction number")).mid(3).toLongLong();
    const std::optional<StoredJournalEntry> entry = JournalStore::readByNumber(companyName, number);
    if (!entry) {
        Boodskap(QStringLiteral("The selected journal entry no longer exists."));
        return false;
    }
    // The window's grid has MaxJournalLines rows. A longer entry could not be shown whole, so it
    // is refused rather than cut.
    if (entry->lines.size() > MaxJournalLines) {
        Boodskap(QStringLiteral("This journal entry has %1 lines; the journal entry window holds at most %2.")
                     .arg(entry->lines.size())
                     .arg(MaxJournalLines));
        return false;
    }
    QList<JournalSourceLine> lines;
    for (const StoredJournalLine& line : entry->lines)
        lines.append({line.accountNumber, line.description, line.amount});
    // A second reversal is usually a mistake: the user says whether it is meant.
    const int knownReversal
        = kind == Draft::Reversal && !entry->reversedBy.isEmpty() ? entry->reversedBy.last().id : 0;
    if (knownReversal != 0 && !askYesNo(reverseAgainQuestion(entry->number, entry->reversedBy.last().number)))
        return false;
    TfrmJournalEntry frmJournalEntry(m_books, window());
    if (kind == Draft::Reversal)
        frmJournalEntry.setReverses(entry->id, entry->number, knownReversal);
    // The reversal's description is built to fit the description box's maximum length. A copy
    // keeps the entry's own description.
    frmJournalEntry.fill(kind == Draft::Reversal ? reversalDraft(entry->number, entry->description, lines,
                             frmJournalEntry.edtJournalEntryDescription->maxLength())
                                                 : copyDraft(entry->description, lines));
    frmJournalEntry.exec();
    return true;
}
