/*
 * Drives the journal-entry import window against real test books. Most tests write a CSV into a
 * temporary folder, open it in a TfrmImport built on the main window's books, and press Check or
 * Import. They then compare the detected format, the listed problems, the log's messages and the
 * database rows with fixed expectations. JournalBooks supplies the window, database and message
 * log for most tests; ProxyBooks instead routes the program's connection through FaultProxy so
 * that a COMMIT or its reply can be lost. Three tests hook onProgress to act in the middle of a
 * save, and init fixes the clock so that times in messages are predictable.
 */
#include "../journal/JournalTesting.h"
#include "FaultProxy.h"
#include "TestSupport.h"
#include "TrialBalanceTesting.h"

#include "db/Query.h"
#include "import/Import.h"
#include "journal/JournalEntriesTab.h"
#include "standard/DataGrid.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

// The import window on real books: what it writes, what it refuses, and what happens when
// the connection, another workstation or the user interrupts the save.
namespace {
// A file in a folder of its own for as long as the test runs.
struct CsvFixture {
    // The folder and every file written into it live only as long as the fixture, because
    // QTemporaryDir removes its directory when destroyed.
    QTemporaryDir dir;
    // Returns the full path so that openFile or the file box can take it; the default name is the
    // one the import records and repeats in its duplicate question.
    QString write(const QByteArray& bytes, const QString& name = "entries.csv")
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        // A file that cannot be opened, or is written short, stops the whole run with qFatal, so
        // no test goes on reading a partial file.
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
};

// Three entries of two lines each, in December 2026, with headings the window recognises.
const QByteArray ThreeEntries = "Entry,Date,Description,Account,Line Description,Amount\n"
                                "1,01/12/2026,Cash sale,1000.200,Deposit,150.25\n"
                                "1,01/12/2026,Cash sale,1000.300,Sale,-150.25\n"
                                "2,02/12/2026,\"Rent, December\",1000.300,Rent,-40\n"
                                "2,02/12/2026,\"Rent, December\",1000.200,\"Paid \"\"in full\"\"\",40\n"
                                "3,03/12/2026,Refund,1000.200,Refund,-10\n"
                                "3,03/12/2026,Refund,1000.300,Refund,10\n";

// Number, description, created by and line count of every entry, by number.
QStringList entries(const TestDatabase& db)
{
    // The subquery counts detail rows per entry, so each returned string ends with the entry's
    // line count; an entry seeded by the test itself shows 0 as its creator.
    return db.texts("SELECT `transaction number`, `transaction description`, `created by`, "
                    "(SELECT COUNT(*) FROM `transaction details` d WHERE d.`transaction id` = t.id) "
                    "FROM transactions t ORDER BY `transaction number`");
}

// The books and the import window, shown, with ThreeEntries read.
struct ShownImport {
    // Declared before f, which is built from d.w's books, so the books exist first and are
    // destroyed after the window.
    JournalBooks d;
    CsvFixture files;
    TfrmImport f{d.w.books(), &d.w};
    ShownImport()
    {
        f.show();
        // Refusing the fixed file is treated as a broken setup rather than a test failure, which
        // is why qFatal is used here and not QVERIFY.
        if (!f.openFile(files.write(ThreeEntries)))
            qFatal("the file of three entries was refused");
    }
};

// Asks the server for the id of the connection the program's Query uses, so that a test can kill
// that connection from the test database's own connection.
int programConnectionId()
{
    Query q;
    q.open({"SELECT CONNECTION_ID() AS id"});
    return q.asInteger("id");
}

// Books whose program connection runs through a proxy that can lose a COMMIT.
struct ProxyBooks {
    TestDatabase db;
    // Initialised after db, since members are built in declaration order, and it takes db's
    // settings as the server it forwards to.
    std::unique_ptr<FaultProxy> proxy = std::make_unique<FaultProxy>(db.settings());
    std::unique_ptr<TfrmMain> w;
    MessageLog log;
    int user = 0, company = 0;
    ProxyBooks()
    {
        // This must run before the window is created so that the window's connection goes through
        // the proxy rather than straight to the server.
        SetConnectionSettings(proxy->settings());
        w = std::make_unique<TfrmMain>();
        user = db.addUser("ann", "ann@example.com", "secret");
        company = db.addCompany("Acme");
        // Ann gets "Create" on journal entries, which openerRefuses shows the import requires.
        db.addAccess(user, company, "Yes", "No", "View", "Create");
        const int centre = db.addCostCentre(company, 1000, "Head Office");
        db.addAccount(centre, db.addObject(200, "Bank", "Balance Sheet", 1), "Bank account");
        db.addAccount(centre, db.addObject(300, "Sales", "Income Statement", 1), "Sales account");
        // The year starts on 1 March 2026, so December 2026, the month of the fixed file, lies
        // inside it.
        db.addYear(company, "2026", QDate(2026, 3, 1));
        w->Login(user);
    }
    // The explicit resets destroy the window and then the proxy while log, declared after them,
    // still exists; under plain member order the log would be destroyed before the window.
    ~ProxyBooks()
    {
        w.reset();
        proxy.reset();
    }
};
}

