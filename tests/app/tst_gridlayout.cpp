// The grids whose first columns stay in sight read as one grid: where the fixed and the
// scrolling part draw each row and the headings, where the trial balance's total row
// draws its columns, what is in sight at the designed size, the widths kept per column
// and the journal list ordered by its headings. On the demo books, in the real windows.
#include "../journal/JournalTesting.h"
#include "SetupTestHelpers.h"
#include "TestSupport.h"
#include "TrialBalanceTesting.h"

#include "db/Query.h"
#include "standard/DataGrid.h"
#include "standard/FrozenColumns.h"
#include "trialbalance/TrialBalanceTab.h"

#include <QDir>
#include <QFile>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QTemporaryDir>

namespace {
// Where a part draws each row that shows in it: row, top in the window and height.
QStringList drawnRows(const QTableView* part, int column)
{
    QStringList rows;
    const QAbstractItemModel* m = part->model();
    const QRect shown = part->viewport()->rect();
    for (int r = 0; r < m->rowCount(); ++r) {
        const QRect cell = part->visualRect(m->index(r, column));
        if (cell.isEmpty() || !shown.intersects(cell))
            continue;
        const QPoint at = part->viewport()->mapTo(part->window(), cell.topLeft());
        rows << QStringLiteral("row %1 at %2, %3 high").arg(r).arg(at.y()).arg(cell.height());
    }
    return rows;
}

QString drawnHeadings(const QTableView* part)
{
    const QHeaderView* h = part->horizontalHeader();
    if (!h->isVisible())
        return QStringLiteral("no headings");
    return QStringLiteral("headings at %1, %2 high")
        .arg(h->mapTo(part->window(), QPoint()).y())
        .arg(h->height());
}

// The grid's fixed part, found as a user sees it: the view laid over its left edge.
const QTableView* fixedPart(const QTableView* grid)
{
    return grid->findChild<QTableView*>(grid->objectName() + QStringLiteral("Frozen"));
}

// The columns the fixed part shows, left to right; none while it is not shown.
QList<int> fixedColumns(const QTableView* grid)
{
    QList<int> columns;
    const QTableView* part = fixedPart(grid);
    if (!part || !part->isVisible())
        return columns;
    const QHeaderView* h = part->horizontalHeader();
    for (int v = 0; v < h->count(); ++v)
        if (const int c = h->logicalIndex(v); !part->isColumnHidden(c))
            columns << c;
    return columns;
}

// Where each shown column of a grid is drawn, by the part that shows it: left edge in
// the window and width.
QStringList drawnColumns(const QTableView* grid)
{
    const QList<int> fixed = fixedColumns(grid);
    QStringList columns;
    const QHeaderView* h = grid->horizontalHeader();
    for (int v = 0; v < h->count(); ++v) {
        const int c = h->logicalIndex(v);
        if (grid->isColumnHidden(c))
            continue;
        const QTableView* part = fixed.contains(c) ? fixedPart(grid) : grid;
        const QPoint at = part->viewport()->mapTo(grid->window(), QPoint(part->columnViewportPosition(c), 0));
        columns << QStringLiteral("column %1 at %2, %3 wide").arg(c).arg(at.x()).arg(part->columnWidth(c));
    }
    return columns;
}

// A column of the scrolling part in sight: the rightmost one shown beside the fixed part.
int scrollingColumnInSight(const QTableView* grid)
{
    const QList<int> fixed = fixedColumns(grid);
    const QTableView* part = fixedPart(grid);
    const int edge = fixed.isEmpty() ? 0 : part->width();
    const QHeaderView* h = grid->horizontalHeader();
    for (int v = h->count() - 1; v >= 0; --v) {
        const int c = h->logicalIndex(v), x = grid->columnViewportPosition(c);
        if (!grid->isColumnHidden(c) && !fixed.contains(c) && x < grid->viewport()->width()
            && x + grid->columnWidth(c) > edge)
            return c;
    }
    return -1;
}

// The two parts of the grid draw every row at one height and place, under one row of
// headings; a click on a row of the fixed part selects the row drawn beside it; the
// grid's total row, if any, draws each column where the grid does.
void checkOneGrid(QTableView* grid, QTableView* totals = nullptr)
{
    QCoreApplication::processEvents();
    const QList<int> fixed = fixedColumns(grid);
    QVERIFY2(!fixed.isEmpty(), "nothing is fixed");
    const QTableView* part = fixedPart(grid);
    const int scrolling = scrollingColumnInSight(grid);
    QVERIFY(scrolling >= 0);
    const QStringList left = drawnRows(part, fixed.first());
    const QStringList right = drawnRows(grid, scrolling);
    QVERIFY(left.size() > 3);
    QCOMPARE(left, right);
    QCOMPARE(drawnHeadings(part), drawnHeadings(grid));
    QVERIFY(drawnHeadings(grid) != QLatin1String("no headings"));
    QCOMPARE(part->viewport()->mapTo(grid, QPoint()).x(), grid->viewport()->x());

    // A click on the fixed part, a few rows down, selects the row drawn beside it.
    const int row = grid->rowAt(grid->viewport()->height() / 2);
    const QModelIndex cell = part->model()->index(row, fixed.first());
    QTest::mouseClick(part->viewport(), Qt::LeftButton, {}, part->visualRect(cell).center());
    QCOMPARE(grid->currentIndex().row(), row);
    QVERIFY(grid->selectionModel()->isRowSelected(row, {}));
    QCOMPARE(drawnRows(part, fixed.first()), drawnRows(grid, scrolling));

    if (totals) {
        QCoreApplication::processEvents();
        QCOMPARE(fixedColumns(totals), fixed);
        QCOMPARE(drawnColumns(totals), drawnColumns(grid));
        QCOMPARE(totals->viewport()->width(), grid->viewport()->width());
    }
}

// Checks a grid in the window as it is now and says when, should it fail.
#define CHECK_GRID(when, ...)                                                                                \
    do {                                                                                                     \
        checkOneGrid(__VA_ARGS__);                                                                           \
        if (QTest::currentTestFailed()) {                                                                    \
            qWarning("The grid's parts part ways %s", when);                                                 \
            return;                                                                                          \
        }                                                                                                    \
    } while (false)

// The demo books with many more entries in the current period than fit on a page, the
// main window logged in on them at its designed size.
struct DemoBooks : World {
    int demoUser = 0;
    DemoBooks()
    {
        db.execFile(databaseFile("demo.sql"));
        demoUser = db.scalar("SELECT ID FROM wp_users WHERE user_login = 'demo'").toInt();
        const int company = db.scalar("SELECT id FROM companies").toInt();
        const QDate day = db.scalar("SELECT MAX(`transaction date`) FROM transactions").toDate();
        const auto account = [&](int centre, int object) {
            return db
                .scalar(QStringLiteral("SELECT a.id FROM accounts a JOIN `cost centres` c ON c.id = "
                                       "a.`cost centre id` JOIN objects o ON o.id = a.`object id` WHERE "
                                       "c.`cost centre number` = %1 AND o.`object number` = %2")
                            .arg(centre)
                            .arg(object))
                .toInt();
        };
        const int bank = account(1, 11111), sales = account(2, 41111);
        for (int n = 10; n < 130; ++n) {
            const QString amount = QString::number(n * 7) + ".25";
            db.addEntry(
                company, n, day, {{bank, amount}, {sales, "-" + amount}}, QStringLiteral("Sale %1").arg(n));
        }
        w.Login(demoUser);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
    }
};
}

