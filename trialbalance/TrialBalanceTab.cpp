/*
 * Shows the selected books' trial balance in a grid, with a one-row totals grid kept aligned
 * beneath it, and opens the export, printing, statements and journal lines from it. refresh reads
 * everything first, then copies the built table into the grid and keeps both the data and the
 * table, so that linesSubject can later work out the journal lines behind a cell. The totals grid
 * follows the main grid through signal connections: column widths, hidden columns and horizontal
 * scrolling. placeTotals puts the totals grid under the main grid whenever the tab or the grid's
 * viewport is resized.
 */
#include "trialbalance/TrialBalanceTab.h"

#include "context/BookSelection.h"
#include "journallines/JournalLinesWindow.h"
#include "print/TablePrinter.h"
#include "standard/AnchorAll.h"
#include "standard/FrozenColumns.h"
#include "standard/RowSearch.h"
#include "standard/Standard.h"
#include "standard/StringGrid.h"
#include "standard/WaitCursor.h"
#include "statements/StatementsWindow.h"
#include "trialbalance/TrialBalanceCell.h"
#include "trialbalance/TrialBalanceColumns.h"
#include "trialbalance/TrialBalanceDrawing.h"
#include "trialbalance/TrialBalanceExport.h"
#include "trialbalance/TrialBalanceReader.h"
#include "trialbalance/TrialBalanceTable.h"
#include "trialbalance/Xlsx.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QUrl>

namespace {
// The totals row's height: one row and its frame.
constexpr int TotalsHeight = 24;

// The row a user had selected, by what identifies it across a rebuild.
struct RememberedRow {
    // Zero in every field means nothing was remembered; rowToSelect then falls back to the first
    // body row.
    int objectNumber = 0;
    int costCentreNumber = 0;
    int column = 0;
};

// The cell's text as an integer. Blank or non-numeric text reads as 0, which the row-remembering
// code treats as "none".
int intCell(const StringGrid& grid, int col, int row)
{
    bool ok = false;
    const int v = grid.cell(col, row).toInt(&ok);
    return ok ? v : 0;
}

// Row 0 holds the column headings, so a current row below 1 remembers nothing. That covers the
// heading row and the -1 given when no row is current.
RememberedRow rememberRow(const StringGrid& grid)
{
    const int row = grid.currentRow();
    if (row < 1)
        return {};
    return {
        intCell(grid, TB.ObjectNumber, row), intCell(grid, TB.CostCentreNumber, row), grid.currentColumn()};
}

// The object's own row (it precedes its accounts), then among its account rows the one
// of the remembered cost centre; the first row when the object is gone.
int rowToSelect(const StringGrid& grid, const RememberedRow& remembered)
{
    // With no object remembered, the first body row is chosen, since row 0 is the headings.
    if (remembered.objectNumber == 0)
        return 1;
    int row = 1;
    while (row < grid.rowCount() && intCell(grid, TB.ObjectNumber, row) != remembered.objectNumber)
        ++row;
    // The scan ran off the end, so the object is no longer in the books shown.
    if (row == grid.rowCount())
        return 1;
    if (remembered.costCentreNumber == 0)
        return row;
    // An object's account rows follow it while their cost centre cell is filled; the first blank
    // one ends the search. Example: object 4000 is on row 10 with cost centres 1, 2 and 3 on rows
    // 11 to 13. Remembered cost centre 2 gives row 12, and cost centre 7 gives row 10.
    for (int r = row + 1; r < grid.rowCount() && !grid.cell(TB.CostCentreNumber, r).isEmpty(); ++r)
        if (intCell(grid, TB.CostCentreNumber, r) == remembered.costCentreNumber)
            return r;
    return row;
}

// Sizes the grid to the table before copying, so rows left over from a larger earlier grid go. The
// begin/end pair brackets the whole copy.
void showTable(StringGrid& grid, const TrialBalanceTable& table)
{
    grid.beginUpdate();
    grid.setColumnCount(table.columnCount());
    grid.setRowCount(table.rowCount());
    for (int r = 0; r < table.rowCount(); ++r)
        for (int c = 0; c < table.columnCount(); ++c)
            grid.setCell(c, r, table.cell(c, r));
    grid.endUpdate();
}

// Gives no value where levelOf finds no level in the row's Level cell. MaakTotaleOpNaBo and the
// print shading both skip such rows.
std::optional<qint64> levelCell(const StringGrid& grid, int row) { return levelOf(grid.cell(TB.Level, row)); }
}