class TestImport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { initTestApplication(); }
    // Every test runs at 09:00 on JournalToday, which is the time reimportIsNoticed expects in its
    // question.
    void init() { SetClockForTesting(QDateTime(JournalToday, QTime(9, 0))); }
    void cleanup() { SetClockForTesting({}); }

    // File → Import Journal Entries… opens the window; the entries are numbered in file
    // order after what was there, created by the user, and the journal list and the trial
    // balance show them afterwards.
    void importThroughTheMenu()
    {
        JournalBooks d;
        CsvFixture files;
        // An entry numbered 1001 already exists, so the import must number after it, from 1002.
        d.db.addEntry(d.company, 1001, JournalToday, {{d.bank, "1"}, {d.sales, "-1"}});
        const QString path = files.write(ThreeEntries);
        auto* file = d.w.ammbMain->findChild<QMenu*>("mnuFile");
        QVERIFY(file);
        // File must be the first menu of the menu bar, not just present somewhere in it.
        QCOMPARE(d.w.ammbMain->actions().first()->menu(), file);
        QAction* item = file->findChild<QAction*>("acImportJournalEntriesItem");
        QVERIFY(item);
        // The menu item carries an & mnemonic while the main window's action text has none; both
        // texts are checked.
        QCOMPARE(item->text(), QString("&Import Journal Entries…"));
        QCOMPARE(d.w.acImportJournalEntries->text(), QString("Import Journal Entries…"));
        QVERIFY(d.w.acImportJournalEntries->isEnabled());

        // What the window showed, read while it is open; the checks follow once it closed.
        QString name, delimiter, firstLine, quoted;
        QWidget* focus = nullptr;
        TfrmImport* shown = nullptr;
        bool headings = false;
        // A zero-delay timer fires inside the modal window's own event loop, which trigger enters.
        // QVERIFY inside the lambda would only return from the lambda, so the lambda records what
        // it sees and the checks run after the window closes.
        QTimer::singleShot(0, [&] {
            auto* f = qobject_cast<TfrmImport*>(QApplication::activeModalWidget());
            if (!f)
                return;
            shown = f;
            name = f->objectName();
            // Keeps the file box only when it really holds focus, so a null pointer fails the
            // check below.
            focus = f->focusWidget() == f->edtFile ? f->edtFile : nullptr;
            if (f->openFile(path)) {
                headings = f->cbHeadings->isChecked();
                delimiter = f->cbDelimiter->currentText();
                firstLine = f->sgPreview->cell(0, 1);
                // Row 4, column 5 is the line description of the fourth data row, with its doubled
                // quotes already undone.
                quoted = f->sgPreview->cell(5, 4);
                f->btnImport->click();
            }
            // Closes the window if the import did not close it, so that trigger returns and the
            // checks can run.
            if (f->isVisible())
                f->reject();
        });
        item->trigger();
        QVERIFY(shown);
        QCOMPARE(name, QString("frmImport"));
        QVERIFY2(focus, "the cursor starts in the file box");
        QVERIFY(headings);
        QCOMPARE(delimiter, QString("Comma"));
        QCOMPARE(firstLine, QString("2"));
        QCOMPARE(quoted, QString("Paid \"in full\""));
        QCOMPARE(d.log.messages,
            QStringList{"3 journal entries with 6 lines were imported as JE 1002 to JE 1004."});
        const QString ann = QString::number(d.user);
        QCOMPARE(entries(d.db),
            (QStringList{"1001 Entry 0 2", "1002 Cash sale " + ann + " 2",
                "1003 Rent, December " + ann + " 2", "1004 Refund " + ann + " 2"}));
        // Amounts come back with four decimals, and the lines of entry 1003 keep their file order.
        QCOMPARE(d.db.texts(
                     "SELECT `line description`, amount FROM `transaction details` d JOIN transactions t ON "
                     "t.id = d.`transaction id` WHERE `transaction number` = 1003 ORDER BY `line nr`"),
            (QStringList{"Rent -40.0000", "Paid \"in full\" 40.0000"}));
        // A single row records the file name, the counts 3 and 6, and the importing user.
        QCOMPARE(d.db.texts(
                     "SELECT `file name`, `entry count`, `line count`, `imported by` FROM `imported files`"),
            QStringList{QString("entries.csv 3 6 %1").arg(d.user)});

        d.w.pcMain->setCurrentWidget(d.w.tsJournalEntries);
        // The journal list shows 4 entries: the seeded one and the three imported.
        QCOMPARE(d.w.tsJournalEntries->qrTransactions->recordCount(), 4);
        showTrialBalance(d.w);
        const QList<QStringList> tb = snapshot(*d.w.sgTB);
        bool bankShown = false;
        for (const QStringList& row : tb)
            if (row.value(TB.CostCentreNumber) == "1000" && row.value(TB.ObjectNumber) == "200")
                bankShown = row.contains("181.25"); // 1 + 150.25 + 40 - 10 in December
        QVERIFY2(bankShown, "the bank account's December column shows the imported amounts");
    }

    // Each format through the window: what was detected or chosen is how the file is read.
    // The amounts' separators are suggested from their texts.
    void formats_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("commaDecimals");
        QTest::addColumn<bool>("debitCredit");
        QTest::addColumn<QString>("description");
        // The two rows hold the same description, one coded in Windows-1252 and one in UTF-8 with
        // a byte order mark. Both sets of amounts come to 1234.50 once their separators are read.
        QTest::newRow("Windows-1252, semicolons, decimal comma")
            << QByteArray("Entry;Date;Description;Account;Line Description;Amount\n"
                          "1;01/12/2026;Caf\xE9 \x80;1000.200;Deposit;1.234,50\n"
                          "1;01/12/2026;Caf\xE9 \x80;1000.300;Sale;-1.234,50\n")
            << true << false << QString::fromUtf8("Café €");
        // This file has no Entry column, yet the expected message is one entry of two lines. Here
        // the Debit 1234.50 becomes +1234.5000 and the Credit 1234.50 becomes -1234.5000.
        QTest::newRow("UTF-8 with mark, tabs, debit and credit")
            << QByteArray("\xEF\xBB\xBF"
                          "Date\tDescription\tAccount\tLine Description\tDebit\tCredit\n"
                          "01/12/2026\tCaf\xC3\xA9 \xE2\x82\xAC\t1000.200\tDeposit\t1234.50\t\n"
                          "01/12/2026\tCaf\xC3\xA9 \xE2\x82\xAC\t1000.300\tSale\t\t1234.50\n")
            << false << true << QString::fromUtf8("Café €");
    }
    void formats()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, commaDecimals);
        QFETCH(bool, debitCredit);
        QFETCH(QString, description);
        JournalBooks d;
        CsvFixture files;
        TfrmImport f(d.w.books(), &d.w);
        QVERIFY(f.openFile(files.write(bytes)));
        // Index 1 of the amount-kind box is the debit-and-credit layout, and index 0 is a single
        // amount column.
        QCOMPARE(f.cbAmountKind->currentIndex(), debitCredit ? 1 : 0);
        QCOMPARE(f.cbDelimiter->currentText(), QString(commaDecimals ? "Semicolon" : "Tab"));
        QCOMPARE(f.cbDecimalSeparator->currentText(), QString(commaDecimals ? "Comma" : "Point"));
        // For "1.234,50" the suggestion is a point for thousands and a comma for decimals; for
        // "1234.50" it is no thousands separator.
        QCOMPARE(f.cbThousandsSeparator->currentText(), QString(commaDecimals ? "Point" : "None"));
        f.btnImport->click();
        QCOMPARE(d.log.messages,
            QStringList{"1 journal entries with 2 lines were imported as JE 1001 to JE 1001."});
        QCOMPARE(d.db.texts("SELECT `transaction description` FROM transactions"), QStringList{description});
        QCOMPARE(d.db.texts("SELECT amount FROM `transaction details` ORDER BY `line nr`"),
            (QStringList{"1234.5000", "-1234.5000"}));
    }

    // A semicolon file with decimal commas and no heading row is split on its semicolons,
    // though each row holds one comma too; with headings its decimal comma is suggested.
    void semicolonFileWithDecimalCommas()
    {
        JournalBooks d;
        CsvFixture files;
        // Each row holds five semicolons and one comma (inside the amount), so the delimiter must
        // be chosen by the semicolons.
        const QByteArray rows = "1;01/12/2026;Cash sale;1000.200;Deposit;150,25\n"
                                "1;01/12/2026;Cash sale;1000.300;Sale;-150,25\n";
        TfrmImport f(d.w.books(), &d.w);
        QVERIFY(f.openFile(files.write(rows)));
        QCOMPARE(f.cbDelimiter->currentText(), QString("Semicolon"));
        // Without headings, row 2, column 6 is the amount of the file's second line, still
        // unparsed.
        QCOMPARE(f.sgPreview->cell(6, 2), QString("-150,25"));
        // The same rows behind a heading row are written under another name into the same folder,
        // then opened in the same window.
        QVERIFY(f.openFile(
            files.write("Entry;Date;Description;Account;Line Description;Amount\n" + rows, "h.csv")));
        QCOMPARE(f.cbDelimiter->currentText(), QString("Semicolon"));
        QCOMPARE(f.cbDecimalSeparator->currentText(), QString("Comma"));
        // "150,25" has no thousands group, so no thousands separator is suggested, only the
        // decimal comma.
        QCOMPARE(f.cbThousandsSeparator->currentText(), QString("None"));
        f.btnImport->click();
        QCOMPARE(d.db.texts("SELECT amount FROM `transaction details` ORDER BY `line nr`"),
            (QStringList{"150.2500", "-150.2500"}));
    }

    // Bytes the chosen encoding cannot read are listed with their lines, and nothing is
    // written; the right encoding then imports the text as it is.
    void bytesTheEncodingCannotReadAreProblems()
    {
        JournalBooks d;
        CsvFixture files;
        TfrmImport f(d.w.books(), &d.w);
        f.show();
        QVERIFY(f.openFile(files.write("Entry,Date,Description,Account,Line Description,Amount\n"
                                       "1,01/12/2026,Caf\xE9,1000.200,Deposit,10\n"
                                       "1,01/12/2026,Caf\xE9,1000.300,Sale,-10\n")));
        // The encoding is detected as Windows-1252, and the test then forces UTF-8 so that the
        // bytes are misread.
        QCOMPARE(f.cbEncoding->currentText(), QString("Windows-1252"));
        choose(f.cbEncoding, "UTF-8");
        f.btnImport->click();
        // Only the first 28 characters of the message are compared, which is enough to fix the
        // problem count at 2.
        QCOMPARE(d.log.messages.value(0).left(28), QString("The file has 2 problem(s); n"));
        const QString problem
            = "Description\tCaf\uFFFD\tThe text holds bytes that are not UTF-8; choose the file's "
              "encoding.\n";
        // Both data lines, 2 and 3, carry the bad byte in their Description, and each is shown
        // with the replacement character U+FFFD.
        QCOMPARE(f.problemsText(), "Line\tColumn\tText Found\tProblem\n2\t" + problem + "3\t" + problem);
        // Problems found must leave the database untouched.
        QCOMPARE(d.count("transactions"), 0);
        choose(f.cbEncoding, "Windows-1252");
        f.btnImport->click();
        QCOMPARE(d.db.texts("SELECT `transaction description` FROM transactions"), QStringList{"Caf\u00E9"});
    }

    // A NUL and a right-to-left override are named control characters, not missing text.
    void controlCharactersAreNamed()
    {
        JournalBooks d;
        CsvFixture files;
        QByteArray bytes = "Entry,Date,Description,Account,Line Description,Amount\n"
                           "1,01/12/2026,Cash sale,1000.200,Dep";
        bytes += '\0';
        bytes += "osit,10\n1,01/12/2026,Cash sale,1000.300,Sale,-10\n"
                 "2,02/12/2026,Rent \xE2\x80\xAElasrever,1000.300,Rent,-5\n";
        TfrmImport f(d.w.books(), &d.w);
        QVERIFY(f.openFile(files.write(bytes)));
        f.btnImport->click();
        QCOMPARE(f.problemsText(),
            QString("Line\tColumn\tText Found\tProblem\n"
                    "2\tLine Description\tDep%1osit\tLine description may not contain line breaks, tabs or "
                    "other control characters.\n"
                    "4\tDescription\tRent \u202Elasrever\tThe journal entry description may not contain line "
                    "breaks, tabs or other control characters.\n")
                .arg(QChar(0)));
        QCOMPARE(d.count("transactions"), 0);
    }

    // A file with no data rows says so, with the cursor in the file box, and no mapping is
    // asked for.
    void fileWithoutLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        // The second row has only spaces, tabs and line breaks, which must count as no lines at
        // all.
        QTest::newRow("blank") << QByteArray(" \r\n\n\t\n");
    }
    void fileWithoutLines()
    {
        QFETCH(QByteArray, bytes);
        JournalBooks d;
        CsvFixture files;
        TfrmImport f(d.w.books(), &d.w);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QVERIFY(f.openFile(files.write(bytes)));
        // The one problem row has empty Line, Column and Text cells, since it concerns no
        // particular line.
        QCOMPARE(f.problemsText(),
            QString("Line\tColumn\tText Found\tProblem\n\t\t\tThe file holds no lines to import.\n"));
        // Focus is moved elsewhere first, so the check below shows that Import puts the cursor
        // back in the file box.
        f.btnCheck->setFocus();
        f.btnImport->click();
        QCOMPARE(d.log.messages, QStringList{"The file holds no lines to import."});
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.edtFile));
        QVERIFY(f.isVisible());
    }

    // Enter (either key) in the file box reads the typed file and imports nothing; in an
    // empty box it asks for a file.
    void enterInTheFileBoxReadsTheFile()
    {
        // Each key gets fresh books and a fresh window, so a state left by the first key cannot
        // carry over into the second.
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            JournalBooks d;
            CsvFixture files;
            const QString path = files.write(ThreeEntries);
            TfrmImport f(d.w.books(), &d.w);
            f.show();
            QVERIFY(QTest::qWaitForWindowActive(&f));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.edtFile));
            QTest::keyClicks(f.edtFile, path);
            QTest::keyClick(f.edtFile, key);
            QCOMPARE(f.sgPreview->cell(0, 1), QString("2"));
            // Reading the typed path also fills the mapping; column 4 is Account.
            QCOMPARE(f.cbAccount->currentText(), QString("4: Account"));
            QCOMPARE(d.log.messages, QStringList{});
            QVERIFY(f.isVisible());
            QCOMPARE(d.count("transactions"), 0);

            // With the box emptied, the same key must ask for a file instead of reading anything.
            f.edtFile->clear();
            QTest::keyClick(f.edtFile, key);
            QCOMPARE(d.log.messages, QStringList{"Choose the file to import."});
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.edtFile));
            QCOMPARE(d.count("transactions"), 0);
        }
    }

    // The bar ends full after a check and an import that went through.
    void progressEndsFull()
    {
        ShownImport x;
        // The bar starts at 0 before any check or import.
        QCOMPARE(x.f.pbImport->value(), 0);
        x.f.btnCheck->click();
        QCOMPARE(
            x.d.log.messages, QStringList{"The file holds 3 journal entries with 6 lines and no problems."});
        QCOMPARE(x.f.pbImport->value(), 100);
        QCOMPARE(x.f.pbImport->text(), QString("100%"));
        QString atMessage;
        // The callback records the bar's text at the moment the import message is logged, so the
        // test sees the bar as the user does when the message appears.
        x.d.log.onMessage = [&](const QString&) { atMessage = x.f.pbImport->text(); };
        x.f.btnImport->click();
        QCOMPARE(x.d.count("transactions"), 3);
        QCOMPARE(atMessage, QString("100%"));
    }

    // The title names the books written into; a larger window shows more problems, the
    // rest keeping its place, and it is never smaller than laid out.
    void titleAndGrowingWindow()
    {
        JournalBooks d;
        CsvFixture files;
        QByteArray bytes = "Entry,Date,Description,Account,Line Description,Amount\n";
        // Thirty lines with an account that does not exist give enough problems to overflow the
        // problems grid.
        for (int i = 0; i < 30; ++i)
            bytes += "1,01/12/2026,Cash sale,1000.999,Deposit,10\n";
        TfrmImport f(d.w.books(), &d.w);
        QCOMPARE(f.windowTitle(), QString("Import Journal Entries \u2014 Acme, 2026"));
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QVERIFY(f.openFile(files.write(bytes)));
        f.btnCheck->click();
        const QSize laidOut = f.size();
        // The window's minimum size equals its laid-out size, and the shrink at the end relies on
        // that.
        QCOMPARE(f.minimumSize(), laidOut);
        const QRect group = f.gbProblems->geometry(), mapping = f.gbMapping->geometry(),
                    import = f.btnImport->geometry(), preview = f.sgPreview->geometry();
        // rowAt returns -1 when no row lies at that height; the index of the lowest visible row
        // measures how many problems are in sight.
        auto lastRowInSight = [&] { return f.sgProblems->rowAt(f.sgProblems->viewport()->height() - 1); };
        const int before = lastRowInSight();
        // Must be above 0, meaning the problems already fill the view before the window grows.
        QVERIFY(before > 0);
        f.resize(laidOut + QSize(200, 160));
        // QTRY_ retries until the layout has been applied. Of the extra 200 by 160, the problems
        // group takes all of it, the Import button moves with the corner, and the mapping and
        // preview only widen.
        QTRY_COMPARE(f.gbProblems->geometry(), group.adjusted(0, 0, 200, 160));
        QCOMPARE(f.btnImport->geometry(), import.translated(200, 160));
        QCOMPARE(f.gbMapping->geometry(), mapping.adjusted(0, 0, 200, 0));
        QCOMPARE(f.sgPreview->geometry(), preview.adjusted(0, 0, 200, 0));
        QVERIFY(f.rect().contains(f.btnImport->geometry()));
        // 160 more pixels of height are expected to bring at least five more problem rows into
        // view.
        QTRY_VERIFY2(lastRowInSight() >= before + 5, qPrintable(QString::number(lastRowInSight())));
        f.resize(laidOut - QSize(100, 100));
        // Shrinking below the laid-out size is held at the minimum.
        QTRY_COMPARE(f.size(), laidOut);
    }

    // An unbalanced entry in the middle of the file: every problem listed with its line,
    // copyable, and nothing written. A mapping without an account column is refused first.
    void problemsWriteNothing()
    {
        JournalBooks d;
        CsvFixture files;
        QByteArray bytes = ThreeEntries;
        bytes.replace("1000.200,\"Paid \"\"in full\"\"\",40", "1000.200,\"Paid \"\"in full\"\"\",39.99");
        bytes.replace("1000.300,Refund,10", "1000.999,Refund,10");
        TfrmImport f(d.w.books(), &d.w);
        f.show();
        QVERIFY(f.openFile(files.write(bytes)));
        // With no account column chosen, Import refuses before any line is checked.
        choose(f.cbAccount, "(none)");
        f.btnImport->click();
        QCOMPARE(d.log.messages, QStringList{"Choose the column that holds the account number."});
        choose(f.cbAccount, "4: Account");
        // Clears the refusal so that the next comparison holds only the problems message.
        d.log.clear();
        f.btnImport->click();
        QCOMPARE(d.log.messages,
            QStringList{
                "The file has 2 problem(s); nothing was imported.  Each is listed under Problems with its line "
                "in the file."});
        QCOMPARE(f.problemsText(),
            QString("Line\tColumn\tText Found\tProblem\n"
                    "4\t\t-0.01\tJournal total not 0.\n"
                    "7\tAccount\t1000.999\tAccount not found.\n"));
        QVERIFY(f.isVisible());
        QCOMPARE(d.count("transactions"), 0);
        // No imported-file record is written either, so the file is not later taken for one
        // already imported.
        QCOMPARE(d.count("imported files"), 0);
    }

    // A mapping saved under a name is offered by the next window and restores every choice.
    void savedMappingIsChosenAgain()
    {
        JournalBooks d;
        CsvFixture files;
        const QString path = files.write(ThreeEntries);
        {
            TfrmImport f(d.w.books(), &d.w);
            QVERIFY(f.openFile(path));
            choose(f.cbEntryKey, "(none)");
            choose(f.cbDateFormat, "yyyy-mm-dd");
            choose(f.cbDecimalSeparator, "Comma");
            // The name is typed into the editable box, and that typed text is the name the mapping
            // is saved under.
            f.cbMappingName->setEditText("Bank export");
            f.btnSaveMapping->click();
        }
        TfrmImport f(d.w.books(), &d.w);
        QVERIFY(f.openFile(path));
        // Before the saved name is chosen, the new window shows its own detected Entry column, not
        // the saved "(none)".
        QCOMPARE(f.cbEntryKey->currentText(), QString("1: Entry"));
        QCOMPARE(f.cbMappingName->findText("Bank export"), 0);
        // Choosing the name restores every saved choice, including the account column, and logs
        // nothing.
        choose(f.cbMappingName, "Bank export");
        QCOMPARE(f.cbEntryKey->currentText(), QString("(none)"));
        QCOMPARE(f.cbDateFormat->currentText(), QString("yyyy-mm-dd"));
        QCOMPARE(f.cbDecimalSeparator->currentText(), QString("Comma"));
        QCOMPARE(f.cbAccount->currentText(), QString("4: Account"));
        QCOMPARE(d.log.messages, QStringList{});
    }

    // The opener's refusals, before a window opens.
    void openerRefuses()
    {
        // These books give journal-entry access "View" only, so the opener refuses for lack of
        // "create" access.
        JournalBooks d("View");
        QVERIFY(!openImport(d.w.books(), &d.w));
        QCOMPARE(d.log.messages,
            QStringList{
                "You must have \"create\" access to journal entries on this company to access this function."});
        d.log.clear();
        d.db.addAccess(d.user, d.db.addCompany("Beta"));
        d.w.RefreshFilters();
        // With "All" companies selected there is no single company to import into, so the opener
        // refuses even though access exists.
        choose(d.w.cbCompany, "All");
        QVERIFY(!openImport(d.w.books(), &d.w));
        QCOMPARE(d.log.messages, QStringList{"Please select/create a spesific company first."});
    }

    // The connection is killed in the middle of the save: nothing of the file is written and
    // the window says so, keeping everything; Import again then stores it whole.
    void killedConnectionLeavesNothing()
    {
        ShownImport x;
        JournalBooks& d = x.d;
        TfrmImport& f = x.f;
        // The connection id must be read before the import starts, since the kill runs from the
        // test's own connection.
        const int connection = programConnectionId();
        bool killed = false;
        // The connection is killed once, on the first progress call that falls inside the save's
        // transaction while the test's connection counts no imported-file row; the flag stops any
        // later kill.
        f.onProgress = [&](int) {
            if (!killed && d.w.fdcMain->inTransaction() && d.count("imported files") == 0) {
                killed = true;
                d.db.exec(QString("KILL %1").arg(connection));
            }
        };
        f.btnImport->click();
        QVERIFY(killed);
        QCOMPARE(d.log.messages, QStringList{TfrmImport::Failed});
        QVERIFY(f.isVisible());
        // None of the three tables holds any row from the file, so the transaction was rolled back
        // as a whole.
        QCOMPARE(d.count("transactions"), 0);
        QCOMPARE(d.count("transaction details"), 0);
        QCOMPARE(d.count("imported files"), 0);

        d.log.clear();
        // The window kept the file and mapping, so the second Import needs nothing new and numbers
        // from 1001.
        f.btnImport->click();
        QCOMPARE(d.log.messages,
            QStringList{"3 journal entries with 6 lines were imported as JE 1001 to JE 1003."});
        QCOMPARE(d.count("transaction details"), 6);
    }

    // Another user closes December between the check and the save: the save reads the
    // period's flag under lock, refuses, and writes nothing.
    void periodClosedMeanwhileWritesNothing()
    {
        ShownImport x;
        JournalBooks& d = x.d;
        // Progress reported outside the transaction comes before the save begins; closing the
        // period there leaves it closed by the time the save checks it. Repeating the UPDATE on
        // each such call changes nothing more.
        x.f.onProgress = [&](int) {
            if (!d.w.fdcMain->inTransaction())
                d.db.exec(
                    "UPDATE `financial periods` SET `period open` = 'No' WHERE `start date` = '2026-12-01'");
        };
        x.f.btnImport->click();
        QCOMPARE(d.log.messages,
            QStringList{"A period the file's dates fall in was closed meanwhile.  Nothing was written."});
        QCOMPARE(d.count("transactions"), 0);
        QCOMPARE(d.count("imported files"), 0);
    }

    // Cancel during the save rolls everything back.
    void cancelWritesNothing()
    {
        ShownImport x;
        JournalBooks& d = x.d;
        TfrmImport& f = x.f;
        f.onProgress = [&](int) {
            // Cancel is clicked only while it is enabled during the transaction, which is the
            // moment the test means to interrupt.
            if (d.w.fdcMain->inTransaction() && f.btnCancel->isEnabled())
                f.btnCancel->click();
        };
        f.btnImport->click();
        QCOMPARE(d.log.messages, QStringList{TfrmImport::Cancelled});
        QVERIFY(f.isVisible());
        QCOMPARE(d.count("transactions"), 0);
        QCOMPARE(d.count("imported files"), 0);
        // No transaction is left open after the cancellation.
        QVERIFY(!d.w.fdcMain->inTransaction());
    }

    // The same file again is noticed and asked about: No imports nothing, Yes imports it
    // again with the next numbers.
    void reimportIsNoticed()
    {
        JournalBooks d;
        CsvFixture files;
        const QString path = files.write(ThreeEntries);
        {
            TfrmImport f(d.w.books(), &d.w);
            QVERIFY(f.openFile(path));
            f.btnImport->click();
        }
        QCOMPARE(d.count("transactions"), 3);
        for (const bool again : {false, true}) {
            d.log.clear();
            d.log.answer = again;
            TfrmImport f(d.w.books(), &d.w);
            // The same bytes under another name are still recognised, and the question names the
            // first file, entries.csv.
            QVERIFY(f.openFile(files.write(ThreeEntries, "copy.csv")));
            f.btnImport->click();
            QCOMPARE(d.log.messages.value(0),
                QString(
                    "This file (entries.csv) was imported into this company on 10/12/2026 09:00 by ann: 3 "
                    "journal entries.  Import it again?"));
            // No leaves the 3 first entries, and Yes adds 3 more numbered 1004 to 1006.
            QCOMPARE(d.count("transactions"), again ? 6 : 3);
        }
        QCOMPARE(d.db.scalar("SELECT MAX(`transaction number`) FROM transactions").toInt(), 1006);
    }

    // Another workstation saves an entry of the company while the import runs: the import
    // waits for its commit, then numbers after it.
    void numbersFollowAConcurrentSave()
    {
        JournalBooks d;
        CsvFixture files;
        TfrmImport f(d.w.books(), &d.w);
        QVERIFY(f.openFile(files.write(ThreeEntries)));
        // The other connection runs these statements: it locks the company's row and inserts an
        // entry numbered 1001.
        LockHolder other(d.db,
            {QString("SELECT id FROM companies WHERE id = %1 FOR UPDATE").arg(d.company),
                QString("INSERT INTO transactions (`company id`, `transaction number`, `transaction date`, "
                        "`transaction description`) VALUES (%1, 1001, '2026-12-10', 'Other desk')")
                    .arg(d.company)});
        f.btnImport->click();
        // Waits for the other connection to finish, then checks that it saw the import waiting on
        // its lock.
        other.join();
        QVERIFY(other.sawWaiter());
        QCOMPARE(
            d.db.texts("SELECT `transaction number`, `transaction description` FROM transactions ORDER BY 1"),
            (QStringList{"1001 Other desk", "1002 Cash sale", "1003 Rent, December", "1004 Refund"}));
    }

    // The reply to COMMIT is lost: when the server can be asked, the import's key shows
    // whether it is in; when it cannot, the user is told it is unconfirmed, and Import
    // again once it answers stores nothing twice.
    void lostCommit_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("stored");
        // With the COMMIT itself lost, the save fails and nothing is stored.
        QTest::newRow("commit lost") << int(FaultProxy::Fault::LoseCommit) << QStringList{TfrmImport::Failed}
                                     << 0;
        // With only the reply lost, the server can still be asked, and the import counts as done
        // with its 3 entries stored.
        QTest::newRow("reply lost")
            << int(FaultProxy::Fault::LoseCommitReply)
            << QStringList{"3 journal entries with 6 lines were imported as JE 1001 to JE 1003."} << 3;
        // With the server also unreachable the user gets the unconfirmed-save message, although 3
        // entries are in.
        QTest::newRow("reply and server lost") << int(FaultProxy::Fault::LoseCommitReplyAndServer)
                                               << QStringList{EditDialog::UnconfirmedSave} << 3;
    }
    void lostCommit()
    {
        QFETCH(int, fault);
        QFETCH(QStringList, messages);
        QFETCH(int, stored);
        ProxyBooks x;
        CsvFixture files;
        TfrmImport f(x.w->books(), x.w.get());
        QVERIFY(f.openFile(files.write(ThreeEntries)));
        x.proxy->arm(FaultProxy::Fault(fault));
        f.btnImport->click();
        // Confirms the proxy's fault actually happened, so a pass is not caused by a save that
        // never reached the commit.
        QVERIFY(x.proxy->fired());
        QCOMPARE(x.log.messages, messages);
        QCOMPARE(x.db.scalar("SELECT COUNT(*) FROM transactions").toInt(), stored);
        if (fault != int(FaultProxy::Fault::LoseCommitReplyAndServer))
            return;
        // Only the row where the server was lost goes on: once the proxy is restored, Import again
        // must find the stored save.
        x.proxy->restore();
        x.log.clear();
        f.btnImport->click();
        // The second Import confirms the earlier save and closes the window as accepted, with no
        // second copy stored and one imported-file record.
        QCOMPARE(x.log.messages, QStringList{EditDialog::ConfirmedSave});
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(x.db.scalar("SELECT COUNT(*) FROM transactions").toInt(), 3);
        QCOMPARE(x.db.scalar("SELECT COUNT(*) FROM `imported files`").toInt(), 1);
    }

    // Entries written out as CSV and imported into a second company with the same accounts
    // give the same trial balance.
    void roundTripGivesTheSameTrialBalance()
    {
        JournalBooks d;
        CsvFixture files;
        // Beta gets the same access, centre and objects as Acme, so the account numbers in the CSV
        // resolve in both companies.
        d.db.addAccess(d.user, d.db.addCompany("Beta"), "Yes", "No", "View", "Create");
        const int beta = d.db.scalar("SELECT id FROM companies WHERE `company name` = 'Beta'").toInt();
        const int betaCentre = d.db.addCostCentre(beta, 1000, "Head Office");
        d.db.addAccount(betaCentre, d.bankObject, "Bank account");
        d.db.addAccount(betaCentre, d.salesObject, "Sales account");
        // The three entries' dates run from the year's start, 1 March 2026, to 28 February 2027;
        // the third entry has three lines.
        d.db.addYear(beta, "2026", QDate(2026, 3, 1));
        d.db.addEntry(
            d.company, 1, QDate(2026, 3, 1), {{d.bank, "1000.5"}, {d.sales, "-1000.5"}}, "Opening sale");
        d.db.addEntry(
            d.company, 2, QDate(2026, 7, 15), {{d.bank, "-20.25"}, {d.sales, "20.25"}}, "Refund, July");
        d.db.addEntry(
            d.company, 3, QDate(2027, 2, 28), {{d.bank, "7"}, {d.sales, "-3"}, {d.sales, "-4"}}, "Last day");
        QByteArray csv = "Entry,Date,Description,Account,Line Description,Amount\n";
        for (const QVariantList& r :
            d.db.rows(
                "SELECT t.`transaction number`, DATE_FORMAT(t.`transaction date`, '%d/%m/%Y'), "
                "t.`transaction description`, CONCAT(c.`cost centre number`, '.', o.`object number`), "
                "d.`line description`, d.amount FROM transactions t JOIN `transaction details` d ON "
                "d.`transaction id` = t.id JOIN accounts a ON a.id = d.`account id` JOIN `cost centres` c ON "
                "c.id = a.`cost centre id` JOIN objects o ON o.id = a.`object id` "
                "ORDER BY t.`transaction number`, d.`line nr`")) {
            QStringList cells;
            for (const QVariant& v : r)
                cells << "\"" + v.toString().replace("\"", "\"\"") + "\"";
            csv += cells.join(",").toUtf8() + "\n";
        }
        // Acme's trial balance is captured first, before the company is switched to Beta for the
        // import.
        choose(d.w.cbCompany, "Acme");
        showTrialBalance(d.w);
        const QList<QStringList> acme = snapshot(*d.w.sgTB);
        choose(d.w.cbCompany, "Beta");
        {
            TfrmImport f(d.w.books(), &d.w);
            QVERIFY(f.openFile(files.write(csv)));
            f.btnImport->click();
            // The window closes as accepted after a successful import.
            QCOMPARE(f.result(), int(QDialog::Accepted));
        }
        showTrialBalance(d.w);
        QList<QStringList> imported = snapshot(*d.w.sgTB);
        for (QStringList& row : imported)
            row.replaceInStrings(QRegularExpression("^Beta$"), "Acme"); // the company column
        QCOMPARE(imported, acme);
        QCOMPARE(d.db.scalar(QString("SELECT COUNT(*) FROM transactions WHERE `company id` = %1").arg(beta))
                     .toInt(),
            3);
    }
};

QTEST_MAIN(TestImport)
#include "tst_import.moc"
