/*
 * Shows the journal lines behind one trial balance cell in a window of its own. The constructor
 * cuts the subject's ranges into chunks through JournalLinesStore::chunks, so a DbError from that
 * query leaves the constructor. A JournalLinesModel built on those chunks feeds a table with fixed
 * row heights, beside a bar chart of the subject's values and a footer with the model's line count
 * and total. The footer's buttons print, save as PDF or export to a workbook from the same model.
 * Activating a row emits entryChosen for that line's entry, and the window's size and column
 * layout are read from QSettings on opening and written back on close.
 */
#include "journallines/JournalLinesWindow.h"

#include "journallines/JournalLinesModel.h"
#include "print/TablePrinter.h"
#include "standard/CompanyWindows.h"
#include "standard/Plural.h"
#include "standard/Standard.h"
#include "standard/WaitCursor.h"
#include "statements/StatementExport.h"
#include "trialbalance/TrialBalanceTab.h"
#include "trialbalance/Xlsx.h"

#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {
// Builds one bar set from the subject's values, with the labels on a category axis; each series
// and axis passes to the chart once it is added to it. A negative markedBar selects no bar;
// otherwise that bar is drawn in the selected colour.
QChart* rowChart(const JournalLinesSubject& subject)
{
    auto* set = new QBarSet(subject.rowText);
    for (const Money& m : subject.barValues)
        set->append(m.toDbString().toDouble());
    set->setSelectedColor(QColor(200, 60, 40));
    if (subject.markedBar >= 0)
        set->selectBar(subject.markedBar);
    auto* series = new QBarSeries;
    series->append(set);
    auto* chart = new QChart;
    chart->addSeries(series);
    auto* categories = new QBarCategoryAxis;
    categories->append(subject.barLabels);
    chart->addAxis(categories, Qt::AlignBottom);
    series->attachAxis(categories);
    auto* values = new QValueAxis;
    values->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(values, Qt::AlignLeft);
    series->attachAxis(values);
    // Called after the series is attached, so the rounded range is worked out from the values
    // actually shown.
    values->applyNiceNumbers();
    chart->legend()->hide();
    chart->setMargins(QMargins(4, 4, 4, 4));
    return chart;
}

// Read in the constructor and written only in closeEvent.
const QString SizeKey = QStringLiteral("frmJournalLines/size");
const QString ColumnsKey = QStringLiteral("frmJournalLines/columns");
}

