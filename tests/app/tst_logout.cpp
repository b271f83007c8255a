// Logout closes every window that shows the books before it clears anything: an entry
// window with typed text asks first, and keeping it keeps the login. The find bar closes
// with its button and Escape; the status bar counts one row in the singular.
#include "SetupTestHelpers.h"
#include "TestSupport.h"

#include "journal/JournalEntriesTab.h"
#include "journal/JournalEntry.h"
#include "journallines/JournalLinesWindow.h"
#include "standard/DataGrid.h"
#include "standard/LabeledEdit.h"
#include "standard/Standard.h"
#include "standard/StringGrid.h"
#include "trialbalance/TrialBalanceTab.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {
const QDate ClockDate(2026, 12, 10);

// "Acme", which ann administers with the right to enter journal entries: two accounts, a
// year of twelve periods from March 2026 holding today, and one entry. Logged in.
struct Books : World {
    int company = 0, bank = 0, sales = 0;
    Books()
    {
        company = db.addCompany("Acme");
        db.addAccess(user, company, "Yes", "Yes", "View", "Create");
        const int centre = db.addCostCentre(company, 1000, "Head Office");
        bank = db.addAccount(centre, db.addObject(200, "Bank", "Balance Sheet", 1), "Bank account");
        sales = db.addAccount(centre, db.addObject(300, "Sales", "Income Statement", 1), "Sales account");
        db.addYear(company, "2026", QDate(2026, 3, 1));
        db.addEntry(company, 1, QDate(2026, 12, 5), {{bank, "10"}, {sales, "-10"}});
        w.Login(user);
    }
};

// The journal lines behind the bank account's figure of the period shown.
TfrmJournalLines* openLines(TfrmMain& w)
{
    w.pcMain->setCurrentWidget(w.tsTrialBalance);
    StringGrid& g = *w.sgTB;
    for (int r = 1; r < g.rowCount(); ++r)
        if (g.cell(TB.ObjectNumber, r) == "200" && g.cell(TB.CostCentreNumber, r) == "1000") {
            g.setCurrentCell(g.columnCount() - 1, r);
            return w.tsTrialBalance->openJournalLines();
        }
    return nullptr;
}

bool loggedInOnScreen(TfrmMain& w)
{
    return w.UserID != 0 && w.acLogin->text() == "Logout" && !w.pnlFilters->isHidden()
        && w.pcMain->isTabVisible(w.pcMain->indexOf(w.tsJournalEntries));
}
}

