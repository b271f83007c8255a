/*
 * Checks the change history that database triggers keep, using fixtures (World, JournalBooks,
 * TestDatabase) that build a fresh database with a company and a user. Each test changes rows
 * either through the program's connection (Query::execute, the program's windows) or through the
 * test database's own connection (db.exec, which the expected rows name as the admin account). It
 * then reads back `change history` with `recorded` or single queries, comparing action, login
 * name, database account, company id and the JSON values before and after. Other tests show that
 * the program's account cannot write the history, that the login name follows login, logout and
 * reconnection, and that the history window filters and marks changed fields.
 */
#include "TestSupport.h"

#include "../journal/JournalTesting.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "history/ChangeHistory.h"
#include "standard/LabeledEdit.h"
#include "users/CreateUser.h"
#include "standard/DataGrid.h"
#include "standard/LinkLabel.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QtTest>

// The change history the database keeps: what its triggers record, who they name, what the
// program's account may do with it, and the window that shows it.
class TestChangeHistory : public QObject {
    Q_OBJECT

    // The newest history rows of a table: action, login name, database account, company,
    // then the JSON value of `field` before and after.
    static QStringList recorded(const TestDatabase& db, const QString& table, const QString& field, int count)
    {
        // The inner query takes the newest `count` rows of the table by id, and the outer one puts
        // them back oldest first, so the lists read in the order the changes were made. The login
        // name is wrapped in brackets so that an empty one shows as "[]" in the space-joined row.
        // COALESCE turns a missing company or a missing JSON key into "-". The field name is
        // quoted inside the JSON path because names hold spaces. arg(table, field) fills %1 and %2
        // (the field twice), and the second arg then fills %3 with the count.
        return db.texts(QStringLiteral("SELECT action, CONCAT('[', `login name`, ']'), `database account`, "
                                       "COALESCE(`company id`, '-'), "
                                       "COALESCE(JSON_VALUE(`values before`, '$.\"%2\"'), '-'), "
                                       "COALESCE(JSON_VALUE(`values after`, '$.\"%2\"'), '-') "
                                       "FROM (SELECT * FROM `change history` WHERE `table name` = '%1' "
                                       "ORDER BY id DESC LIMIT %3) h ORDER BY id")
                            .arg(table, field)
                            .arg(count));
    }

private slots:
    void initTestCase() { initTestApplication(); }

