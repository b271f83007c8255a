/*
 * Tests the dialog that registers a web site user: its fixed layout, registration through the main
 * window's menu, each refusal with its message and focus, a save that fails part way,
 * registrations racing another uncommitted writer, and the limits on what the program's database
 * account may write. Each test builds its own TestDatabase and main window, and reads messages
 * from a MessageLog instead of real message boxes. The helpers fill the three boxes and show the
 * dialog with the focus on OK, so a test can see whether a refusal moves the focus. Results are
 * checked in wp_users and wp_usermeta directly.
 */
#include "SetupTestHelpers.h"
#include "TestSupport.h"

#include "app/Main.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "standard/LabeledEdit.h"
#include "standard/Standard.h"
#include "users/CreateUser.h"
#include "users/Login.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>

namespace {
// Expected for names under three characters, with spaces, or with a leading zero; the message's
// own "\r -  " separator must match exactly.
const QString NameInvalid
    = "The value you supplied for Username (only lowercase letters and numbers) is not "
      "valid.\r -  The value must contain at least 3 characters and not any leading zeros "
      "or spaces.";
// Expected when a name passes the length and zero rules but has a character other than a lowercase
// letter or digit once lower-cased, such as an accent, hyphen or underscore.
const QString NameCharacters = "Username may only contain lowercase letters and numbers.";
const QString EmailInvalid = "Email address supplied invalid.";
// Expected for a two-character password, the same three-character rule as names.
const QString PasswordInvalid
    = "The value you supplied for Password is not valid.\r -  The value must contain "
      "at least 3 characters and not any leading zeros or spaces.";

// The web site's users as "login email", in id order.
QStringList users(const TestDatabase& db)
{
    return db.texts("SELECT user_login, user_email FROM wp_users ORDER BY ID");
}

// Only sets the texts; the caller decides whether to click OK or call btnOkClick directly.
void fill(TfrmCreateUser& dlg, const QString& name, const QString& email, const QString& password)
{
    dlg.edtUsername->setText(name);
    dlg.edtEmail->setText(email);
    dlg.edtPassword->setText(password);
}

// The dialog shown and the focus on OK, as after a click on it.
void showWithFocusOnOk(TfrmCreateUser& dlg)
{
    dlg.show();
    // Waiting until the window is active lets the focus changes that follow take effect, so
    // focusWidget can be compared afterwards.
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    // Starting from OK shows which box a refusal moves the focus to; the character-rule refusals
    // leave it here.
    dlg.btnOk->setFocus();
}
}

