/*
 * Qt Test cases that drive the companies list window (TfrmCompanies) and the company dialog
 * (TfrmCompany) against a test database held by a World fixture. Each test builds a fresh World
 * and seeds companies, either through x.company, which also gives the user an access row, or
 * through x.db.addCompany, which adds no access row. It then opens the list on the main window's
 * qrCompanies query and checks the log messages, table rows and counts, and the query's current
 * row. The list's grid and the main window share qrCompanies, so moving the grid's current index
 * moves the row that selectedId reads. Data-driven cases pair a _data slot with a test that reads
 * its row through QFETCH.
 */
#include "SetupTestHelpers.h"
#include "TestSupport.h"

#include "app/Main.h"
#include "db/Query.h"
#include "setup/Companies.h"
#include "setup/Company.h"
#include "standard/LabeledEdit.h"
#include "standard/LinkLabel.h"
#include "standard/Standard.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {
// Reads the id column of the shared query's current row, so a test can see the grid's selection
// without asking the grid.
int selectedId(const World& x) { return x.w.qrCompanies->asInteger("id"); }
}

// Each private slot is one test, and QTest runs them in declaration order, with initTestCase
// first.
class TestCompanies : public QObject {
    Q_OBJECT
private slots:
    // Runs once before any test so that every World has a prepared application to build on.
    void initTestCase() { initTestApplication(); }

    // Of the four companies seeded here, only the two with ordinary user access appear: "Hidden
    // Ltd" (given "No") and the company with no access row are both left out, and the rest keep
    // the order they were created in.
    void listHoldsTheUsersCompaniesInIdOrder()
    {
        World x;
        const int a = x.company("Zulu Traders");
        x.company("Hidden Ltd", "No");
        x.db.addCompany("Nobody's Company");
        const int b = x.company("Alpha Farms");
        TfrmCompanies list(x.w.books(), x.w.qrCompanies, &x.w);
        QCOMPARE(list.windowTitle(), QStringLiteral("Setup -> Companies"));
        QVERIFY(list.dbgCompanies->isVisibleTo(&list));
        QCOMPARE(shownTitles(list.dbgCompanies), QStringList{"Company Name"});
        QCOMPARE(shownRows(list.dbgCompanies), (QList<QStringList>{{"Zulu Traders"}, {"Alpha Farms"}}));
        QCOMPARE(list.dbgCompanies->gridColumnWidth(0), 381);
        // Opening the list leaves the query on its first row, so Zulu Traders' id is current.
        QCOMPARE(selectedId(x), a);
        QCOMPARE(list.dbgCompanies->currentIndex().row(), 0);
        // Moving the grid to its second row moves the shared query too, so the current id becomes
        // Alpha Farms'.
        list.dbgCompanies->setCurrentIndex(x.w.qrCompanies->index(1, 1));
        QCOMPARE(selectedId(x), b);
    }

    // Calls btnOkClick directly, so the dialog is never shown. With no window title set, the
    // dialog starts in new-company mode.
    void newCompanyMakesItsCreatorAdministrator()
    {
        World x;
        x.company("Alpha Farms");
        TfrmCompanies list(x.w.books(), x.w.qrCompanies, &x.w);
        TfrmCompany dialog(&list);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("New Company"));
        QVERIFY(dialog.edtCompanyName->text().isEmpty());
        dialog.edtCompanyName->setText("Beta Trading");
        dialog.btnOkClick();