    // Every table of the program's own: an insert and an update by the logged-in user
    // through the program's connection, a delete by a script on another account.
    void eachTableRecordsItsChanges_data()
    {
        // Each row gives the table, the field whose before and after values are compared, the
        // statements run as the logged-in user, the statements run on the other account, and the
        // history rows expected, oldest first.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("program"); // insert (when any) and update, as ann
        QTest::addColumn<QString>("script"); // the delete
        QTest::addColumn<QStringList>("expected");
        // C2 stands for the id of the company inserted here, not the fixture's company C, so it
        // gets a placeholder of its own that the test resolves from the history.
        QTest::newRow("companies")
            << "companies"
            << "company name"
            << QStringList{"INSERT INTO companies (`company name`) VALUES ('Beta')",
                   "UPDATE companies SET `company name` = 'BETA' WHERE `company name` = 'Beta'"}
            << "DELETE FROM companies WHERE `company name` = 'BETA'"
            << QStringList{"insert [ann] veldra_test_program C2 - Beta",
                   "update [ann] veldra_test_program C2 Beta BETA", "delete [] root C2 BETA -"};
        // The insert sets no `journal entries` value, yet its after value is "No access", so the
        // record holds the stored row, column defaults included, and not only the columns the
        // statement names.
        QTest::newRow("access")
            << "access"
            << "journal entries"
            << QStringList{"INSERT INTO access (`company id`, `wp_user id`) VALUES (C, 77)",
                   "UPDATE access SET `journal entries` = 'Post' WHERE `wp_user id` = 77"}
            << "DELETE FROM access WHERE `wp_user id` = 77"
            << QStringList{"insert [ann] veldra_test_program C - No access",
                   "update [ann] veldra_test_program C No access Post", "delete [] root C Post -"};
        QTest::newRow("cost centres")
            << "cost centres"
            << "cost centre description"
            << QStringList{"INSERT INTO `cost centres` (`company id`, `cost centre number`, `cost centre "
                           "description`) VALUES (C, 9, 'Shop')",
                   "UPDATE `cost centres` SET `cost centre description` = 'Shop floor' WHERE `cost centre number` = 9"}
            << "DELETE FROM `cost centres` WHERE `cost centre number` = 9"
            << QStringList{"insert [ann] veldra_test_program C - Shop",
                   "update [ann] veldra_test_program C Shop Shop floor", "delete [] root C Shop floor -"};
        // OBJ becomes the spare object's id. The account hangs off the fixture's cost centre
        // through INSERT ... SELECT, yet every expected row carries company C, so the history
        // finds an account's company through its cost centre.
        QTest::newRow("accounts")
            << "accounts"
            << "account description"
            << QStringList{"INSERT INTO accounts (`cost centre id`, `object id`, `account description`) "
                           "SELECT id, OBJ, 'Till' FROM `cost centres` WHERE `company id` = C",
                   "UPDATE accounts SET `account description` = 'till' WHERE `account description` = 'Till'"}
            << "DELETE FROM accounts WHERE `account description` = 'till'"
            << QStringList{"insert [ann] veldra_test_program C - Till",
                   "update [ann] veldra_test_program C Till till", "delete [] root C till -"};
        // Dates come back from the JSON as ISO text, so they are compared as plain strings.
        QTest::newRow("financial years")
            << "financial years"
            << "last day of financial year"
            << QStringList{"INSERT INTO `financial years` (`company id`, `financial year description`, `last day of "
                           "financial year`) VALUES (C, 'FY 27', '2027-02-28')",
                   "UPDATE `financial years` SET `last day of financial year` = '2027-03-31' WHERE "
                   "`financial year description` = 'FY 27'"}
            << "DELETE FROM `financial years` WHERE `financial year description` = 'FY 27'"
            << QStringList{"insert [ann] veldra_test_program C - 2027-02-28",
                   "update [ann] veldra_test_program C 2027-02-28 2027-03-31",
                   "delete [] root C 2027-03-31 -"};
        // The update and the delete have no WHERE clause: they reach only the one period that the
        // insert made in the fixture's single year. The insert's after value "Yes" is the column's
        // default.
        QTest::newRow("financial periods")
            << "financial periods"
            << "period open"
            << QStringList{"INSERT INTO `financial periods` (`financial year id`, `period number`, `start date`, "
                           "`end date`, `period description`) SELECT id, 1, '2026-03-01', '2026-03-31', 'March' "
                           "FROM `financial years` WHERE `company id` = C",
                   "UPDATE `financial periods` SET `period open` = 'No'"}
            << "DELETE FROM `financial periods`"
            << QStringList{"insert [ann] veldra_test_program C - Yes",
                   "update [ann] veldra_test_program C Yes No", "delete [] root C No -"};
        // The table has no company column, so the company shows as "-". The insert fills the
        // columns in table order.
        QTest::newRow("registration claims")
            << "registration claims"
            << "claimed at"
            << QStringList{"INSERT INTO `registration claims` VALUES ('login:bob', '2026-12-01 10:00:00')",
                   "UPDATE `registration claims` SET `claimed at` = '2026-12-02 10:00:00'"}
            << "DELETE FROM `registration claims`"
            << QStringList{"insert [ann] veldra_test_program - - 2026-12-01 10:00:00",
                   "update [ann] veldra_test_program - 2026-12-01 10:00:00 2026-12-02 10:00:00",
                   "delete [] root - 2026-12-02 10:00:00 -"};
        // Only the insert runs as the logged-in user. The script string holds two statements,
        // which the test splits on "; " and runs one after the other on the other account.
        QTest::newRow("transactions")
            << "transactions"
            << "transaction description"
            << QStringList{"INSERT INTO transactions (`company id`, `transaction number`, `transaction date`, "
                           "`transaction description`) VALUES (C, 5, '2026-12-01', 'Sale')"}
            << "UPDATE transactions SET `transaction description` = 'Sale?'; DELETE FROM transactions"
            << QStringList{"insert [ann] veldra_test_program C - Sale", "update [] root C Sale Sale?",
                   "delete [] root C Sale? -"};
        // A line's insert is part of its entry's record; its changes are rows of their own.
        QTest::newRow("transaction details")
            << "transaction details"
            << "amount"
            << QStringList{"INSERT INTO transactions (`company id`, `transaction number`, `transaction date`, "
                           "`transaction description`) VALUES (C, 5, '2026-12-01', 'Sale')",
                   "INSERT INTO `transaction details` (`transaction id`, `line nr`, `account id`, `line "
                   "description`, amount) SELECT LAST_INSERT_ID(), 1, MAX(id), 'Cash', 12.5 FROM accounts"}
            << "UPDATE `transaction details` SET amount = -3; DELETE FROM `transaction details`"
            << QStringList{"update [] root C 12.5000 -3.0000", "delete [] root C -3.0000 -"};
    }
    // Sets up the parents that the statements of every row need (a company, an object with its
    // account on cost centre 1, a year, and a spare object), then logs in. It runs the row's
    // program statements, then its script statements, turns the placeholders into real ids and
    // account names, and compares the newest history rows of the table.
    void eachTableRecordsItsChanges()
    {
        QFETCH(QString, table);
        QFETCH(QString, field);
        QFETCH(QStringList, program);
        QFETCH(QString, script);
        QFETCH(QStringList, expected);
        World world;
        const int company = world.company("Acme");
        // MAX(id) FROM accounts in the transaction details row picks this Bank account, because no
        // other account exists when that row runs.
        const int object = world.db.addObject(200, "Bank", "Balance Sheet", 1);
        world.db.addAccount(world.db.addCostCentre(company, 1, "Main"), object, "Bank");
        world.db.addYear(company, "FY 26", QDate(2026, 3, 1), 0);
        const int spare = world.db.addObject(300, "Till", "Balance Sheet", 1);
        // The login comes before any program statement so that the triggers record the user's
        // login name and id; the setup above it is recorded with none.
        world.w.Login(world.user);
        // `sql` is a copy, so the data row is left as it is. \bC\b matches only a lone capital C,
        // so with company 12 "VALUES (C, 9, 'Shop')" becomes "VALUES (12, 9, 'Shop')", while names
        // such as "Cash" or `company id` are left untouched.
        auto filled = [&](QString sql) {
            return sql.replace("OBJ", QString::number(spare))
                .replace(QRegularExpression("\\bC\\b"), QString::number(company));
        };
        for (const QString& sql : program)
            Query::execute(filled(sql));
        // A script without "; " splits into a single statement, so most rows run exactly one
        // delete here.
        for (const QString& sql : script.split("; "))
            world.db.exec(filled(sql));
        // The expected rows get the program's account name from the settings, the admin account in
        // place of " root ", the recorded id of the newest company insert in place of " C2 ", and
        // the fixture's company in place of " C ". The spaces keep " C " from matching inside " C2
        // ". The C2 query runs for each expected row, whether or not that row holds C2.
        QStringList want;
        for (const QString& row : expected)
            want << QString(row)
                        .replace("veldra_test_program", world.db.settings().user)
                        .replace(" root ", " " + world.db.adminSettings().user + " ")
                        .replace(" C2 ",
                            // Ids step by more than 1 on a cluster: Beta's is the one its insert recorded.
                            " "
                                + world.db
                                      .scalar("SELECT `row id` FROM `change history` WHERE `table name` = "
                                              "'companies' AND action = 'insert' ORDER BY id DESC LIMIT 1")
                                      .toString()
                                + " ")
                        .replace(" C ", QStringLiteral(" %1 ").arg(company));
        // Only as many of the newest rows as are expected are compared, so the history of the
        // setup above is left out.
        QCOMPARE(recorded(world.db, table, field, int(want.size())), want);
        // The user's id is recorded with the login name; a script's change has none.
        QCOMPARE(
            world.db
                .scalar("SELECT COUNT(*) FROM `change history` WHERE `login name` = 'ann' AND `user id` <> "
                    + QString::number(world.user))
                .toInt(),
            0);
        // Both counts run over the whole history, setup and all tables included, not only the
        // table of this row.
        QCOMPARE(
            world.db
                .scalar(
                    "SELECT COUNT(*) FROM `change history` WHERE `login name` = '' AND `user id` IS NOT NULL")
                .toInt(),
            0);
    }