class TestCreateUser : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { initTestApplication(); }

    void dialogLooksAsDesigned()
    {
        TestDatabase db;
        TfrmMain w;
        TfrmCreateUser dlg(&w);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Create user"));
        // A minimum size equal to the maximum keeps the dialog at this size.
        QCOMPARE(dlg.size(), QSize(269, 194));
        QCOMPARE(dlg.minimumSize(), dlg.maximumSize());
        QCOMPARE(dlg.gbLoginDetails->title(), QStringLiteral("User details"));
        QCOMPARE(dlg.edtUsername->editLabel()->text(),
            QStringLiteral("Username (only lowercase letters and numbers)"));
        QCOMPARE(dlg.edtEmail->editLabel()->text(), QStringLiteral("Email"));
        QCOMPARE(dlg.edtPassword->editLabel()->text(), QStringLiteral("Password"));
        // Each of the three boxes accepts at most 50 characters.
        for (LabeledEdit* e : {dlg.edtUsername, dlg.edtEmail, dlg.edtPassword})
            QCOMPARE(e->maxLength(), 50);
        QCOMPARE(dlg.edtPassword->echoMode(), QLineEdit::Password);
        QVERIFY(dlg.btnOk->isDefault());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        // The long caption is shown whole above its box.
        const QLabel* caption = dlg.edtUsername->editLabel();
        // Checks both the text's drawn width and the label's width against the box, so the long
        // caption is neither clipped nor wider than its box.
        QVERIFY(caption->fontMetrics().horizontalAdvance(caption->text()) <= dlg.edtUsername->width());
        QVERIFY(caption->width() <= dlg.edtUsername->width());
        QCOMPARE(QApplication::focusWidget(), dlg.edtUsername);
        // The focus starts on the username box and the chain ends back on it after OK, so the four
        // widgets are visited in this order.
        QCOMPARE(TabChain(4), (QList<QWidget*>{dlg.edtEmail, dlg.edtPassword, dlg.btnOk, dlg.edtUsername}));
    }

    // Through the menu, logged in or not: the user and its meta rows are written, the
    // session is as it was, and the new user can log in at once and sees no company.
    void registersThroughTheMenu_data()
    {
        QTest::addColumn<bool>("loggedIn");
        QTest::newRow("logged out") << false;
        QTest::newRow("logged in") << true;
    }

    void registersThroughTheMenu()
    {
        QFETCH(bool, loggedIn);
        TestDatabase db;
        TfrmMain w;
        MessageLog log;
        // Ann has access to Alpha Farms, so the new user not seeing it later shows that access is
        // not copied from whoever is logged in.
        const int ann = db.addUser("ann", "ann@example.com", "secret");
        db.addAccess(ann, db.addCompany("Alpha Farms"));
        if (loggedIn)
            w.Login(ann);
        // Kept to prove that registering leaves the window title and the login action's caption
        // unchanged.
        const QString title = w.windowTitle();
        const QString loginCaption = w.acLogin->text();
        const QDateTime now(QDate(2026, 3, 14), QTime(21, 45, 7));
        // A fixed clock makes user_registered comparable exactly; it is reset right after the
        // action, before the login below.
        SetClockForTesting(now);

        QVERIFY(w.acCreateUser->isEnabled());
        // The menu opens the dialog modally, so the filling and the click run from this handler
        // when it appears; the mixed-case name and e-mail show that only the name is lower-cased.
        auto modal = onNextModal([](QDialog* d) {
            auto* dlg = qobject_cast<TfrmCreateUser*>(d);
            QVERIFY(dlg);
            fill(*dlg, "NewUser7", "New.User@Example.COM", "Pass word!");
            QTest::mouseClick(dlg->btnOk, Qt::LeftButton);
            QVERIFY(!dlg->isVisible());
        });
        w.acCreateUser->trigger();
        SetClockForTesting({});
        // Confirms the handler ran at all, so the checks inside it were not skipped.
        QVERIFY(modal->ran);
        QVERIFY2(log.messages.isEmpty(), qPrintable(log.messages.join('|')));
        QVERIFY(log.errors.isEmpty());

        // Every other user row is excluded by ann's id, so exactly one row must remain for the new
        // user.
        const auto stored
            = db.rows("SELECT ID, user_login, user_pass, user_nicename, user_email, user_registered, "
                      "user_status, display_name, spam, deleted, user_url, user_activation_key "
                      "FROM wp_users WHERE ID <> "
                + QString::number(ann));
        QCOMPARE(stored.size(), 1);
        const QVariantList& u = stored.first();
        const int id = u[0].toInt();
        // "NewUser7" is stored as "newuser7", and the same lower-cased text is used for nicename
        // and display name.
        QCOMPARE(u[1].toString(), QStringLiteral("newuser7"));
        // The stored hash equals wp_hash_password of the password as typed, space and punctuation
        // included.
        QCOMPARE(u[2].toString(), wp_hash_password("Pass word!"));
        QCOMPARE(u[3].toString(), QStringLiteral("newuser7"));
        // The e-mail keeps the letter case it was typed in.
        QCOMPARE(u[4].toString(), QStringLiteral("New.User@Example.COM"));
        QCOMPARE(u[5].toDateTime(), now);
        QCOMPARE(u[6].toInt(), 0);
        QCOMPARE(u[7].toString(), QStringLiteral("newuser7"));
        QCOMPARE(u[8].toInt(), 0);
        QCOMPARE(u[9].toInt(), 0);
        QCOMPARE(u[10].toString(), QString());
        QCOMPARE(u[11].toString(), QString());
        // Two meta rows in this order: the serialized subscriber capability and user level 0.
        const auto meta = db.rows("SELECT user_id, meta_key, meta_value FROM wp_usermeta ORDER BY umeta_id");
        QCOMPARE(meta,
            (QList<QVariantList>{
                {id, "wp_capabilities", "a:1:{s:10:\"subscriber\";b:1;}"}, {id, "wp_user_level", "0"}}));

        // Registering never logs anyone in or out: the session stays ann's, or nobody's (0).
        QCOMPARE(w.UserID, loggedIn ? ann : 0);
        QCOMPARE(w.windowTitle(), title);
        QCOMPARE(w.acLogin->text(), loginCaption);

        // Logged out first so the login below is the new user's own.
        if (loggedIn)
            w.Logout();
        TfrmLogin login([&w](int id) { w.Login(id); }, &w);
        login.edtUsername->setText("newuser7");
        login.edtPassword->setText("Pass word!");
        // Logging in with the new name and password must raise no message and set the window's
        // user to the new id.
        login.btnOkClick();
        QVERIFY2(log.messages.isEmpty(), qPrintable(log.messages.join('|')));
        QCOMPARE(w.UserID, id);
        // -1 means the company list has no Alpha Farms entry for the new user.
        QCOMPARE(w.cbCompany->findText("Alpha Farms"), -1);
    }

    // Each refusal: its message, the focus on the box to correct (none moves for the
    // character rule), the name lower-cased in its box, nothing written.
    void refusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("shownName");
        // "Al" has two characters, one short of the three the rule needs.
        QTest::newRow("short name") << "Al"
                                    << "al@example.com"
                                    << "secret" << NameInvalid << "edtUsername"
                                    << "al";
        QTest::newRow("space") << "Ann Smith"
                               << "as@example.com"
                               << "secret" << NameInvalid << "edtUsername"
                               << "ann smith";
        // A leading zero is refused even though every character is a digit; a name of digits
        // without one is accepted below.
        QTest::newRow("leading zero") << "0123"
                                      << "z@example.com"
                                      << "secret" << NameInvalid << "edtUsername"
                                      << "0123";
        // Lower-casing "José" gives "josé", which the box shows; the accented letter still fails
        // the character rule.
        QTest::newRow("accent") << "José"
                                << "jose@example.com"
                                << "secret" << NameCharacters << "btnOk"
                                << "josé";
        QTest::newRow("hyphen") << "Mary-Ann"
                                << "ma@example.com"
                                << "secret" << NameCharacters << "btnOk"
                                << "mary-ann";
        QTest::newRow("underscore") << "mary_ann"
                                    << "ma@example.com"
                                    << "secret" << NameCharacters << "btnOk"
                                    << "mary_ann";
        // The name passes once lower-cased; the e-mail has no at sign, so the focus goes to the
        // e-mail box.
        QTest::newRow("capitals, bad e-mail") << "NewUser"
                                              << "newuser.example.com"
                                              << "secret" << EmailInvalid << "edtEmail"
                                              << "newuser";
        QTest::newRow("short password") << "NewUser"
                                        << "new@example.com"
                                        << "pw" << PasswordInvalid << "edtPassword"
                                        << "newuser";
        // The stored hash cannot tell characters outside ASCII apart.
        for (const QString& password : {QStringLiteral("p\u00f6ss\u00e9"), QStringLiteral("pass\u20ac"),
                 QStringLiteral("\u5bc6\u7801abc")})
            QTest::newRow(qPrintable("password " + password))
                << "NewUser"
                << "new@example.com" << password
                << "Password may only contain unaccented letters, numbers, spaces and the punctuation of an "
                   "English keyboard."
                << "edtPassword"
                << "newuser";
        // The web site stored "Bob" and "CAROL@EXAMPLE.COM"; the server compares without case.
        QTest::newRow("name in use, other case") << "BOB"
                                                 << "new@example.com"
                                                 << "secret"
                                                 << "Username already in use."
                                                 << "edtUsername"
                                                 << "bob";
        // Matches the stored upper-case address only when case is ignored.
        QTest::newRow("e-mail in use, other case") << "NewUser"
                                                   << "Carol@Example.com"
                                                   << "secret"
                                                   << "Email already in use."
                                                   << "edtEmail"
                                                   << "newuser";
        // With both name and e-mail taken, only the name's message is shown and the focus goes to
        // the name box.
        QTest::newRow("both in use: the name is told") << "bob"
                                                       << "carol@example.com"
                                                       << "secret"
                                                       << "Username already in use."
                                                       << "edtUsername"
                                                       << "bob";
    }

    void refusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        QFETCH(QString, shownName);
        TestDatabase db;
        TfrmMain w;
        MessageLog log;
        // Stored with a capital and an upper-case address so the duplicate rows can differ from
        // them only in case.
        db.addUser("Bob", "bob@example.com", "secret");
        db.addUser("carol", "CAROL@EXAMPLE.COM", "secret");
        // Snapshot of the user rows, compared after OK to prove nothing was written.
        const QStringList before = users(db);
        TfrmCreateUser dlg(&w);
        showWithFocusOnOk(dlg);
        fill(dlg, name, email, password);
        // A real button click, so the focus handling is as for a user.
        dlg.btnOk->click();

        // Exactly one message, so no rule reports twice and no later rule is reached.
        QCOMPARE(log.messages, QStringList{message});
        QVERIFY(dlg.isVisible());
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        // The name box shows the lower-cased name even when the save is refused.
        QCOMPARE(dlg.edtUsername->text(), shownName);
        QCOMPARE(dlg.edtEmail->text(), email);
        QCOMPARE(dlg.edtPassword->text(), password);
        QCOMPARE(users(db), before);
        // No meta rows existed before, so any count above zero means a partial write.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM wp_usermeta").toInt(), 0);
        dlg.close();
    }

    void nameOfDigitsOnlyIsAccepted()
    {
        TestDatabase db;
        TfrmMain w;
        MessageLog log;
        TfrmCreateUser dlg(&w);
        fill(dlg, "2024", "digits@example.com", "secret");
        // Called directly, without showing the dialog, since only the stored result is checked.
        dlg.btnOkClick();
        QVERIFY2(log.messages.isEmpty(), qPrintable(log.messages.join('|')));
        QCOMPARE(users(db), QStringList{"2024 digits@example.com"});
    }

    // The second meta row is refused: the user row and the first meta row go with it.
    void failedSaveLeavesNothing()
    {
        TestDatabase db;
        TfrmMain w;
        MessageLog log;
        // The check constraint refuses the user-level meta row, which is written after the user
        // row and the capability row.
        db.exec("ALTER TABLE wp_usermeta ADD CONSTRAINT no_level CHECK (meta_key <> 'wp_user_level')");
        TfrmCreateUser dlg(&w);
        dlg.show();
        fill(dlg, "newuser", "new@example.com", "secret");
        dlg.btnOk->click();
        // The general failure message, with nothing in the error log.
        QCOMPARE(log.messages, QStringList{"User could not be created.  Please try again."});
        QVERIFY(log.errors.isEmpty());
        QVERIFY(dlg.isVisible());
        // Both earlier writes are gone, so the user row and the meta rows were written in one
        // transaction.
        QCOMPARE(users(db), QStringList());
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM wp_usermeta").toInt(), 0);
        // Once the fault is gone the same dialog registers.
        db.exec("ALTER TABLE wp_usermeta DROP CONSTRAINT no_level");
        log.clear();
        dlg.btnOk->click();
        QVERIFY(log.messages.isEmpty());
        QCOMPARE(users(db), QStringList{"newuser new@example.com"});
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM wp_usermeta").toInt(), 2);
    }

    // Another writer has written the same name or e-mail and not yet committed when OK is
    // pressed: the web site on its own account, which takes none of this program's locks,
    // or another workstation's registration. The program's look-up cannot see it yet, so
    // the registering transaction must wait for it and then refuse, leaving the other
    // writer's user the only one.
    void concurrentRegistrationIsRefused_data()
    {
        QTest::addColumn<bool>("webSite");
        QTest::addColumn<QString>("otherLogin");
        QTest::addColumn<QString>("otherEmail");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        for (const bool webSite : {true, false}) {
            const QString writer = webSite ? "web site, " : "registration, ";
            // The other writer's e-mail differs from the program's only by name; this row races on
            // the name.
            QTest::newRow(qPrintable(writer + "same name")) << webSite << "newuser"
                                                             << "someone@example.com"
                                                             << "Username already in use."
                                                             << "edtUsername";
            QTest::newRow(qPrintable(writer + "same e-mail")) << webSite << "someone"
                                                               << "NEW@EXAMPLE.COM"
                                                               << "Email already in use."
                                                               << "edtEmail";
        }
    }

    void concurrentRegistrationIsRefused()
    {
        QFETCH(bool, webSite);
        QFETCH(QString, otherLogin);
        QFETCH(QString, otherEmail);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        TestDatabase db;
        TfrmMain w;
        MessageLog log;
        TfrmCreateUser dlg(&w);
        showWithFocusOnOk(dlg);
        fill(dlg, "newuser", "new@example.com", "secret");
        // The other registration runs what the program runs, on the program's account.
        const QStringList statements = webSite
            ? QStringList{QStringLiteral("INSERT INTO wp_users (user_login, user_email, user_registered) "
                                         "VALUES ('%1', '%2', NOW())")
                      .arg(otherLogin, otherEmail)}
            : QStringList{QStringLiteral("INSERT INTO `registration claims` VALUES ('login:%1', NOW())").arg(otherLogin),
                QStringLiteral("INSERT INTO `registration claims` VALUES ('email:%1', NOW())").arg(otherEmail),
                QStringLiteral("CALL `register subscriber`('%1', '%2', 'hash', NOW())").arg(otherLogin, otherEmail)};
        // The web site writes with the admin settings, the other registration with the program's
        // own settings; the statements stay uncommitted until the program's save is seen waiting.
        LockHolder other(db, statements, webSite ? db.adminSettings() : db.settings());
        // The click returns only once the program's transaction has got past the other writer's
        // uncommitted rows.
        dlg.btnOk->click();
        other.join();
        // Without the wait the program's look-up would miss the other user and both would be
        // stored.
        QVERIFY2(other.sawWaiter(), "the program did not wait for the other writer");

        QCOMPARE(log.messages, QStringList{message});
        QVERIFY(log.errors.isEmpty());
        QVERIFY(dlg.isVisible());
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        // Only the other writer's user remains, so the program's insert was refused after the
        // wait.
        QCOMPARE(users(db), QStringList{otherLogin + " " + otherEmail});
        // The web site's plain insert writes no meta rows; the registration procedure writes two.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM wp_usermeta").toInt(), webSite ? 0 : 2);
        dlg.close();
    }

    // The program's account cannot write the web site's user tables (not even after an
    // earlier version's grants, which running grants.sql again takes away): only the
    // registration procedure can, and it writes one plain subscriber or nothing.
    void siteTablesAreWrittenOnlyByRegistration()
    {
        TestDatabase db;
        TfrmMain w;
        const QString ann = QString::number(db.addUser("ann", "ann@example.com", "secret"));
        db.exec("INSERT INTO wp_usermeta (user_id, meta_key, meta_value) VALUES (" + ann
            + ", 'wp_capabilities', 'a:1:{s:10:\"subscriber\";b:1;}')");
        // Grants as an earlier version gave them; the grants.sql run that follows must take them
        // away.
        db.exec("GRANT INSERT, UPDATE ON wp_users TO veldra_program");
        db.exec("GRANT INSERT, UPDATE ON wp_usermeta TO veldra_program");
        db.execFile(databaseFile("grants.sql"));
        // One line per user with all its meta rows joined in, so any change to either table
        // changes the result.
        const QString everything = "SELECT CONCAT_WS(' ', ID, user_login, user_pass, user_email, "
                                   "(SELECT GROUP_CONCAT(umeta_id, meta_key, meta_value ORDER BY umeta_id) "
                                   "FROM wp_usermeta "
                                   "WHERE user_id = ID)) FROM wp_users ORDER BY ID";
        const QStringList before = db.texts(everything);
        // The serialized administrator capability, used to try raising a user's role.
        const QString admin = "a:1:{s:13:\"administrator\";b:1;}";
        const QStringList refused{
            "INSERT INTO wp_users (user_login, user_email) VALUES ('eve', 'eve@example.com')",
            "INSERT INTO wp_usermeta (user_id, meta_key, meta_value) VALUES (" + ann + ", 'wp_capabilities', '"
                + admin + "')",
            "UPDATE wp_usermeta SET meta_value = '" + admin + "'",
            "UPDATE wp_users SET user_pass = 'known' WHERE ID = " + ann,
            "DELETE FROM wp_usermeta",
            // The procedure will not give a taken name or address (in any letter case) to
            // another user, nor register without a name.
            "CALL `register subscriber`('ANN', 'eve@example.com', 'hash', NOW())",
            "CALL `register subscriber`('eve', 'Ann@Example.com', 'hash', NOW())",
            "CALL `register subscriber`('', 'eve@example.com', 'hash', NOW())",
            "CALL `register subscriber`(NULL, 'eve@example.com', 'hash', NOW())"};
        // Each statement must throw a DbError on the program's account and leave both tables
        // exactly as before.
        for (const QString& sql : refused) {
            bool failed = false;
            try {
                Query::execute(sql);
            } catch (const DbError&) {
                failed = true;
            }
            QVERIFY2(failed, qPrintable("the program's account may run " + sql));
            QCOMPARE(db.texts(everything), before);
        }
        // The procedure called with a new name and address registers, with the registration time
        // taken from its argument.
        Query::execute("CALL `register subscriber`('eve', 'eve@example.com', 'hash', '2026-05-01 08:00:00')");
        const QString eve = db.scalar("SELECT ID FROM wp_users WHERE user_login = 'eve'").toString();
        // The new user is appended with its two meta rows, in id order: subscriber capability,
        // then level 0.
        QCOMPARE(db.texts(everything),
            before
                + QStringList{eve + " eve hash eve@example.com "
                    + db.scalar("SELECT MIN(umeta_id) FROM wp_usermeta WHERE user_id = " + eve).toString()
                    + "wp_capabilitiesa:1:{s:10:\"subscriber\";b:1;},"
                    + db.scalar("SELECT MAX(umeta_id) FROM wp_usermeta WHERE user_id = " + eve).toString()
                    + "wp_user_level0"});
        QCOMPARE(db.scalar("SELECT user_registered FROM wp_users WHERE ID = " + eve).toDateTime(),
            QDateTime(QDate(2026, 5, 1), QTime(8, 0)));
    }
};

QTEST_MAIN(TestCreateUser)
#include "tst_createuser.moc"