TfrmJournalLines::TfrmJournalLines(const JournalLinesSubject& subject, QWidget* parent)
    : QWidget(parent, Qt::Window), lblJournalLinesTitle(named(new QLabel(this), "lblJournalLinesTitle")),
      chvJournalLines(named(new QChartView(this), "chvJournalLines")),
      dbgJournalLines(named(new QTableView(this), "dbgJournalLines")),
      lblJournalLinesCount(named(new QLabel(this), "lblJournalLinesCount")),
      lblJournalLinesTotal(named(new QLabel(this), "lblJournalLinesTotal")),
      btnPrintJournalLines(named(new QPushButton(QStringLiteral("Print..."), this), "btnPrintJournalLines")),
      btnSavePdfJournalLines(
          named(new QPushButton(QStringLiteral("Save as PDF..."), this), "btnSavePdfJournalLines")),
      btnExportJournalLines(named(new QPushButton(QStringLiteral("Export"), this), "btnExportJournalLines")),
      m_subject(subject), m_model(new JournalLinesModel(JournalLinesStore::chunks(subject.ranges), this))
{
    setObjectName(QStringLiteral("frmJournalLines"));
    markShowsCompanyData(this);
    // The window deletes itself once closed, so closeEvent is the last point at which its state
    // can still be saved.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Journal Lines - %1 - %2").arg(subject.rowText, subject.columnText));
    lblJournalLinesTitle->setText(subject.rowText + QStringLiteral(": ") + subject.columnText);
    QFont bold = lblJournalLinesTitle->font();
    bold.setBold(true);
    lblJournalLinesTitle->setFont(bold);

    chvJournalLines->setChart(rowChart(subject));
    chvJournalLines->setRenderHint(QPainter::Antialiasing);
    chvJournalLines->setMinimumHeight(170);
    chvJournalLines->setMaximumHeight(220);

    dbgJournalLines->setModel(m_model);
    dbgJournalLines->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgJournalLines->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgJournalLines->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgJournalLines->setTabKeyNavigation(false);
    dbgJournalLines->verticalHeader()->hide();
    // Every row the same height: the view then asks only for the rows in sight, which is
    // what lets it page through hundreds of thousands of lines.
    dbgJournalLines->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    dbgJournalLines->verticalHeader()->setDefaultSectionSize(20);
    dbgJournalLines->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Minimum pixel widths, one for each column in model order; the loop below indexes this array
    // up to ColumnCount, so it needs at least that many entries.
    const int widths[] = {90, 100, 170, 95, 150, 170, 95, 105};
    // Each heading whole at least; the rows are not measured, there may be a million.
    for (int c = 0; c < JournalLinesModel::ColumnCount; ++c)
        dbgJournalLines->setColumnWidth(
            c, std::max(widths[c], dbgJournalLines->horizontalHeader()->sectionSizeHint(c)));

    // The count uses the locale's digit grouping, for example 12345 becomes "12,345 lines" in an
    // English locale, followed by the noun that fits that count.
    lblJournalLinesCount->setText(QStringLiteral("%1 %2").arg(QLocale().toString(m_model->lineCount()),
        nounFor(m_model->lineCount(), QStringLiteral("line"), QStringLiteral("lines"))));
    const Money& total = m_model->total();
    // A zero total is shown as "0" rather than in Money's own formatting.
    lblJournalLinesTotal->setText(
        QStringLiteral("Total: ") + (total.isZero() ? QStringLiteral("0") : total.toString()));

    auto* foot = new QHBoxLayout;
    foot->addWidget(lblJournalLinesCount);
    foot->addStretch();
    foot->addWidget(lblJournalLinesTotal);
    foot->addSpacing(16);
    foot->addWidget(btnPrintJournalLines);
    foot->addWidget(btnSavePdfJournalLines);
    foot->addWidget(btnExportJournalLines);
    connectGuarded(btnPrintJournalLines, &QPushButton::clicked, this, [this] { printLines(); });
    connectGuarded(btnSavePdfJournalLines, &QPushButton::clicked, this, [this] { saveLinesPdf(); });
    connectGuarded(btnExportJournalLines, &QPushButton::clicked, this, [this] { exportLines(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblJournalLinesTitle);
    layout->addWidget(chvJournalLines);
    layout->addWidget(dbgJournalLines, 1);
    layout->addLayout(foot);

    // Escape closes it, as it closes the program's dialogs.
    auto* close = new QAction(this);
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    // WindowShortcut makes Escape work from whichever widget in this window has focus.
    close->setShortcutContext(Qt::WindowShortcut);
    addAction(close);
    connect(close, &QAction::triggered, this, &QWidget::close);

    connectGuarded(dbgJournalLines, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        // line() may give null for a row, and then nothing is emitted.
        if (const JournalLineRow* l = m_model->line(index.row()))
            emit entryChosen(l->companyId, l->companyName, l->number, l->date);
    });
    // Said after the paint that met it, not inside it.
    connect(
        m_model, &JournalLinesModel::loadFailed, this,
        [](const QString& message) { ShowStandardError(message); }, Qt::QueuedConnection);

    QSettings settings;
    // Falls back to 1180×640 when no size has been saved. When no header state is stored,
    // restoreState fails and keeps the widths set above.
    resize(settings.value(SizeKey, QSize(1180, 640)).toSize());
    dbgJournalLines->horizontalHeader()->restoreState(settings.value(ColumnsKey).toByteArray());
    dbgJournalLines->setFocus();
    // Only a non-empty table gets a current row, so an empty model is never asked for index (0,
    // 0).
    if (m_model->lineCount() > 0)
        dbgJournalLines->setCurrentIndex(m_model->index(0, 0));
}

// Saves the size and the header's state, which holds column widths and order, then lets the close
// go ahead.
void TfrmJournalLines::closeEvent(QCloseEvent* event)
{
    QSettings settings;
    settings.setValue(SizeKey, size());
    settings.setValue(ColumnsKey, dbgJournalLines->horizontalHeader()->saveState());
    event->accept();
}

// The same text as the window title. It serves as the printed title, the suggested PDF file name
// and the workbook's title.
QString TfrmJournalLines::title() const
{
    return QStringLiteral("Journal Lines - %1 - %2").arg(m_subject.rowText, m_subject.columnText);
}

PrintableTable TfrmJournalLines::printable() const
{
    // printableFromView reads the display text of every row in the model, which can be many, so
    // the wait cursor stays up for the whole build.
    WaitCursor wait;
    PrintableTable t = printableFromView(*dbgJournalLines);
    t.title = title();
    // printTable draws the last of these header lines to the right of the title and joins the
    // others into the line beneath it.
    t.headerLines = printHeaderLines(m_subject.companyText, m_subject.yearText, {}, Now());
    return t;
}

void TfrmJournalLines::printLines() { previewTable(this, printable()); }

void TfrmJournalLines::saveLinesPdf() { saveTableAsPdf(this, printable(), title()); }

// Fills a grid of ColumnCount columns by lineCount + 1 rows: row 0 holds the headings and each
// following row holds one journal line. It is written from the shipped template into the temp
// folder and then opened; an XlsxError is shown to the user and nothing is opened.
void TfrmJournalLines::exportLines()
{
    WaitCursor wait;
    // The figures' own texts, so that the workbook holds numbers.
    TrialBalanceTable cells(JournalLinesModel::ColumnCount, int(m_model->lineCount()) + 1);
    for (int c = 0; c < JournalLinesModel::ColumnCount; ++c)
        cells.setCell(c, 0, m_model->headerData(c, Qt::Horizontal).toString());
    for (int r = 0; r < m_model->lineCount(); ++r)
        for (int c = 0; c < JournalLinesModel::ColumnCount; ++c)
            cells.setCell(c, r + 1, m_model->index(r, c).data(JournalLinesModel::ExactTextRole).toString());
    QString path;
    try {
        path = ::exportStatement(shippedFile(QStringLiteral("Statement.xlsx")), QDir::tempPath(), cells,
            {title(), m_subject.companyText, m_subject.yearText}, Money::decimalSeparator());
    } catch (const XlsxError& e) {
        Boodskap(e.message());
        return;
    }
    openExportedWorkbook(path);
}