    // The web site's user tables record every writer: the program's registration (through
    // its procedure, in the name of the program's user) and another account's direct
    // changes, each with its values before and after; a user's password hash never.
    void siteUserTablesRecordEveryChange()
    {
        World world;
        world.company("Acme");
        world.w.Login(world.user);
        // The dialog is filled and confirmed as a user would, and the registration goes through
        // the program's procedure, so the program's account and the logged-in user's name are
        // recorded.
        TfrmCreateUser dlg(&world.w);
        dlg.edtUsername->setText("newuser");
        dlg.edtEmail->setText("new@example.com");
        dlg.edtPassword->setText("secret");
        dlg.btnOkClick();
        // Any message the dialog showed means the registration failed; the messages are joined
        // into the failure text.
        QVERIFY2(world.log.messages.isEmpty(), qPrintable(world.log.messages.join('|')));
        const QString id = world.db.scalar("SELECT ID FROM wp_users WHERE user_login = 'newuser'").toString();
        const QString program = world.db.settings().user, root = world.db.adminSettings().user;
        // The table has no company column, so the company is "-", and an insert has no values
        // before.
        QCOMPARE(recorded(world.db, "wp_users", "user_login", 1),
            QStringList{"insert [ann] " + program + " - - newuser"});
        QCOMPARE(recorded(world.db, "wp_usermeta", "meta_value", 2),
            (QStringList{"insert [ann] " + program + " - - a:1:{s:10:\"subscriber\";b:1;}",
                "insert [ann] " + program + " - - 0"}));

        // Another account makes the new user an administrator, renames and deletes.
        world.db.exec("UPDATE wp_usermeta SET meta_value = 'a:1:{s:13:\"administrator\";b:1;}' "
                      "WHERE meta_key = 'wp_capabilities' AND user_id = "
            + id);
        world.db.exec("UPDATE wp_usermeta SET meta_value = '10' WHERE meta_key = 'wp_user_level'");
        // The id of the row is read before it is deleted, so the delete's `row id` can be checked
        // against it.
        const QString level = world.db.scalar("SELECT umeta_id FROM wp_usermeta WHERE meta_key = 'wp_user_level'").toString();
        world.db.exec("DELETE FROM wp_usermeta WHERE meta_key = 'wp_user_level'");
        QCOMPARE(recorded(world.db, "wp_usermeta", "meta_value", 3),
            (QStringList{"update [] " + root + " - a:1:{s:10:\"subscriber\";b:1;} a:1:{s:13:\"administrator\";b:1;}",
                "update [] " + root + " - 0 10", "delete [] " + root + " - 10 -"}));
        // Only one wp_usermeta delete exists in the history, so exactly one row comes back: the
        // deleted row's id and, from its values before, the new user's id.
        QCOMPARE(world.db.texts("SELECT `row id`, JSON_VALUE(`values before`, '$.user_id') FROM `change history` "
                                "WHERE `table name` = 'wp_usermeta' AND action = 'delete'"),
            QStringList{level + " " + id});

        // A password change is recorded as one, without the hash, a change of the name as
        // any other; an update that changes nothing is not recorded.
        const QString oldHash = world.db.scalar("SELECT user_pass FROM wp_users WHERE ID = " + id).toString();
        // The rename, the password change and then the same password again: the third update
        // changes nothing, so it adds no history row.
        world.db.exec("UPDATE wp_users SET display_name = 'New User' WHERE ID = " + id);
        world.db.exec("UPDATE wp_users SET user_pass = 'newhash' WHERE ID = " + id);
        world.db.exec("UPDATE wp_users SET user_pass = 'newhash' WHERE ID = " + id);
        // The three newest rows are the registration insert, the rename and the password change.
        // If the repeated update had been recorded, the insert would have dropped out of these
        // three. Only the password change carries the "password changed" key.
        QCOMPARE(recorded(world.db, "wp_users", "password changed", 3),
            (QStringList{"insert [ann] " + program + " - - -", "update [] " + root + " - - -",
                "update [] " + root + " - - Yes"}));
        // The password change's record also carries display_name, unchanged on both sides, so a
        // record holds the whole row, not just the changed columns.
        QCOMPARE(recorded(world.db, "wp_users", "display_name", 2),
            (QStringList{"update [] " + root + " - newuser New User", "update [] " + root + " - New User New User"}));
        // Looks for the user_pass key or either hash anywhere in the JSON texts. CONCAT_WS skips a
        // NULL side, such as the values before of an insert.
        QCOMPARE(world.db
                     .scalar("SELECT COUNT(*) FROM `change history` WHERE `table name` = 'wp_users' AND ("
                             "JSON_EXISTS(`values before`, '$.user_pass') OR JSON_EXISTS(`values after`, '$.user_pass') "
                             "OR INSTR(CONCAT_WS('', `values before`, `values after`), "
                         + sqlText(oldHash) + ") OR INSTR(CONCAT_WS('', `values before`, `values after`), 'newhash'))")
                     .toInt(),
            0);

        // The history window lists them under their tables, the password change as a field.
        TfrmChangeHistory f(world.w.books(), nullptr, &world.w);
        f.show();
        choose(f.cbTable, "wp_users");
        // Four rows: the three of the new user and the insert of the fixture user's own site row.
        QCOMPARE(f.dbgChangeHistory->query()->recordCount(), 4);
        QStringList changed;
        // The value grid marks a changed value in bold in its third column. The newest change, the
        // password change, is the selected one, and only its "password changed" field differs,
        // with no value before.
        for (int r = 0; r < f.sgChangeValues->rowCount(); ++r)
            if (f.sgChangeValues->item(r, 2)->font().bold())
                changed << f.sgChangeValues->item(r, 0)->text() + "|" + f.sgChangeValues->item(r, 1)->text() + "|"
                        + f.sgChangeValues->item(r, 2)->text();
        QCOMPARE(changed, QStringList{"password changed||Yes"});
        choose(f.cbTable, "wp_usermeta");
        // Five rows: the two inserts of the registration, the two updates and the delete.
        QCOMPARE(f.dbgChangeHistory->query()->recordCount(), 5);
    }