TrialBalanceTab::TrialBalanceTab(const BookContext& books, QWidget* parent)
    : QWidget(parent), btnAccounts(named(new QPushButton(QStringLiteral("Accounts"), this), "btnAccounts")),
      sgTB(named(new StringGrid(this), "sgTB")),
      btnExportTrialBalance(
          named(new QPushButton(QStringLiteral("Export Trial Balance"), this), "btnExportTrialBalance")),
      btnJournalLines(named(new QPushButton(QStringLiteral("Journal Lines"), this), "btnJournalLines")),
      sgTBTotals(named(new StringGrid(this), "sgTBTotals")),
      btnStatements(named(new QPushButton(QStringLiteral("Statements"), this), "btnStatements")),
      btnPrintTrialBalance(named(new QPushButton(QStringLiteral("Print..."), this), "btnPrintTrialBalance")),
      btnSavePdfTrialBalance(
          named(new QPushButton(QStringLiteral("Save as PDF..."), this), "btnSavePdfTrialBalance")),
      m_books(books)
{
    setObjectName(QStringLiteral("tsTrialBalance"));
    btnAccounts->setGeometry(8, 8, 154, 25);
    sgTB->setGeometry(168, 8, 857, 407);
    sgTB->setColumnCount(10);
    sgTB->setRowCount(2);
    sgTB->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgTB->setItemDelegate(new TBDrawCellDelegate(sgTB));
    // The bottom margin includes TotalsHeight, which leaves room beneath the grid for the totals
    // grid that placeTotals puts there.
    new AnchorAll(sgTB, 8, 8 + TotalsHeight);
    // The totals follow the grid: its columns' widths, its scrolling, its place.
    sgTBTotals->setProperty("followsGrid", true);
    sgTBTotals->setColumnCount(sgTB->columnCount());
    // Two rows like the grid; refresh writes the totals into row 1.
    sgTBTotals->setRowCount(2);
    sgTBTotals->horizontalHeader()->hide();
    // No scroll bars, focus or selection. The totals grid is only moved by the main grid's
    // scrolling and is never worked in directly.
    sgTBTotals->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sgTBTotals->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sgTBTotals->setFocusPolicy(Qt::NoFocus);
    sgTBTotals->setSelectionMode(QAbstractItemView::NoSelection);
    sgTBTotals->setItemDelegate(new TBDrawCellDelegate(sgTBTotals, TBDrawCellDelegate::MarkNonZero));
    // What names a row stays in sight beside the amounts, in the grid and in its total row
    // (unless the user keeps other columns in sight).
    auto* fixed = new FrozenColumns(sgTB,
        {QStringLiteral("Object Number"), QStringLiteral("Object Description"),
            QStringLiteral("Account Description")});
    // Built from the grid's own FrozenColumns, so both grids keep the same columns in sight.
    new FrozenColumns(sgTBTotals, fixed);
    connect(
        sgTB->horizontalHeader(), &QHeaderView::sectionResized, sgTBTotals, [this](int col, int, int width) {
            // A column being hidden is sized 0 before it counts as hidden.
            const bool hidden = width == 0 || sgTB->isColumnHidden(col);
            sgTBTotals->setColumnHidden(col, hidden);
            if (!hidden)
                sgTBTotals->setColumnWidth(col, width);
        });
    // Scrolling is mirrored one way only, grid to totals.
    connect(sgTB->horizontalScrollBar(), &QScrollBar::valueChanged, sgTBTotals->horizontalScrollBar(),
        &QScrollBar::setValue);
    // A change in the totals' scroll range can clamp its value, so the value is set again from the
    // grid's.
    connect(sgTBTotals->horizontalScrollBar(), &QScrollBar::rangeChanged, this,
        [this] { sgTBTotals->horizontalScrollBar()->setValue(sgTB->horizontalScrollBar()->value()); });
    // Resizes of the viewport reach eventFilter, which calls placeTotals.
    sgTB->viewport()->installEventFilter(this);
    btnExportTrialBalance->setGeometry(8, 39, 154, 25);
    btnExportTrialBalance->setIconSize(QSize(22, 21));
    btnExportTrialBalance->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    btnJournalLines->setGeometry(8, 70, 154, 25);
    connectGuarded(btnJournalLines, &QPushButton::clicked, this, [this] { openJournalLines(); });
    // Enter on a cell, or its context menu, opens the lines behind the figure.
    sgTB->installEventFilter(this);
    sgTB->setContextMenuPolicy(Qt::CustomContextMenu);
    // Right-clicking a cell first makes it current, so openJournalLines works on the clicked cell.
    // A click outside any cell does nothing.
    connect(sgTB, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const QModelIndex cell = sgTB->indexAt(at);
        if (!cell.isValid())
            return;
        sgTB->setCurrentIndex(cell);
        QMenu menu(sgTB);
        connectGuarded(menu.addAction(QStringLiteral("Journal Lines")), &QAction::triggered, this,
            [this] { openJournalLines(); });
        // exec blocks until the menu closes, which is why a local menu object will do.
        menu.exec(sgTB->viewport()->mapToGlobal(at));
    });
    // Below the place of the journal lines button (8, 70).
    btnStatements->setGeometry(8, 101, 154, 25);
    btnPrintTrialBalance->setGeometry(8, 132, 154, 25);
    btnSavePdfTrialBalance->setGeometry(8, 163, 154, 25);
    connectGuarded(btnStatements, &QPushButton::clicked, this, [this] { openStatements(); });
    connectGuarded(btnPrintTrialBalance, &QPushButton::clicked, this, [this] { printTrialBalance(); });
    connectGuarded(btnSavePdfTrialBalance, &QPushButton::clicked, this, [this] { saveTrialBalancePdf(); });
}