class TestGridLayout : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        initTestApplication();
        QVERIFY2(QGuiApplication::primaryScreen()->size().width() >= 1600, "the test's screen is too small");
    }
    void cleanup()
    {
        QDir(layoutDir()).removeRecursively();
        QSettings().clear();
    }

    // At the designed size, larger, with columns hidden, after a refresh and after paging
    // down, every row of the fixed part is drawn beside the same row of the scrolling part,
    // under one row of headings, and the totals stand under their columns.
    void fixedAndScrollingPartsLineUp_data()
    {
        QTest::addColumn<bool>("trialBalance");
        QTest::newRow("trial balance") << true;
        QTest::newRow("journal list") << false;
    }
    void fixedAndScrollingPartsLineUp()
    {
        QFETCH(bool, trialBalance);
        DemoBooks b;
        QTableView* grid = trialBalance ? static_cast<QTableView*>(b.w.sgTB) : b.w.dbgJournalEntries;
        QTableView* totals = trialBalance ? b.w.tsTrialBalance->sgTBTotals : nullptr;
        if (trialBalance)
            showTrialBalance(b.w);
        else
            showJournalEntries(b.w);
        QCOMPARE(b.w.size(), QSize(1046, 531));
        CHECK_GRID("at the designed size", grid, totals);

        b.w.RefreshFilters();
        CHECK_GRID("after a refresh", grid, totals);

        const QStringList hide = trialBalance
            ? QStringList{"Posting Type", "Classification", "Company Name", "Use For Account"}
            : QStringList{"Posted", "Created By", "Edited By", "Posted By"};
        for (const QString& title : hide)
            toggleColumnFromMenu(grid, title);
        CHECK_GRID("after hiding four columns", grid, totals);

        grid->setFocus();
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(grid, Qt::Key_PageDown);
        QVERIFY(grid->verticalScrollBar()->value() > 0);
        grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
        CHECK_GRID("after scrolling three pages down and to the right", grid, totals);

        for (const QString& title : hide)
            toggleColumnFromMenu(grid, title);
        b.w.showMaximized();
        QTRY_VERIFY(b.w.width() > 1500);
        CHECK_GRID("maximised", grid, totals);
        b.w.RefreshFilters();
        CHECK_GRID("maximised, after a refresh", grid, totals);
    }

    // At the designed size, with every column shown, an object's number and description
    // and its last period's amount are in sight on one line once the amounts are scrolled
    // to their end; the fixed part takes no more than about two fifths of the grid.
    void amountsInSightBesideTheirRow()
    {
        DemoBooks b;
        showTrialBalance(b.w);
        StringGrid* g = b.w.sgTB;
        for (int c = 0; c < g->columnCount(); ++c)
            QVERIFY(!g->isColumnHidden(c));
        const FrozenColumns* fixed = FrozenColumns::of(g);
        QVERIFY2(fixed->fixedColumns()
                == (QList<int>{TB.ObjectNumber, TB.ObjectDescription, TB.AccountDescription}),
            qPrintable(QString("widths %1 %2 %3 of %4")
                           .arg(g->columnWidth(TB.ObjectNumber))
                           .arg(g->columnWidth(TB.ObjectDescription))
                           .arg(g->columnWidth(TB.AccountDescription))
                           .arg(g->viewport()->width())));
        QVERIFY(fixed->width() <= g->viewport()->width() * FrozenColumns::MostFixedPercent / 100);
        int row = 1;
        while (row < g->rowCount()
            && !(g->cell(TB.ObjectNumber, row) == "11100" && g->cell(TB.Level, row) != ""))
            ++row;
        QVERIFY(row < g->rowCount());
        const int last = g->columnCount() - 1;
        g->setCurrentCell(last, row);
        QCoreApplication::processEvents();

        const QRect cells(g->viewport()->mapTo(&b.w, QPoint()), g->viewport()->size());
        const auto drawn = [&](int column) {
            const QTableView* part = fixed->fixedColumns().contains(column) ? fixed->view() : g;
            const QRect r = part->visualRect(g->model()->index(row - 1, column));
            return QRect(part->viewport()->mapTo(&b.w, r.topLeft()), r.size());
        };
        const QRect number = drawn(TB.ObjectNumber), description = drawn(TB.ObjectDescription),
                    amount = drawn(last);
        for (const QRect& r : {number, description, amount})
            QVERIFY2(cells.contains(r),
                qPrintable(QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())));
        QCOMPARE(description.top(), number.top());
        QCOMPARE(amount.top(), number.top());
        QCOMPARE(amount.height(), number.height());
        // Beside the fixed part, not under it.
        QVERIFY(amount.left() >= fixed->view()->mapTo(&b.w, QPoint(fixed->width(), 0)).x());
        QCOMPARE(g->cell(TB.ObjectDescription, row), QStringLiteral("Cash and cash equivalents"));
        QVERIFY(!g->cell(last, row).isEmpty());
    }

    // "Keep in sight" in a heading's menu adds its column to the fixed part or takes it out;
    // the choice outlives the program.
    void keepInSightFromTheHeading()
    {
        DemoBooks b;
        showTrialBalance(b.w);
        const auto fixedOf = [](const TfrmMain& w) { return FrozenColumns::of(w.sgTB)->fixedColumns(); };
        // The heading of Account Description, third from the left.
        const QHeaderView* h = b.w.sgTB->horizontalHeader();
        const QPoint account(h->sectionViewportPosition(TB.AccountDescription) + 5, 5);
        toggleColumnFromMenu(b.w.sgTB, "Keep in sight", account);
        QCOMPARE(fixedOf(b.w), (QList<int>{TB.ObjectNumber, TB.ObjectDescription}));
        const QPoint level(h->sectionViewportPosition(TB.Level) + 5, 5);
        toggleColumnFromMenu(b.w.sgTB, "Keep in sight", level);
        QCOMPARE(fixedOf(b.w), (QList<int>{TB.ObjectNumber, TB.ObjectDescription, TB.Level}));
        b.w.close();
        TfrmMain next;
        next.Login(b.demoUser);
        next.show();
        QVERIFY(QTest::qWaitForWindowExposed(&next));
        showTrialBalance(next);
        QCOMPARE(fixedOf(next), (QList<int>{TB.ObjectNumber, TB.ObjectDescription, TB.Level}));
        CHECK_GRID("with other columns kept", next.sgTB, next.tsTrialBalance->sgTBTotals);
    }

    // A width dragged while columns are hidden comes back on its own column at the next
    // start, and a hidden column shows again at its own width; the grid file holds one
    // line per column, hidden ones included.
    void widthsStayWithTheirColumns()
    {
        QList<int> tbWidths, listWidths;
        int classification = 0, posted = 0;
        DemoBooks b;
        {
            showTrialBalance(b.w);
            StringGrid* g = b.w.sgTB;
            classification = g->columnWidth(TB.Classification);
            toggleColumnFromMenu(g, "Posting Type");
            toggleColumnFromMenu(g, "Classification");
            // Dragged on the heading where it shows: the fixed part's, and the grid's own.
            FrozenColumns::of(g)->view()->horizontalHeader()->resizeSection(TB.AccountDescription, 234);
            g->horizontalHeader()->resizeSection(TB.Level, 77);
            for (int c = 0; c < g->columnCount(); ++c)
                tbWidths << g->keptColumnWidth(c);
            QCOMPARE(tbWidths[TB.AccountDescription], 234);

            showJournalEntries(b.w);
            DataGrid* list = b.w.dbgJournalEntries;
            posted = list->gridColumnWidth(4);
            toggleColumnFromMenu(list, "Posted");
            list->horizontalHeader()->resizeSection(b.w.qrTransactions->fieldIndex("posted by"), 99);
            for (int n = 0; n < list->columns().size(); ++n)
                listWidths << list->gridColumnWidth(n);
            QCOMPARE(listWidths[7], 99);
            QCOMPARE(listWidths[4], posted);
            b.w.close();
        }
        QFile file(layoutDir() + "sgTB.txt");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray saved = file.readAll();
        QCOMPARE(saved.split('\n').size() - 1, tbWidths.size());

        TfrmMain next;
        next.Login(b.demoUser);
        showTrialBalance(next);
        // The designed ten columns take the file's widths; the amounts start anew.
        for (int c = 0; c < TB.OpeningBalance; ++c)
            QCOMPARE(next.sgTB->keptColumnWidth(c), tbWidths[c]);
        QVERIFY(next.sgTB->isColumnHidden(TB.Classification));
        toggleColumnFromMenu(next.sgTB, "Classification");
        QCOMPARE(next.sgTB->columnWidth(TB.Classification), classification);
        QCOMPARE(next.sgTB->columnWidth(TB.AccountDescription), 234);

        showJournalEntries(next);
        for (int n = 0; n < listWidths.size(); ++n)
            QCOMPARE(next.dbgJournalEntries->gridColumnWidth(n), listWidths[n]);
        toggleColumnFromMenu(next.dbgJournalEntries, "Posted");
        QCOMPARE(next.dbgJournalEntries->columnWidth(next.qrTransactions->fieldIndex("posted")), posted);
    }
};

// A screen as large as a common desktop's, so that the main window maximised is larger
// than its designed size (the offscreen platform's own screen is smaller).
int main(int argc, char** argv)
{
    QTemporaryDir dir;
    QFile config(dir.filePath("screens.json"));
    if (!config.open(QIODevice::WriteOnly)
        || config.write(R"({"screens": [{"name": "desk", "x": 0, "y": 0, "width": 1920, "height": 1080,
            "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
            < 0)
        return 1;
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    QApplication app(argc, argv);
    TestGridLayout test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gridlayout.moc"