    // A 100-line entry saved through the window is one record: the entry's, holding its line
    // count and sums. The sums and monthly totals the database keeps are not recorded.
    void entryIsOneRecord()
    {
        JournalBooks b;
        // The clock is fixed for the save and reset once the window's block has ended.
        SetClockForTesting(QDateTime(JournalToday, QTime(9, 0)));
        // The count is taken before the save, so only the records of the save are counted.
        const int before = b.count("change history");
        {
            TfrmJournalEntry f(b.w.books(), &b.w);
            f.show();
            f.edtJournalEntryDescription->setText("Hundred lines");
            // Odd lines put 1.25 on one account and even lines put -1.25 on the other: 50 × 1.25 =
            // 62.5 debit and 50 × -1.25 = -62.5 credit, the sums the record must hold.
            for (int r = 1; r <= 100; ++r)
                typeLine(f, r, r % 2 ? "1000.200" : "1000.300", "Line", r % 2 ? "1.25" : "-1.25");
            // The window hides itself only when the save succeeded, which the next line checks.
            f.btnOK->click();
            QVERIFY(!f.isVisible());
        }
        SetClockForTesting({});
        // One record for a header with 100 lines, not 101.
        QCOMPARE(b.count("change history") - before, 1);
        QCOMPARE(
            b.db.texts(
                "SELECT `table name`, action, `login name`, JSON_VALUE(`values after`, '$.\"line count\"'), "
                "JSON_VALUE(`values after`, '$.\"debit amount\"'), "
                "JSON_VALUE(`values after`, '$.\"credit amount\"') FROM `change history` "
                "ORDER BY id DESC LIMIT 1"),
            QStringList{"transactions insert ann 100 62.5000 -62.5000"});
        // A line added to the entry after the connection wrote another record does not
        // count into the entry's record: it would pass for part of the save.
        try {
            // The company insert makes the connection write another record first, so the line that
            // follows cannot be taken as part of the entry's save.
            Query::execute("INSERT INTO companies (`company name`) VALUES ('Later Ltd')");
            Query::execute("INSERT INTO `transaction details` (`transaction id`, `line nr`, `account id`, "
                           "`line description`, amount, deleted) VALUES ("
                + b.db.scalar("SELECT MAX(id) FROM transactions").toString() + ", 101, "
                + QString::number(b.bank) + ", 'Slipped in', 7, 'No')");
        } catch (const DbError& e) {
            // A refused statement fails the test with the server's text instead of throwing out of
            // the test function.
            QFAIL(qPrintable(e.text()));
        }
        QCOMPARE(
            b.db.texts("SELECT JSON_VALUE(`values after`, '$.\"line count\"') FROM `change history` "
                       "WHERE `table name` = 'transactions' AND action = 'insert' ORDER BY id DESC LIMIT 1"),
            QStringList{"100"});
    }