class TestLogout : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { initTestApplication(); }
    void init() { SetClockForTesting(QDateTime(ClockDate, QTime(9, 0))); }
    void cleanup() { SetClockForTesting({}); }

    // Whichever window of the books is open, "Logout" closes it and the journal lines
    // window beside it; nothing of the books stays on screen to print or export.
    void logoutClosesEveryWindowOfTheBooks()
    {
        Books b;
        const QList<std::pair<QString, std::function<void()>>> openers{
            {"frmStatements",
                [&] {
                    b.w.pcMain->setCurrentWidget(b.w.tsTrialBalance);
                    QTest::mouseClick(
                        b.w.tsTrialBalance->findChild<QPushButton*>("btnStatements"), Qt::LeftButton);
                }},
            {"frmChangeHistory", [&] { b.w.acChangeHistory->trigger(); }},
            {"frmImport", [&] { b.w.acImportJournalEntries->trigger(); }},
            {"frmJournalEntry", [&] { b.w.acNewJournalEntry->trigger(); }},
        };
        for (const auto& [name, open] : openers) {
            if (!loggedInOnScreen(b.w))
                b.w.Login(b.user);
            QPointer<TfrmJournalLines> lines = openLines(b.w);
            QVERIFY(lines && lines->isVisible());
            QString shown;
            bool closed = false, loggedOut = false;
            auto modal = onNextModal([&](QDialog* d) {
                shown = d->objectName();
                b.w.acLogin->trigger(); // the menu's "Logout"
                closed = !d->isVisible();
                loggedOut = b.w.UserID == 0;
            });
            open();
            QCOMPARE(shown, name);
            QVERIFY2(closed, qPrintable(name));
            QVERIFY(loggedOut);
            QVERIFY(!loggedInOnScreen(b.w));
            QVERIFY(!lines || !lines->isVisible());
            QTRY_VERIFY(lines.isNull());
            QVERIFY2(b.log.messages.isEmpty() && b.log.errors.isEmpty(),
                qPrintable((b.log.messages + b.log.errors).join('\n')));
        }
        // With nothing open, logout is as it always was.
        b.w.Login(b.user);
        QVERIFY(loggedInOnScreen(b.w));
        b.w.acLogin->trigger();
        QVERIFY(!loggedInOnScreen(b.w));
    }

    // An entry window with typed text asks its discard question first: kept, the logout
    // is called off and nothing is closed or cleared; discarded, the logout goes on.
    void entryWindowAsksBeforeLogout()
    {
        Books b;
        QPointer<TfrmJournalLines> lines = openLines(b.w);
        QVERIFY(lines);
        bool keptOpen = false, stillLoggedIn = false, linesKept = false, closedAfter = false;
        QString description;
        int userAfter = -1;
        auto modal = onNextModal([&](QDialog* d) {
            auto* f = qobject_cast<TfrmJournalEntry*>(d);
            if (!f)
                return;
            f->edtJournalEntryDescription->setText("Half typed");
            b.log.answer = false;
            b.w.acLogin->trigger();
            keptOpen = f->isVisible();
            stillLoggedIn = loggedInOnScreen(b.w);
            linesKept = lines && lines->isVisible();
            description = f->edtJournalEntryDescription->text();
            b.log.answer = true;
            b.w.acLogin->trigger();
            closedAfter = !f->isVisible();
            userAfter = b.w.UserID;
        });
        b.w.acNewJournalEntry->trigger();
        QVERIFY(modal->ran);
        QCOMPARE(b.log.messages, QStringList({"Discard this journal entry?", "Discard this journal entry?"}));
        QVERIFY(keptOpen);
        QVERIFY(stillLoggedIn);
        QVERIFY(linesKept);
        QCOMPARE(description, QString("Half typed"));
        QVERIFY(closedAfter);
        QCOMPARE(userAfter, 0);
        QVERIFY(!loggedInOnScreen(b.w));
        QTRY_VERIFY(lines.isNull());
        QCOMPARE(b.db.scalar("SELECT COUNT(*) FROM transactions").toInt(), 1);
        QVERIFY(b.log.errors.isEmpty());
    }

    // The find bar closes with its button and with Escape, and the keyboard goes back to
    // the list it searched.
    void findBarCloses()
    {
        Books b;
        b.w.show();
        b.w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&b.w));
        b.w.pcMain->setCurrentWidget(b.w.tsJournalEntries);
        QTest::keyClick(&b.w, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(b.w.tbFind->isVisible());
        QVERIFY(b.w.btnCloseFind);
        QCOMPARE(b.w.btnCloseFind->objectName(), QString("btnCloseFind"));
        QVERIFY(b.w.btnCloseFind->isVisible() && b.w.btnCloseFind->isEnabled());
        QTest::mouseClick(b.w.btnCloseFind, Qt::LeftButton);
        QVERIFY(!b.w.tbFind->isVisible());

        QTest::keyClick(&b.w, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(b.w.tbFind->isVisible());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(b.w.edtFind));
        QTest::keyClicks(b.w.edtFind, "no such entry");
        QCOMPARE(b.w.lblFindResult->text().trimmed(), QString("Not found"));
        QTest::keyClick(b.w.edtFind, Qt::Key_Escape);
        QVERIFY(!b.w.tbFind->isVisible());
        QVERIFY(b.w.lblFindResult->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(b.w.dbgJournalEntries));
        // Typed text stays for the next search.
        QTest::keyClick(&b.w, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(b.w.edtFind->text(), QString("no such entry"));
    }

    // The status bar: "1 row", then "2 rows".
    void statusCountsRowsInTheSingular()
    {
        Books b;
        b.w.pcMain->setCurrentWidget(b.w.tsJournalEntries);
        QVERIFY2(
            QRegularExpression("^1 row in \\d+\\.\\d\\d s$").match(b.w.lblStatusRefresh->text()).hasMatch(),
            qPrintable(b.w.lblStatusRefresh->text()));
        b.db.addEntry(b.company, 2, QDate(2026, 12, 6), {{b.bank, "5"}, {b.sales, "-5"}});
        b.w.acRefresh->trigger();
        QVERIFY2(
            QRegularExpression("^2 rows in \\d+\\.\\d\\d s$").match(b.w.lblStatusRefresh->text()).hasMatch(),
            qPrintable(b.w.lblStatusRefresh->text()));
    }
};

QTEST_MAIN(TestLogout)
#include "tst_logout.moc"
