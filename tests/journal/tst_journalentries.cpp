/*
 * Tests the main window's journal entries tab: which entries the list shows and with what sums,
 * the label shown when it is empty, the "All" company choice, the access and period checks on the
 * new entry button, a save reaching both the list and the trial balance, ordering by heading
 * clicks, and keeping column widths. Each test builds its own JournalBooks, and init fixes the
 * clock at 9:00 on JournalToday, so period choice and shown dates stay stable. The helpers write
 * to the database directly, click headings as a user would and read entry numbers from the grid.
 */
#include "JournalTesting.h"
#include "SetupTestHelpers.h"
#include "TestSupport.h"

#include "db/Query.h"
#include "standard/DataGrid.h"
#include "standard/FrozenColumns.h"
#include "trialbalance/TrialBalanceColumns.h"

#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {
// Sets the creator straight in the row so the "Created By" column has a value. It matches on
// transaction number alone, so every company's entry with that number is changed; it is only
// called where there is one company.
void setCreatedBy(const JournalBooks& b, int number, int user)
{
    b.db.exec(QStringLiteral("UPDATE transactions SET `created by` = %1 WHERE `transaction number` = %2")
                  .arg(user)
                  .arg(number));
}

// The main window keeps the list's layout in this file, so it is removed before and after the run,
// and widths set in columnWidthsAreKept cannot leak into other runs.
QString layoutFile() { return layoutDir() + QStringLiteral("dbgJournalEntries.txt"); }

// A user's click on a column's heading, on the part of the grid that shows it.
void clickHeading(DataGrid* grid, const QString& field)
{
    // Assumes the grid's model is a Query; the column is looked up by database field name, not by
    // shown title.
    const int column = qobject_cast<Query*>(grid->model())->fieldIndex(field);
    const FrozenColumns* fixed = FrozenColumns::of(grid);
    // Frozen columns are drawn by a separate view laid over the grid, and the grid's own header is
    // covered there, so the click goes to the header of whichever view shows the column.
    const QTableView* part = fixed && fixed->fixedColumns().contains(column) ? fixed->view() : grid;
    QHeaderView* h = part->horizontalHeader();
    QVERIFY(h->isVisible());
    // The middle of the section in viewport coordinates; sectionViewportPosition already accounts
    // for horizontal scrolling.
    const QPoint at(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
}

// Column 1 is "Journal Entry Number", so this yields texts such as "JE 10" in shown order.
QStringList numbersShown(const DataGrid* grid)
{
    QStringList numbers;
    for (const QStringList& row : shownRows(grid))
        numbers << row[1];
    return numbers;
}
}