    // An entry of another type that another client writes with the program's database
    // account, its header and then each line, is recorded as a save of the program is: one
    // record of the entry holding its line count and sums, under that client's account.
    void sideEntryRecordsItsLines()
    {
        JournalBooks b;
        const int before = b.count("change history");
        // The connection name includes the test database's name, so each test's side connection is
        // kept apart.
        const QString name = "side_" + b.db.name();
        {
            // The side connection uses the program's account but never logs a user in, so its
            // record names that account with an empty login.
            QSqlDatabase side = addTestConnection(name, b.db.settings());
            QVERIFY(side.open());
            QSqlQuery q(side);
            // %1 is the line number, %2 the account and %3 the amount. @side is a session
            // variable, so it holds the header's id only on this same connection.
            const QString line = QStringLiteral(
                "INSERT INTO `transaction details` (`transaction id`, `line nr`, `account id`, `line description`, "
                "amount) VALUES (@side, %1, %2, 'Side', %3)");
            for (const QString& sql :
                {QStringLiteral(
                     "INSERT INTO transactions (`company id`, `transaction number`, `transaction type`, "
                     "`transaction date`, `transaction description`) VALUES (%1, 1, 'XX', '2026-12-05', "
                     "'Side entry')")
                        .arg(b.company),
                    QStringLiteral("SET @side = LAST_INSERT_ID()"), line.arg(1).arg(b.bank).arg("500"),
                    line.arg(2).arg(b.sales).arg("-499.75")})
                QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
        }
        // The QSqlQuery and the QSqlDatabase handle went out of scope with the block above, which
        // Qt needs before a connection is removed by name.
        QSqlDatabase::removeDatabase(name);
        QCOMPARE(b.count("change history") - before, 1);
        // The sums are 500.0000 debit and -499.7500 credit, so the record keeps the entry's sums
        // as written even though they do not balance.
        QCOMPARE(
            b.db.texts("SELECT `table name`, action, `database account`, CONCAT('[', `login name`, ']'), "
                       "JSON_VALUE(`values after`, '$.\"transaction type\"'), "
                       "JSON_VALUE(`values after`, '$.\"line count\"'), "
                       "JSON_VALUE(`values after`, '$.\"debit amount\"'), "
                       "JSON_VALUE(`values after`, '$.\"credit amount\"') FROM `change history` "
                       "ORDER BY id DESC LIMIT 1"),
            QStringList{"transactions insert " + b.db.settings().user + " [] XX 2 500.0000 -499.7500"});
    }