        // No message at all means the name passed every check and the save needed no retry.
        QVERIFY(x.log.messages.isEmpty());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const int id = x.db.scalar("SELECT id FROM companies WHERE `company name` = 'Beta Trading'").toInt();
        QVERIFY(id > 0);
        // The save must write exactly one access row for the new company, tied to the logged-in
        // user with access and administrator set to Yes.
        const auto access = x.db.rows(QStringLiteral("SELECT `wp_user id`, `access company`, administrator, "
                                                     "`trial balance`, `journal entries` FROM access "
                                                     "WHERE `company id` = %1")
                                          .arg(id));
        QCOMPARE(access.size(), 1);
        QCOMPARE(access[0][0].toInt(), x.user);
        QCOMPARE(access[0][1].toString(), QStringLiteral("Yes"));
        QCOMPARE(access[0][2].toString(), QStringLiteral("Yes"));
        // The two levels are whatever the table gives a new row.
        for (int c : {3, 4}) {
            const QString column = c == 3 ? "trial balance" : "journal entries";
            QString fallback
                = x.db.scalar(QStringLiteral("SELECT COLUMN_DEFAULT FROM information_schema.COLUMNS "
                                             "WHERE TABLE_SCHEMA = '%1' AND TABLE_NAME = 'access' "
                                             "AND COLUMN_NAME = '%2'")
                                  .arg(x.db.name(), column))
                      .toString();
            // The server may report a string default wrapped in single quotes, for example 'No'
            // rather than No, so the quotes are stripped before comparing.
            fallback.remove('\'');
            QCOMPARE(access[0][c].toString(), fallback);
        }
        // The new company is the list's selected row.
        QCOMPARE(shownRows(list.dbgCompanies), (QList<QStringList>{{"Alpha Farms"}, {"Beta Trading"}}));
        // After the save the query is refreshed and moved to the new row, so the grid's second row
        // and the current id both belong to Beta Trading.
        QCOMPARE(selectedId(x), id);
        QCOMPARE(list.dbgCompanies->currentIndex().row(), 1);
    }

    // The list is shown because the double click needs real mouse events on an exposed viewport.
    // Row 1 selects Beta Trading before the edit dialog opens.
    void editRenamesTheSelectedCompany()
    {
        World x;
        x.company("Alpha Farms");
        const int b = x.company("Beta Trading");
        x.company("Gamma Mining");
        TfrmCompanies list(x.w.books(), x.w.qrCompanies, &x.w);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.dbgCompanies->setCurrentIndex(x.w.qrCompanies->index(1, 1));

        // Saved unchanged: its own name is no collision.
        auto unchanged = onNextModal([](QDialog* d) {
            // The dialog opens in edit mode, filled from the selected row, which shows the double
            // click reached the edit handler.
            auto* dialog = qobject_cast<TfrmCompany*>(d);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Edit Company"));
            QCOMPARE(dialog->edtCompanyName->text(), QStringLiteral("Beta Trading"));
            dialog->btnOk->click();
            QVERIFY(!dialog->isVisible());
        });
        const QRect cell = list.dbgCompanies->visualRect(list.dbgCompanies->currentIndex());
        // A double click is a click and then a second press.
        QTest::mouseClick(list.dbgCompanies->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(list.dbgCompanies->viewport(), Qt::LeftButton, {}, cell.center());
        // Checking ran straight after the click relies on the modal dialog having run and closed
        // before the click returned.
        QVERIFY(unchanged->ran);
        // An empty log shows the duplicate-name check skips the company's own row when its name is
        // unchanged.
        QVERIFY(x.log.messages.isEmpty());

        auto renamed = onNextModal([](QDialog* d) {
            auto* dialog = qobject_cast<TfrmCompany*>(d);
            dialog->edtCompanyName->setText("Beta Holdings");
            dialog->btnOk->click();
        });
        list.btnEditCompany->click();
        QVERIFY(renamed->ran);
        QVERIFY(x.log.messages.isEmpty());
        QCOMPARE(x.db.scalar(QStringLiteral("SELECT `company name` FROM companies WHERE id = %1").arg(b))
                     .toString(),
            QStringLiteral("Beta Holdings"));
        // The counts stay at three, so a rename updates rows in place and adds no company or
        // access row.
        QCOMPARE(x.count("companies"), 3);
        QCOMPARE(x.count("access"), 3);
        // The query is refreshed after the rename and is left on the same company.
        QCOMPARE(selectedId(x), b);
        QCOMPARE(shownRows(list.dbgCompanies)[1], QStringList{"Beta Holdings"});
    }

    // Each row gives the dialog caption that picks new or edit mode, the text typed, and the
    // single message the log must then hold.
    void refusals_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // Messages made of several rules join them with \r, as in the first two rows.
        const QString inUse = "Company name already in use.";
        QTest::newRow("two characters")
            << "New Company"
            << "AB"
            << "The value you supplied for Company Name is not valid.\r -  The value "
               "must contain at least 3 characters and not any leading zeros or spaces.";
        // A right-to-left override would show the name otherwise than it is stored.
        QTest::newRow("right-to-left override")
            << "New Company"
            << "Acme \u202EdtL"
            << "The value you supplied for Company Name is not valid.\r -  The value must contain at least 3 "
               "characters and not any leading zeros or spaces.\r -  The value may not contain line breaks, tabs "
               "or other control characters.";
        QTest::newRow("a listed company's name") << "New Company"
                                                 << "Alpha Farms" << inUse;
        // The name check ignores case, so an upper-case copy still collides.
        QTest::newRow("differs in case only") << "New Company"
                                              << "ALPHA FARMS" << inUse;
        // The check covers every company in the table, including ones this user cannot see.
        QTest::newRow("a company the user cannot see") << "New Company"
                                                       << "Secret Ltd" << inUse;
        // With Beta Trading selected in edit mode, renaming it to another company's name is
        // refused the same way.
        QTest::newRow("rename to another's name") << "Edit Company"
                                                  << "Secret Ltd" << inUse;
    }

    void refusals()
    {
        QFETCH(QString, caption);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        World x;
        x.company("Alpha Farms");
        const int b = x.company("Beta Trading");
        x.db.addCompany("Secret Ltd");
        TfrmCompanies list(x.w.books(), x.w.qrCompanies, &x.w);
        list.dbgCompanies->setCurrentIndex(x.w.qrCompanies->index(1, 1));
        TfrmCompany dialog(&list);
        // The caption alone sets the mode here: "Edit Company" makes the dialog work on the
        // selected row, Beta Trading.
        dialog.setWindowTitle(caption);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // Focus is put on OK first, so the later focus check shows that the refusal moves focus to
        // the name box.
        dialog.btnOk->setFocus();
        dialog.edtCompanyName->setText(typed);
        dialog.btnOk->click();

        // Exactly one message is logged, and the dialog stays open with the typed text kept.
        QCOMPARE(x.log.messages, QStringList{message});
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.edtCompanyName->text(), typed);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog.edtCompanyName));
        // These are the seeded counts: three companies but only two access rows, because Secret
        // Ltd was added without one. The counts prove nothing was written.
        QCOMPARE(x.count("companies"), 3);
        QCOMPARE(x.count("access"), 2);
        QCOMPARE(x.db.scalar(QStringLiteral("SELECT `company name` FROM companies WHERE id = %1").arg(b))
                     .toString(),
            QStringLiteral("Beta Trading"));
        dialog.close();
    }

    // Another workstation saves the same name between the check and the save: the unique
    // key refuses ours, and the user is told as by the check itself, the dialog open.
    void nameSavedMeanwhileByAnotherUserIsRefusedByTheDatabase_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::newRow("new company") << false;
        QTest::newRow("renamed company") << true;
    }
    // Without a title the dialog adds a new company; with EditCaption it renames the first row,
    // Alpha Farms, which is current when the list opens.
    void nameSavedMeanwhileByAnotherUserIsRefusedByTheDatabase()
    {
        QFETCH(bool, edit);
        World x;
        const int a = x.company("Alpha Farms");
        TfrmCompanies list(x.w.books(), x.w.qrCompanies, &x.w);
        TfrmCompany dialog(&list);
        if (edit)
            dialog.setWindowTitle(TfrmCompany::EditCaption);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.edtCompanyName->setText("Beta Trading");
        // checkInput passes before the other row exists, so only the database's unique key can
        // stop the save that follows.
        QVERIFY(dialog.checkInput());
        // Stands in for the other workstation: the rival row is written after the check and before
        // Save.
        const int theirs = x.db.addCompany("Beta Trading");
        dialog.Save();

        // A duplicate-key failure is reported with the same message the check uses, and nothing
        // goes to the error log.
        QCOMPARE(x.log.messages, QStringList{"Company name already in use."});
        QVERIFY(x.log.errors.isEmpty());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog.edtCompanyName));
        QCOMPARE(x.db.rows("SELECT id FROM companies WHERE `company name` = 'Beta Trading'"),
            (QList<QVariantList>{{theirs}}));
        QCOMPARE(x.db.scalar(QStringLiteral("SELECT `company name` FROM companies WHERE id = %1").arg(a))
                     .toString(),
            QStringLiteral("Alpha Farms"));
        // Alpha's seed row is still the only access row, so no access row was added, and the
        // transaction was closed rather than left open.
        QCOMPARE(x.count("access"), 1);
        QVERIFY(!x.w.fdcMain->inTransaction());
        QCOMPARE(selectedId(x), a);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.edtCompanyName->text(), QStringLiteral("Beta Trading"));
        dialog.close();
    }

    // Makes the second insert of a new-company save fail, then checks that the first insert was
    // undone too.
    void failureAfterTheCompanyRowRollsItBack()
    {
        World x;
        x.company("Alpha Farms");
        const int b = x.company("Beta Trading");
        TfrmCompanies list(x.w.books(), x.w.qrCompanies, &x.w);
        list.dbgCompanies->setCurrentIndex(x.w.qrCompanies->index(1, 1));
        // The access row fails after the company row has been written.
        x.db.exec("CREATE TRIGGER refuse_access BEFORE INSERT ON access FOR EACH ROW "
                  "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused for the test'");
        TfrmCompany dialog(&list);
        dialog.edtCompanyName->setText("Gamma Mining");
        dialog.btnOk->click();

        // A general failure gets a retry message, unlike the duplicate-name message.
        QCOMPARE(x.log.messages, QStringList{"Company could not be saved.  Please try again."});
        // Both counts stay at their seeded two, so the company row written before the failure was
        // rolled back.
        QCOMPARE(x.count("companies"), 2);
        QCOMPARE(x.count("access"), 2);
        // The selection is left where it was before the failed save.
        QCOMPARE(selectedId(x), b);
        QCOMPARE(list.dbgCompanies->currentIndex().row(), 1);
        // The connection is usable again: the next save goes through.
        x.db.exec("DROP TRIGGER refuse_access");
        TfrmCompany again(&list);
        again.edtCompanyName->setText("Gamma Mining");
        again.btnOkClick();
        // A third company after the trigger is dropped shows no transaction or lock was left
        // behind.
        QCOMPARE(x.count("companies"), 3);
    }

    // Names that would break naive quoting, escaping, LIKE matching or character counting.
    void namesAreStoredAndShownExactly_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("quotes") << QStringLiteral("O'Brien \"Quality\" Farms");
        QTest::newRow("backslashes") << QStringLiteral("C:\\Books\\2024 \\n Ltd");
        QTest::newRow("percent and underscore") << QStringLiteral("100% Pure_Co");
        QTest::newRow("emoji") << QStringLiteral("Caf\u00e9 \u2615 \U0001F680 Rockets");
        // Fifty characters is the box's limit, and each of these takes two bytes in UTF-8, so the
        // stored value must be measured in characters, not bytes.
        QTest::newRow("50 Cyrillic characters") << QString(50, QChar(0x0416));
        QTest::newRow("SQL text") << QStringLiteral("x'); DROP TABLE companies; --");
    }

    void namesAreStoredAndShownExactly()
    {
        QFETCH(QString, name);
        World x;
        // A name that only a pattern match would confuse with the new one.
        x.company("100X PureXCo");
        TfrmCompanies list(x.w.books(), x.w.qrCompanies, &x.w);
        TfrmCompany dialog(&list);
        dialog.edtCompanyName->setText(name);
        QCOMPARE(dialog.edtCompanyName->text(), name);
        dialog.btnOkClick();
        QVERIFY2(x.log.messages.isEmpty(), qPrintable(x.log.messages.join("|")));
        // The name is looked up by equality, so the row found must hold exactly the typed text.
        QCOMPARE(x.db.scalar("SELECT `company name` FROM companies WHERE `company name` = " + sqlText(name))
                     .toString(),
            name);
        // The new company is the grid's last row, shown as typed.
        QCOMPARE(shownRows(list.dbgCompanies).last(), QStringList{name});

        // Saved again unchanged, it finds itself and nothing else.
        TfrmCompany edit(&list);
        edit.setWindowTitle("Edit Company");
        edit.edtCompanyName->setText(name);
        // checkInput passes because the only match is the company itself; the count shows the
        // check wrote nothing.
        QVERIFY(edit.checkInput());
        QCOMPARE(x.count("companies"), 2);
    }

    void nameBoxTakesAtMost50Characters()
    {
        World x;
        TfrmCompanies list(x.w.books(), x.w.qrCompanies, &x.w);
        TfrmCompany dialog(&list);
        // keyClicks types one character at a time, so the box's own length limit stops input after
        // fifty.
        QTest::keyClicks(dialog.edtCompanyName, QString(60, 'n'));
        QCOMPARE(dialog.edtCompanyName->text(), QString(50, 'n'));
    }

    void companyLinkOpensTheWindowAndTheFilterBarFollows()
    {
        World x;
        x.company("Alpha Farms");
        // Login fills the filter bar's combo, which starts with one entry for Alpha Farms.
        x.w.Login(x.user);
        QCOMPARE(x.w.cbCompany->count(), 1);
        // LinkCatcher records the URLs that the link labels open, so urls can be checked after the
        // window closes.
        LinkCatcher urls;
        QStringList seen;
        // Runs inside the modal list window: it clicks both links, checks the verse text fits its
        // label, then adds a company through a nested dialog.
        auto window = onNextModal([&](QDialog* d) {
            auto* list = qobject_cast<TfrmCompanies*>(d);
            QVERIFY(list);
            seen << list->windowTitle();
            QTest::mouseClick(list->lblHelp, Qt::LeftButton);
            QTest::mouseClick(list->lblBibleVerseLink, Qt::LeftButton);
            QCOMPARE(list->lblBibleVerseLink->text(), QStringLiteral("1 Chronicles 4:10"));
            QVERIFY(list->lblVerse->text().contains("Jabez called on the God of Israel"));
            QVERIFY(textFits(list->lblVerse));
            auto dialog = onNextModal([](QDialog* dd) {
                auto* company = qobject_cast<TfrmCompany*>(dd);
                QTest::keyClicks(company->edtCompanyName, "Beta Trading");
                // Return accepts the dialog the same way the OK button does.
                QTest::keyClick(company->edtCompanyName, Qt::Key_Return);
            });
            list->btnNewCompany->click();
            QVERIFY(dialog->ran);
            seen << shownRows(list->dbgCompanies).last();
            list->close();
        });
        QTest::mouseClick(x.w.lblCompany, Qt::LeftButton);
        QVERIFY(window->ran);
        QCOMPARE(seen, (QStringList{"Setup -> Companies", "Beta Trading"}));
        QCOMPARE(urls.urls.size(), 2);
        QVERIFY(urls.urls[0].toString().endsWith("/help/blog/companies.html"));
        QCOMPARE(urls.urls[1].toString(), verseUrl("/1_chronicles/4-10.htm"));
        QCOMPARE(x.count("companies"), 2);
        // The filter bar lists the new company, and its creator may set it up.
        QCOMPARE(x.w.cbCompany->count(), 3);
        QVERIFY(selectId(x.w.cbCompany, x.db.scalar("SELECT MAX(id) FROM companies").toInt()));
        QCOMPARE(x.w.cbCompany->currentText(), QStringLiteral("Beta Trading"));
        // Passes because the save made the creator the new company's administrator.
        QVERIFY(x.w.TestSetupAccess());

        // The menu opens the same window.
        auto again = onNextModal();
        x.w.acCompanies->trigger();
        QVERIFY(again->ran);
        QCOMPARE(again->title, QStringLiteral("Setup -> Companies"));
    }
};

// QTEST_MAIN supplies main and runs the slots. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestCompanies)
#include "tst_companies.moc"