class TestJournalEntries : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        initTestApplication();
        // Starts from the designed widths, with no layout left by an earlier run.
        QFile::remove(layoutFile());
    }
    void cleanupTestCase() { QFile::remove(layoutFile()); }
    void init() { SetClockForTesting(QDateTime(JournalToday, QTime(9, 0))); }
    void cleanup() { SetClockForTesting({}); }

    // The period's entries, both ends included, one row each with its sums, in the order
    // of the shown text; the titles and widths of the list.
    void listShowsThePeriodsEntries()
    {
        JournalBooks b;
        const int bob = b.db.addUser("bob", "bob@example.com", "secret");
        // Three lines sum to one row: debit 150.25, credit -100 + -50.25 = -150.25.
        b.db.addEntry(b.company, 2, QDate(2026, 12, 1),
            {{b.bank, "150.25"}, {b.sales, "-100"}, {b.sales, "-50.25"}}, "First day");
        b.db.addEntry(b.company, 10, QDate(2026, 12, 31), {{b.bank, "-7"}, {b.sales, "7"}}, "Last day");
        // 30 Nov and 1 Jan lie just outside December and are not expected. Entry 5, which has no
        // lines, is not expected either.
        b.db.addEntry(b.company, 3, QDate(2026, 11, 30), {{b.bank, "1"}, {b.sales, "-1"}}, "Day before");
        b.db.addEntry(b.company, 4, QDate(2027, 1, 1), {{b.bank, "1"}, {b.sales, "-1"}}, "Day after");
        b.db.addEntry(b.company, 5, QDate(2026, 12, 5), {}, "No lines");
        setCreatedBy(b, 2, b.user);
        setCreatedBy(b, 10, bob);
        // Gives entry 10 an editor (ann) and a poster (bob) and marks it posted, which fills the
        // last three text columns of its row.
        b.db.exec(QStringLiteral("UPDATE transactions SET `edited by` = %1, `posted by` = %2, posted = 'Yes' "
                                 "WHERE `transaction number` = 10")
                      .arg(b.user)
                      .arg(bob));
        MessageLog& log = b.log;
        TfrmMain& w = b.w;
        showJournalEntries(w);
        QVERIFY2(log.messages.isEmpty() && log.errors.isEmpty(),
            qPrintable((log.messages + log.errors).join('\n')));
        QVERIFY(w.dbgJournalEntries->isVisibleTo(&w));
        QCOMPARE(shownTitles(w.dbgJournalEntries),
            (QStringList{"Company Name", "Journal Entry Number", "Journal Entry Date",
                "Journal Entry Description", "Posted", "Created By", "Edited By", "Posted By", "Debit Amount",
                "Credit Amount"}));
        // The designed widths, widened only where this font needs it for the whole title.
        const QList<int> designed{95, 117, 108, 129, 50, 63, 58, 68, 78, 77};
        // A width must be at least the designed one and wider than its title. It must equal the
        // designed width exactly only when that width leaves more than 20 pixels to spare; e.g. a
        // title measuring 60 with 95 designed needs exactly 95.
        const QFontMetrics header(w.dbgJournalEntries->horizontalHeader()->font());
        for (int i = 0; i < designed.size(); ++i) {
            const int width = w.dbgJournalEntries->gridColumnWidth(i);
            const int title = header.horizontalAdvance(shownTitles(w.dbgJournalEntries)[i]);
            QVERIFY2(width >= designed[i] && width > title, qPrintable(QString::number(i)));
            if (designed[i] > title + 20)
                QCOMPARE(width, designed[i]);
        }
        // JE 10 comes before JE 2 because the order is that of the texts: "JE 1" sorts before "JE
        // 2".
        QCOMPARE(shownRows(w.dbgJournalEntries),
            (QList<QStringList>{
                {"Acme", "JE 10", "31/12/2026", "Last day", "Yes", "bob", "ann", "bob", "7", "-7"},
                {"Acme", "JE 2", "01/12/2026", "First day", "No", "ann", "", "", "150.25", "-150.25"}}));
    }

    // Nothing to show uncovers the label; without a period nothing is shown even though
    // the company has entries.
    void emptyListShowsItsLabel()
    {
        JournalBooks b;
        MessageLog& log = b.log;
        TfrmMain& w = b.w;
        showJournalEntries(w);
        // With no entries the grid is hidden and the label takes its place.
        QVERIFY(!w.dbgJournalEntries->isVisibleTo(&w));
        QVERIFY(w.lblJournalEntryInfo->isVisibleTo(&w));
        QCOMPARE(w.lblJournalEntryInfo->text(), QStringLiteral("~ No journal entries ~"));

        b.db.addEntry(b.company, 1, JournalToday, {{b.bank, "1"}, {b.sales, "-1"}});
        showJournalEntries(w);
        QVERIFY(w.dbgJournalEntries->isVisibleTo(&w));
        // Index -1 leaves no period chosen, so the refresh shows nothing even though entry 1
        // exists.
        w.cbFinancialPeriod->setCurrentIndex(-1);
        w.RefreshFilterstsJournalEntries();
        QVERIFY(!w.dbgJournalEntries->isVisibleTo(&w));
        QVERIFY(log.messages.isEmpty());
    }

    // Under "All" two companies' entries with the same number are two rows, each with its
    // own sums.
    void allCompaniesListEachEntryOnItsOwn()
    {
        JournalBooks b("Create", false);
        const int beta = b.db.addCompany("Beta");
        b.db.addAccess(b.user, beta, "Yes", "Yes", "View", "View");
        const int centre = b.db.addCostCentre(beta, 10, "Main");
        const int betaBank = b.db.addAccount(centre, b.bankObject, "Beta bank");
        const int betaSales = b.db.addAccount(centre, b.salesObject, "Beta sales");
        // Beta needs its own year so the period shown also covers its entries.
        b.db.addYear(beta, "2026", QDate(2026, 3, 1));
        b.db.addEntry(b.company, 1, JournalToday, {{b.bank, "100"}, {b.sales, "-100"}}, "Acme one");
        b.db.addEntry(beta, 1, JournalToday, {{betaBank, "7"}, {betaSales, "-7"}}, "Beta one");
        b.db.addEntry(beta, 2, JournalToday, {{betaBank, "3"}, {betaSales, "-3"}}, "Beta two");
        MessageLog& log = b.log;
        TfrmMain& w = b.w;
        w.Login(b.user);
        // The user has access to two companies, so login leaves the combo on "All".
        QCOMPARE(w.cbCompany->currentText(), QStringLiteral("All"));
        showJournalEntries(w);
        QVERIFY(log.messages.isEmpty());
        const auto rows = shownRows(w.dbgJournalEntries);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].mid(0, 4), (QStringList{"Acme", "JE 1", "10/12/2026", "Acme one"}));
        // Columns 8 on are the debit and credit sums, kept apart for the two entries numbered 1.
        QCOMPARE(rows[0].mid(8), (QStringList{"100", "-100"}));
        QCOMPARE(rows[1].mid(0, 4), (QStringList{"Beta", "JE 1", "10/12/2026", "Beta one"}));
        QCOMPARE(rows[1].mid(8), (QStringList{"7", "-7"}));
        QCOMPARE(rows[2][1], QStringLiteral("JE 2"));

        // One company: only its own.
        w.cbCompany->setCurrentIndex(w.cbCompany->findText("Beta"));
        // Changing the combo alone is not enough; RefreshFilters reloads the list for Beta.
        w.RefreshFilters();
        QCOMPARE(shownRows(w.dbgJournalEntries).size(), 2);
    }

    void withoutTheViewRightTheTabSendsBackToWelcome()
    {
        JournalBooks b("No access");
        MessageLog& log = b.log;
        TfrmMain& w = b.w;
        // Choosing the tab without the view right is undone at once, back to the welcome tab, with
        // one message.
        w.pcMain->setCurrentWidget(w.tsJournalEntries);
        QCOMPARE(w.pcMain->currentWidget(), w.tsWelcome);
        QCOMPARE(log.messages,
            QStringList{"The selected company/companies does not all have view access to journal entries."});
    }

    // The button's four checks in order; each shows its message, moves the focus where
    // the Part says and opens no window.
    void newEntryButtonChecks_data()
    {
        QTest::addColumn<QString>("case_");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // An empty focus means the focus stays on the button itself.
        QTest::newRow("all companies") << "all"
                                       << "Please select/create a spesific company first."
                                       << "cbCompany";
        // A user who may only view: the closed period is reported first.
        QTest::newRow("period closed")
            << "closed"
            << "The current selected period is not open for transaction entry.  Please select an open financial period."
            << "cbFinancialPeriod";
        QTest::newRow("view right only")
            << "view"
            << "You must have \"create\" access to journal entries on this company to access this function."
            << "";
        QTest::newRow("no accounts")
            << "no accounts"
            << "No accounts exist for this company.  Please create accounts before you can create journal entries."
            << "";
    }
    void newEntryButtonChecks()
    {
        QFETCH(QString, case_);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        // Both the "view" and "closed" cases log in with only the view right. "closed" still
        // expects the period message, which shows that the period check comes before the rights
        // check.
        JournalBooks b(case_ == "view" || case_ == "closed" ? "View" : "Create", false);
        if (case_ == "all") {
            const int beta = b.db.addCompany("Beta");
            b.db.addAccess(b.user, beta);
        } else if (case_ == "closed") {
            // Closes every period of the books.
            b.db.exec("UPDATE `financial periods` SET `period open` = 'No'");
        } else if (case_ == "no accounts") {
            b.db.exec("DELETE FROM accounts");
        }
        MessageLog& log = b.log;
        TfrmMain& w = b.w;
        // The window is shown and exposed so that focus changes can be observed.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.Login(b.user);
        showJournalEntries(w);
        // Only the message from the click should be compared, not any from login or showing the
        // tab.
        log.clear();
        // Starting with the focus on the button lets the test see whether a check moved it.
        w.btnNewJournalEntry->setFocus();
        // onNextModal records whether any dialog ran; none may open after a failed check.
        auto modal = onNextModal();
        w.btnNewJournalEntry->click();
        // Events queued by the click are handled before the focus is read.
        QCoreApplication::processEvents();
        QVERIFY(!modal->ran);
        QCOMPARE(log.messages, QStringList{message});
        QCOMPARE(QApplication::focusWidget()->objectName(),
            focus.isEmpty() ? QStringLiteral("btnNewJournalEntry") : focus);
    }

    // The user's road: the button opens the window, a balanced entry is saved, the list
    // shows it at once and the trial balance carries its amounts in the period's column.
    void enteredEntryShowsInTheListAndTheTrialBalance()
    {
        JournalBooks b;
        MessageLog& log = b.log;
        TfrmMain& w = b.w;
        showJournalEntries(w);
        QVERIFY(!w.dbgJournalEntries->isVisibleTo(&w));
        // The callback runs inside the modal window: it types a balanced entry and saves, and the
        // window must close.
        auto modal = onNextModal([](QDialog* d) {
            auto* f = qobject_cast<TfrmJournalEntry*>(d);
            QVERIFY(f);
            typeBalancedEntry(*f);
            f->btnOK->click();
            QVERIFY(!f->isVisible());
        });
        w.btnNewJournalEntry->click();
        QVERIFY(modal->ran);
        QCOMPARE(modal->title, QStringLiteral("New Journal Entry"));
        QVERIFY2(log.messages.isEmpty() && log.errors.isEmpty(),
            qPrintable((log.messages + log.errors).join('\n')));
        // The save appears at once, numbered 1001, without any refresh by the test.
        QCOMPARE(shownRows(w.dbgJournalEntries),
            (QList<QStringList>{
                {"Acme", "JE 1001", "10/12/2026", "Cash sale", "No", "ann", "", "", "150.25", "-150.25"}}));

        w.pcMain->setCurrentWidget(w.tsTrialBalance);
        const StringGrid& g = *w.sgTB;
        // The December column is a fixed offset from the opening balance column; the heading cell
        // in row 0 confirms it.
        const int december = TB.OpeningBalance + 10;
        QCOMPARE(g.cell(december, 0), QStringLiteral("Dec 2026"));
        QStringList bankRow;
        // Row 0 holds headings; the bank account typed as 1000.200 is found by cost centre 1000
        // and object 200.
        for (int r = 1; r < g.rowCount(); ++r)
            if (g.cell(TB.ObjectNumber, r) == "200" && g.cell(TB.CostCentreNumber, r) == "1000")
                bankRow << g.cell(december, r);
        // Exactly one bank row, carrying the saved 150.25 in December.
        QCOMPARE(bankRow, QStringList{"150.25"});
    }

    // Without a click the list keeps the statement's order; a click on a heading orders it
    // by that column's values (numbers, dates and amounts as such), a second click the
    // other way round, and the order outlives a refresh. The selected entry stays selected
    // and its lines stay shown.
    void headingClicksOrderTheList()
    {
        JournalBooks b;
        b.db.addEntry(
            b.company, 2, QDate(2026, 12, 20), {{b.bank, "150.25"}, {b.sales, "-150.25"}}, "Second");
        b.db.addEntry(b.company, 10, QDate(2026, 12, 5), {{b.bank, "1500"}, {b.sales, "-1500"}}, "Tenth");
        b.db.addEntry(b.company, 9, QDate(2026, 12, 1), {{b.bank, "99"}, {b.sales, "-99"}}, "Ninth");
        b.w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b.w));
        showJournalEntries(b.w);
        DataGrid* grid = b.w.dbgJournalEntries;
        // Before any click the order is that of the texts: "JE 10" < "JE 2" < "JE 9".
        QCOMPARE(numbersShown(grid), (QStringList{"JE 10", "JE 2", "JE 9"}));
        // JE 9 is selected so that each click can check the selection follows it.
        QVERIFY(b.w.tsJournalEntries->selectEntry("Acme", 9));

        // A first click on a column orders ascending and a second click on it reverses. Numbers go
        // 2, 9, 10 rather than by text; debits 99 < 150.25 < 1500; credits -1500 < -150.25 < -99
        // give JE 10, JE 2, JE 9; dates 1, 5, 20 December give JE 9, JE 10, JE 2.
        const struct {
            const char* field;
            QStringList order;
        } clicks[] = {
            {"transaction number", {"JE 2", "JE 9", "JE 10"}},
            {"transaction number", {"JE 10", "JE 9", "JE 2"}},
            {"debit amount", {"JE 9", "JE 2", "JE 10"}},
            {"debit amount", {"JE 10", "JE 2", "JE 9"}},
            {"credit amount", {"JE 10", "JE 2", "JE 9"}},
            {"transaction date", {"JE 9", "JE 10", "JE 2"}},
        };
        for (const auto& click : clicks) {
            clickHeading(grid, click.field);
            QCOMPARE(numbersShown(grid), click.order);
            // The query's current record and the grid's current row both stay on JE 9, and its
            // first line still shows 99.00 in the lines grid.
            QCOMPARE(b.w.qrTransactions->asString("transaction number"), QStringLiteral("JE 9"));
            QCOMPARE(grid->currentIndex().row(), b.w.qrTransactions->currentRow());
            QCOMPARE(grid->currentIndex().row(), int(click.order.indexOf("JE 9")));
            QVERIFY(grid->selectionModel()->isRowSelected(grid->currentIndex().row(), {}));
            QCOMPARE(b.w.tsJournalEntries->dbgJournalEntryLines->model()->index(0, 5).data().toString(),
                QStringLiteral("99.00"));
        }
        QCOMPARE(grid->horizontalHeader()->sortIndicatorSection(),
            b.w.qrTransactions->fieldIndex("transaction date"));
        // The date order from the last click, and its indicator, survive a reload.
        b.w.RefreshFilters();
        QCOMPARE(numbersShown(grid), (QStringList{"JE 9", "JE 10", "JE 2"}));
        QVERIFY(grid->horizontalHeader()->isSortIndicatorShown());
    }

    // The list's column widths are kept with the main window's layout.
    void columnWidthsAreKept()
    {
        JournalBooks b("Create", false);
        {
            TfrmMain w;
            w.dbgJournalEntries->setGridColumnWidth(3, 211);
            w.close();
        }
        TfrmMain again;
        QCOMPARE(again.dbgJournalEntries->gridColumnWidth(3), 211);
        // Columns that were not changed keep their designed widths, e.g. 95 for column 0.
        QCOMPARE(again.dbgJournalEntries->gridColumnWidth(0), 95);
    }
};

QTEST_MAIN(TestJournalEntries)
#include "tst_journalentries.moc"