    // The program's account reads the history and can neither add to it, change it nor
    // remove from it.
    void historyIsReadOnlyForTheProgram()
    {
        World world;
        world.company("Acme");
        // Creating the company has already written history rows, so a count above zero shows that
        // the program's account may read them.
        QVERIFY(
            Query::firstValue({"SELECT COUNT(*) AS n FROM `change history`"}, {}, "n").value().toInt() > 0);
        // An update, a delete and an insert, each tried on its own through the program's
        // connection.
        for (const QString& sql : {QStringLiteral("UPDATE `change history` SET `login name` = 'nobody'"),
                 QStringLiteral("DELETE FROM `change history`"),
                 QStringLiteral(
                     "INSERT INTO `change history` (`changed at`, `connection id`, `table name`, `row id`, "
                     "action) VALUES (NOW(), 1, 'companies', '1', 'insert')")}) {
            try {
                Query::execute(sql);
                // Reached only if the statement went through, which fails the test and names the
                // statement.
                QFAIL(qPrintable("Allowed: " + sql));
            } catch (const DbError& e) {
                QCOMPARE(e.code(), QStringLiteral("1142")); // command denied
            }
        }
        // Checked on the test database's own connection, so the update is shown to have had no
        // effect and not merely to have reported an error.
        QCOMPARE(
            world.db.scalar("SELECT COUNT(*) FROM `change history` WHERE `login name` = 'nobody'").toInt(),
            0);
    }