bool TrialBalanceTab::eventFilter(QObject* watched, QEvent* event)
{
    // The grid's cells grow narrower when its scroll bar shows: the totals' with them.
    if (watched == sgTB->viewport() && event->type() == QEvent::Resize)
        placeTotals();
    // Return and Enter are consumed (true), so the grid does not also act on the key.
    if (watched == sgTB && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            guarded([this] { openJournalLines(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool TestTrialBalanceViewAccess(const Session& session)
{
    if (session.TestAccess(QStringLiteral("trial balance"), QStringLiteral("view")))
        return true;
    Boodskap(
        QStringLiteral("The selected company/companies does not all have view access to the trial balance."));
    return false;
}

void openExportedWorkbook(const QString& path)
{
    // openUrl fails when no program is registered for the file. The message then gives the path in
    // the platform's separators.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        Boodskap(QStringLiteral("There is no program to open the workbook with.  It is saved as:\n\n")
            + QDir::toNativeSeparators(path)
            + QStringLiteral("\n\nOpen it with a spreadsheet program, such as LibreOffice Calc."));
}

void TrialBalanceTab::resizeEvent(QResizeEvent* event)
{
    // Base handling first, so the grid has already been laid out when the totals are placed.
    QWidget::resizeEvent(event);
    placeTotals();
}

void TrialBalanceTab::placeTotals()
{
    // Under the grid, its cells exactly as wide as the grid's (not under its scroll bar):
    // scrolled to the same place, every total stands under its column to the pixel.
    const QRect grid = sgTB->geometry();
    // Width is the viewport plus the totals' own frame on both sides, so the two cell areas match.
    // Example: a viewport 840 wide with a frame of 1 gives 842.
    sgTBTotals->setGeometry(
        grid.x(), grid.bottom() + 1, sgTB->viewport()->width() + 2 * sgTBTotals->frameWidth(), TotalsHeight);
    // A change of geometry can move the totals' scroll position, so it is copied from the grid
    // again.
    sgTBTotals->horizontalScrollBar()->setValue(sgTB->horizontalScrollBar()->value());
}

bool TrialBalanceTab::refresh()
{
    // Checked before anything is read or remembered; on refusal the grid is left untouched.
    if (!TestTrialBalanceViewAccess(m_books.session))
        return false;
    // Taken before showTable replaces the cells it is read from.
    const RememberedRow remembered = rememberRow(*sgTB);
    TrialBalanceRequest request;
    const BookSelection& selection = m_books.selection;
    request.companyIds = selection.companyIds();
    request.yearId = selection.yearId();
    // A negative periodId means no period is selected.
    request.periodSelected = selection.periodId() >= 0;
    // Everything is read before the grid changes, so a failed read leaves it as it was.
    TrialBalanceData data = readTrialBalance(request);
    const TrialBalanceTable table = buildTrialBalanceTable(data);
    showTable(*sgTB, table);
    m_data = std::move(data);
    // m_table is the same table the grid was filled from. linesSubject relies on that match and
    // checks it by row count.
    m_table = table;
    const QStringList totals = trialBalanceTotals(table);
    sgTBTotals->beginUpdate();
    sgTBTotals->setColumnCount(table.columnCount());
    // Totals go into row 1, one cell per entry of the list.
    for (int c = 0; c < totals.size(); ++c)
        sgTBTotals->setCell(c, 1, totals[c]);
    sgTBTotals->endUpdate();
    // sectionResized only reports changes, so after a rebuild every column's hidden state and
    // width is copied once.
    for (int c = 0; c < sgTB->columnCount(); ++c) {
        sgTBTotals->setColumnHidden(c, sgTB->isColumnHidden(c));
        if (!sgTB->isColumnHidden(c))
            sgTBTotals->setColumnWidth(c, sgTB->columnWidth(c));
    }
    placeTotals();
    // remembered.column is 0 when nothing was remembered, giving the first column.
    sgTB->setCurrentCell(remembered.column, rowToSelect(*sgTB, remembered));
    return true;
}

bool TrialBalanceTab::findRow(const QString& text, bool forward, bool again)
{
    // The view's rows are the grid's from row 1.
    const int current = sgTB->currentRow() - 1;
    // When not moving on, the start goes one step back against the direction. A search that starts
    // past `from` therefore looks at the current row first. Example: grid row 5 is view row 4;
    // going forward, from = 3, so row 4 is tested first. With `again`, from = 4 and the search
    // moves past it.
    const int from = again || current < 0 ? current : current + (forward ? -1 : 1);
    const int row = ::findRow(*sgTB->model(),
        {TB.ObjectNumber, TB.CostCentreNumber, TB.ObjectDescription, TB.CostCentreDescription,
            TB.AccountDescription},
        text, from, forward);
    if (row < 0)
        return false;
    // Converts back to a grid row. The column is clamped to 0 when none is current.
    sgTB->setCurrentCell(std::max(sgTB->currentColumn(), 0), row + 1);
    return true;
}

void TrialBalanceTab::MaakTotaleOpNaBo(int RowCounter, int Col, const Money& NewValue)
{
    // The amount just written into row RowCounter goes up the hierarchy: to the account's
    // own object, then from parent to parent, each one level up, until level 1.
    qint64 Level = levelCell(*sgTB, RowCounter).value_or(0);
    int ReverseRowCounter = RowCounter;
    auto add = [&](int row) {
        // A cell that does not parse as Money adds onto a default Money.
        const Money sum = Money::parse(sgTB->cell(Col, row)).value_or(Money()) + NewValue;
        sgTB->setCell(Col, row, sum.toString());
    };
    // Walks upward and adds only to the next row whose level is exactly one less, skipping rows at
    // other levels. Example: an unlevelled account on row 12 under level-3 row 10, with level 3 on
    // row 8, level 2 on row 6 and level 1 on row 2. The amount is added to rows 10, 6 and 2; row 8
    // is skipped, and the walk stops at level 1.
    while (ReverseRowCounter > 1) {
        --ReverseRowCounter;
        const std::optional<qint64> rowLevel = levelCell(*sgTB, ReverseRowCounter);
        if (!rowLevel)
            continue;
        if (Level == 0) {
            Level = *rowLevel;
            add(ReverseRowCounter);
        } else if (*rowLevel == Level - 1) {
            Level = *rowLevel;
            add(ReverseRowCounter);
            if (Level == 1)
                break;
        }
    }
}

void TrialBalanceTab::exportTrialBalance()
{
    // Shows the wait cursor until the function returns, including on the early returns.
    WaitCursor wait;
    // The period descriptions belong to the selected year; without one there is nothing
    // to head the amount columns with.
    const int yearId = m_books.selection.yearId();
    if (yearId <= 0) {
        Boodskap(QStringLiteral("Please select a financial year before exporting the trial balance."));
        return;
    }
    TrialBalanceExportInput input{m_books.selection.companyText(), m_books.selection.yearText(), {}};
    // One heading per period of the selected year, in the order readPeriods gives them.
    for (const TBPeriod& p : readPeriods(yearId))
        input.periods.append(p.description);
    // Row 0, the grid's headings, is not copied; the copy starts at the first body row.
    TrialBalanceTable grid(sgTB->columnCount(), sgTB->rowCount());
    for (int r = 1; r < grid.rowCount(); ++r)
        for (int c = 0; c < grid.columnCount(); ++c)
            grid.setCell(c, r, sgTB->cell(c, r));

    QString path;
    try {
        // Filled from the shipped template and written into the system's temporary folder. An
        // XlsxError from any step is shown and the export stops without a status message.
        path = ::exportTrialBalance(shippedFile(QStringLiteral("Trial Balance.xlsx")), QDir::tempPath(), grid,
            input, Money::decimalSeparator());
    } catch (const XlsxError& e) {
        Boodskap(e.message());
        return;
    }
    // Where the workbook is, every time: the desktop's program may never show it.
    emit statusMessage(QStringLiteral("Trial balance exported to ") + QDir::toNativeSeparators(path));
    openExportedWorkbook(path);
}

PrintableTable TrialBalanceTab::printable() const
{
    // The callback's rows count from the first body row, hence row + 1 for the grid row. The shade
    // is masked to 24-bit RGB without alpha. Rows without a level, or whose level has no valid
    // shade, stay unshaded.
    PrintableTable t = printableFromView(*sgTB, TB.OpeningBalance, [this](int row) {
        std::optional<unsigned> shade;
        if (const std::optional<qint64> level = levelCell(*sgTB, row + 1))
            if (const QColor c = TBLevelShade(*level); c.isValid())
                shade = c.rgb() & 0xFFFFFFu;
        return shade;
    });
    // The total row as the grid's last: in print it follows the rows it adds up.
    if (sgTB->columnCount() > TB.OpeningBalance) {
        const PrintableTable totals = printableFromView(*sgTBTotals, TB.OpeningBalance);
        t.rows << totals.rows.value(0);
        t.shades << std::nullopt;
        t.bold << true;
    }
    t.title = QStringLiteral("Trial Balance");
    const std::optional<SelectedPeriod> period = m_books.selection.period();
    // The period line is an empty string when no period is selected.
    t.headerLines = printHeaderLines(m_books.selection.companyText(), m_books.selection.yearText(),
        period ? period->description : QString(), Now());
    return t;
}

void TrialBalanceTab::printTrialBalance() { previewTable(this, printable()); }

void TrialBalanceTab::saveTrialBalancePdf()
{
    const QString path = saveTableAsPdf(this, printable(), QStringLiteral("Trial Balance"));
    // An empty path means nothing was saved, so no status message is sent.
    if (!path.isEmpty())
        emit statusMessage(QStringLiteral("Trial balance saved as ") + QDir::toNativeSeparators(path));
}

void TrialBalanceTab::openStatements()
{
    // A modal dialog, shown only when load succeeds.
    TfrmStatements statements(m_books, this);
    if (statements.load())
        statements.exec();
}

std::optional<JournalLinesSubject> TrialBalanceTab::linesSubject() const
{
    const int row = sgTB->currentRow(), column = std::max(sgTB->currentColumn(), 0);
    // No subject when no periods were read or when the current row is the headings or out of
    // range. There is also none when the grid's row count no longer matches the kept table,
    // because the journal lines are worked out from that table.
    if (!m_data.withPeriods || row < 1 || row >= m_table.rowCount() || m_table.rowCount() != sgTB->rowCount())
        return std::nullopt;
    JournalLinesSubject subject;
    subject.companyText = m_books.selection.companyText();
    subject.yearText = m_books.selection.yearText();
    const QString account = m_table.cell(TB.AccountDescription, row);
    // An object row (no account description) reads "number description". An account row reads
    // "costcentre.object account". Example: cost centre 12, object 4000, account "Sales" gives
    // "12.4000 Sales".
    subject.rowText = account.isEmpty()
        ? m_table.cell(TB.ObjectNumber, row) + QLatin1Char(' ') + m_table.cell(TB.ObjectDescription, row)
        : m_table.cell(TB.CostCentreNumber, row) + QLatin1Char('.') + m_table.cell(TB.ObjectNumber, row)
            + QLatin1Char(' ') + account;
    // When all companies are selected, the row's company name is added, if it has one.
    if (m_books.selection.isAll() && !m_table.cell(TB.CompanyName, row).isEmpty())
        subject.rowText += QStringLiteral(" (") + m_table.cell(TB.CompanyName, row) + QLatin1Char(')');
    // Amount columns take their heading from row 0. The naming columns to their left stand for the
    // whole year.
    subject.columnText = column >= TB.OpeningBalance ? m_table.cell(column, 0) : QStringLiteral("Whole year");
    subject.ranges = linesBehindCell(m_data, m_table, column, row);
    // One bar per amount column, labelled by its heading. An unparseable amount is a default
    // Money.
    for (int c = TB.OpeningBalance; c < m_table.columnCount(); ++c) {
        subject.barLabels << m_table.cell(c, 0);
        subject.barValues << Money::parse(m_table.cell(c, row)).value_or(Money());
    }
    // -1 marks no bar when the current column is not an amount column.
    subject.markedBar = column >= TB.OpeningBalance ? column - TB.OpeningBalance : -1;
    return subject;
}

TfrmJournalLines* TrialBalanceTab::openJournalLines()
{
    // The same check as refresh, so a refused user never sees the lines.
    if (!TestTrialBalanceViewAccess(m_books.session))
        return nullptr;
    const std::optional<JournalLinesSubject> subject = linesSubject();
    if (!subject) {
        Boodskap(QStringLiteral("Please select a financial period and a row of the trial balance first."));
        return nullptr;
    }
    // Parented to the top-level window rather than the tab and shown without blocking. Its
    // entryChosen is passed on as this tab's signal.
    auto* window = new TfrmJournalLines(*subject, this->window());
    connect(window, &TfrmJournalLines::entryChosen, this, &TrialBalanceTab::entryChosen);
    window->show();
    return window;
}