    // Logging out clears the user; a new connection after a lost one carries the logged-in
    // user again, and nobody after logout.
    void logoutAndReconnectKeepTheUserRight()
    {
        World world;
        const int company = world.company("Acme");
        world.w.Login(world.user);
        // Renames the company through the program's connection and returns the bracketed login
        // name of the newest history row, which that rename has just written.
        auto change = [&](const QString& name) {
            Query::execute(QStringLiteral("UPDATE companies SET `company name` = '%1' WHERE id = %2")
                               .arg(name)
                               .arg(company));
            return world.db
                .scalar(
                    "SELECT CONCAT('[', `login name`, ']') FROM `change history` ORDER BY id DESC LIMIT 1")
                .toString();
        };
        QCOMPARE(change("One"), QStringLiteral("[ann]"));
        // The program connection's id is taken and that connection is then killed from the test
        // database's connection; the next query must get a new id.
        const QVariant id = Query::firstValue({"SELECT CONNECTION_ID() AS id"}, {}, "id").value();
        world.db.exec("KILL " + id.toString());
        QVERIFY(Query::firstValue({"SELECT CONNECTION_ID() AS id"}, {}, "id").value() != id);
        // The new connection still records the logged-in user, so the user is set again on every
        // reconnection.
        QCOMPARE(change("Two"), QStringLiteral("[ann]"));
        world.w.Logout();
        // After logout the program's changes carry an empty login name.
        QCOMPARE(change("Three"), QStringLiteral("[]"));
        // After a second kill, the reconnection must not bring back the user who logged out.
        world.db.exec(
            "KILL " + Query::firstValue({"SELECT CONNECTION_ID() AS id"}, {}, "id").value().toString());
        QCOMPARE(change("Four"), QStringLiteral("[]"));
    }

    // The window: the usual refusal, then filters by table, user and days, and the selected
    // change's fields side by side with the changed ones marked.
    void windowFiltersAndShowsChanges()
    {
        World world;
        const int company = world.company("Acme", "Yes", "No");
        world.w.Login(world.user);
        // Without administrator access the action refuses, and the test then grants the access on
        // the other account, which is the "access update []" row below.
        world.w.acChangeHistory->trigger();
        QCOMPARE(world.log.messages, QStringList{"You need administrator access to use this function."});
        world.db.exec("UPDATE access SET administrator = 'Yes'");
        Query::execute(QStringLiteral("INSERT INTO `cost centres` (`company id`, `cost centre number`, "
                                      "`cost centre description`) VALUES (%1, 7, 'Shop')")
                           .arg(company));
        Query::execute("UPDATE `cost centres` SET `cost centre description` = 'Shop floor'");
        world.db.exec("UPDATE companies SET `company name` = 'Acme Ltd'");
        // Another company's changes are not this company's history.
        world.db.exec("INSERT INTO companies (`company name`) VALUES ('Other')");

        TfrmChangeHistory f(world.w.books(), nullptr, &world.w);
        f.show();
        // The window opens with focus on the table filter.
        QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.cbTable));
        // Steps through every row to read it, then returns to row 0 so that the newest change is
        // selected again. The list comes newest first.
        auto shown = [&f] {
            QStringList rows;
            Query* q = f.dbgChangeHistory->query();
            for (int r = 0; r < q->recordCount(); ++r) {
                q->setCurrentRow(r);
                rows << q->asString("table name") + " " + q->asString("action") + " ["
                        + q->asString("login name") + "]";
            }
            if (q->recordCount())
                q->setCurrentRow(0);
            return rows;
        };
        // ann's row of the web site's users belongs to no company: every company's history has it.
        const QStringList all{"companies update []", "cost centres update [ann]", "cost centres insert [ann]",
            "access update []", "access insert []", "companies insert []", "wp_users insert []"};
        // Seven rows, newest first: the company inserted as "Other" is another company's history
        // and is absent.
        QCOMPARE(shown(), all);
        choose(f.cbTable, "cost centres");
        QCOMPARE(shown(), (QStringList{"cost centres update [ann]", "cost centres insert [ann]"}));
        // The newest change is selected: the description changed, the rest did not.
        QCOMPARE(f.sgChangeValues->rowCount(), 4);
        QStringList fields;
        // " *" marks a value shown in bold, that is, one that changed.
        for (int r = 0; r < 4; ++r)
            fields << f.sgChangeValues->item(r, 0)->text() + "|" + f.sgChangeValues->item(r, 1)->text() + "|"
                    + f.sgChangeValues->item(r, 2)->text()
                    + (f.sgChangeValues->item(r, 2)->font().bold() ? " *" : "");
        // Fields are listed in alphabetical order of name, with values before and after side by
        // side, and only the description marked.
        QCOMPARE(fields,
            (QStringList{QString("company id|%1|%1").arg(company),
                "cost centre description|Shop|Shop floor *", "cost centre number|7|7",
                QString("id|%1|%1").arg(world.db.scalar("SELECT id FROM `cost centres`").toInt())}));
        choose(f.cbTable, "All tables");
        // This item selects the changes made with no login name, that is, from outside the
        // program.
        choose(f.cbUser, TfrmChangeHistory::outsideTheProgram());
        QCOMPARE(shown(),
            (QStringList{"companies update []", "access update []", "access insert []", "companies insert []",
                "wp_users insert []"}));
        choose(f.cbUser, "ann");
        QCOMPARE(shown(), (QStringList{"cost centres update [ann]", "cost centres insert [ann]"}));
        choose(f.cbUser, "All users");
        // A range from tomorrow to the day after holds no changes: the grid is hidden, the "no
        // changes" label is shown and the value grid is emptied.
        f.dtpFrom->setDate(QDate::currentDate().addDays(1));
        f.dtpTo->setDate(QDate::currentDate().addDays(2));
        QCOMPARE(shown(), QStringList{});
        QVERIFY(!f.dbgChangeHistory->isVisible());
        QVERIFY(f.lblNoChanges->isVisible());
        QCOMPARE(f.sgChangeValues->rowCount(), 0);
        // A range of just today brings every row back, so both ends of the range include their
        // day.
        f.dtpFrom->setDate(QDate::currentDate());
        f.dtpTo->setDate(QDate::currentDate());
        QCOMPARE(shown(), all);
        QVERIFY(world.log.errors.isEmpty());
        // Its help page and verse, like every setup window's.
        LinkCatcher urls;
        // Each link reports its URL to the catcher, which collects them in order: help first, then
        // the verse.
        f.lblHelp->clicked();
        f.lblBibleVerseLink->clicked();
        QCOMPARE(urls.urls.size(), 2);
        QVERIFY(urls.urls[0].toString().endsWith("/help/blog/change-history.html"));
        // The help page must also exist as a file in the docs tree next to the database files.
        QVERIFY(QFile::exists(databaseFile("../docs/help/blog/change-history.html")));
        QVERIFY(urls.urls[1].toString().endsWith("/luke/8-17.htm"));
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestChangeHistory)
#include "tst_changehistory.moc"
