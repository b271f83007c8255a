/*
 * Exercises the validation helpers through data-driven rows: ToetsText, InvalidWords, ToetsGetal
 * and ToetsGeld on bare strings, then the edit-box forms of ToetsText, ToetsGetal and ToetsEmail
 * inside a shown BoxWindow, and last Boodskap, its handler seam and ShowStandardError against a
 * real message box. Every call runs while a MessageLog is alive: the string checks require its
 * messages to stay empty, while the edit-box rows compare the exact message and use its onMessage
 * callback to note which tab was current when the message appeared. toetsGeld changes the default
 * QLocale per row, and cleanup puts it back. The message-box tests answer the shown box from a
 * polling timer that fires while the call is in progress.
 */
#include "TestSupport.h"

#include "standard/LabeledEdit.h"
#include "standard/Standard.h"

#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Far past every limit a row sets: ToetsText with a length of 3 still passes it, while ToetsGetal
// and ToetsGeld must refuse it as out of range rather than overflow.
const QString kTenThousandDigits = QString(10000, QLatin1Char('7'));

// The lines of an edit-box message, as the user reads them.
QString lines(const QStringList& parts) { return parts.join(QLatin1Char('\r')); }

// First line of every text refusal for a box labelled Company Name; BoxWindow gives both tested
// boxes that label, so rows on and off the sheet expect the same text.
const QString kCompanyNameNotValid = QStringLiteral("The value you supplied for Company Name is not valid.");
// Length line of a text refusal; the rows expect it in every text refusal, even when the length
// passed, e.g. "Acme\nTrading" against a minimum of 3, and as atLeast(0) when no minimum was
// asked.
QString atLeast(int n)
{
    // The leading space, dash and two spaces are part of the expected text, since rows compare
    // messages exactly.
    return QStringLiteral(
        " -  The value must contain at least %1 characters and not any leading zeros or spaces.")
        .arg(n);
}
// Appears whenever the digit test was requested and the check fails, even if the text is all
// digits, as in the row "only the length fails with every test".
const QString kOnlyNumbers = QStringLiteral(" -  The value must contain only numbers.");
// Followed by the list InvalidWords returns, e.g. "|, <, >", and left out entirely when no entry
// is found.
const QString kInvalidWords
    = QStringLiteral(" -  The value contains the following invalid words/characters: ");
// The e-mail pattern refusal is one line with no length line, unlike the text refusals.
const QString kEmailInvalid = QStringLiteral("Email address supplied invalid.");

// A dialog with one box outside any tabs and one on the second page of a tab control,
// shown and active so that focus can be checked.
class BoxWindow : public QWidget {
public:
    // Builds the window, shows it, waits until it is active and only then focuses `other`, since
    // QApplication::focusWidget reports focus only inside the active window; tests then see
    // whether a failed check moved focus and switched the sheet.
    BoxWindow()
    {
        // Only `plain` and the tab widget use this layout; the widgets on the sheets are
        // positioned with place() instead.
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(10, 30, 10, 10);
        layout->setSpacing(24);
        // Outside any tab widget, so its checks get no page and sheet and must never change the
        // current tab.
        plain = new LabeledEdit(QStringLiteral("Company Name"), this);
        layout->addWidget(plain);
        pages = new QTabWidget(this);
        // Created without a parent; addTab below reparents both sheets to the tab widget.
        first = new QWidget;
        second = new QWidget;
        // The starting focus owner on sheet 0: a passing check must leave focus here and the tab
        // at 0.
        other = new LabeledEdit(QStringLiteral("Other"), first);
        other->place(10, 30, 150);
        // First in the tab order of its sheet, so a sheet switch alone does not focus `paged`.
        auto* ahead = new LabeledEdit(QStringLiteral("Ahead"), second);
        ahead->place(10, 30, 70);
        // On sheet 1 after `ahead`, so focus lands here only if the failed check focuses it
        // itself.
        paged = new LabeledEdit(QStringLiteral("Company Name"), second);
        paged->place(90, 30, 140);
        pages->addTab(first, QStringLiteral("First"));
        pages->addTab(second, QStringLiteral("Second"));
        // The sheets have no layouts, so the tab widget would otherwise take no room for their
        // boxes.
        pages->setMinimumHeight(90);
        layout->addWidget(pages);
        resize(260, 200);
        show();
        activateWindow();
        // QVERIFY here returns from the constructor on failure, before the focus is set.
        QVERIFY(QTest::qWaitForWindowActive(this));
        // Every editBoxForms row first checks that focus is here.
        other->setFocus();
    }
    // Raw pointers owned by Qt's parent chain: all of these die with the BoxWindow, which each
    // editBoxForms row creates on its own stack.
    LabeledEdit* plain;
    LabeledEdit* other;
    LabeledEdit* paged;
    QTabWidget* pages;
    QWidget* first;
    QWidget* second;
};

}

class TestValidation : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { initTestApplication(); }
    // Runs after every test function; toetsGeld sets the default locale per row, and without this
    // a de_DE row would leave a comma separator for the tests after it.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // Columns follow ToetsText's arguments: minimum length, digits only, invalid-word test,
    // leading-zero-and-space test, then the expected answer.
    void toetsTextForm_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("onlyNumbers");
        QTest::addColumn<bool>("invalids");
        QTest::addColumn<bool>("deadSpace");
        QTest::addColumn<bool>("expected");
        QTest::newRow("two characters, length 3") << "ab" << 3 << false << false << false << false;
        QTest::newRow("three characters, length 3") << "abc" << 3 << false << false << false << true;
        // Two emoji are four UTF-16 units, so the length counts code points: by units they would
        // reach 3 and pass.
        QTest::newRow("two emoji are two characters")
            << QString::fromUcs4(U"\U0001F600\U0001F600") << 3 << false << false << false << false;
        // A too-short text fails even if every other test would pass it.
        QTest::newRow("short fails whatever else") << "12" << 3 << true << true << true << false;
        QTest::newRow("letter among digits") << "12a4" << 0 << true << false << false << false;
        // Digits only allows a leading zero; the dead-space test is what refuses it (next row),
        // but not a zero further in.
        QTest::newRow("digits with leading zero") << "0123" << 0 << true << false << false << true;
        QTest::newRow("leading zero, dead space") << "0123" << 0 << true << false << true << false;
        QTest::newRow("zero inside, dead space") << "1023" << 0 << true << false << true << true;
        // The dead-space test refuses a space between words as well, not only leading spaces.
        QTest::newRow("space between words") << "two words" << 0 << false << false << true << false;
        QTest::newRow("space not tested") << "two words" << 0 << false << false << false << true;
        // Empty text passes when no minimum is asked, even with every test on.
        QTest::newRow("empty, length 0, every test") << "" << 0 << true << true << true << true;
        QTest::newRow("empty, length 1") << "" << 1 << false << false << false << false;
        QTest::newRow("angle bracket") << "a<b" << 0 << false << true << false << false;
        QTest::newRow("invalid word in capitals") << "Please CLEAR" << 0 << false << true << false << false;
        QTest::newRow("invalids not tested") << "a<b" << 0 << false << false << false << true;
        // A negative minimum acts as no minimum.
        QTest::newRow("negative length") << "" << -5 << false << false << false << true;
        // No text reaches this minimum; the row shows the comparison neither overflows nor wraps
        // to a pass.
        QTest::newRow("length beyond any text")
            << "abc" << std::numeric_limits<int>::max() << false << false << false << false;
        // Bad input that must never pass the digit test.
        QTest::newRow("lone sign") << "-" << 0 << true << false << false << false;
        QTest::newRow("negative number") << "-12" << 0 << true << false << false << false;
        QTest::newRow("exponent") << "1e5" << 0 << true << false << false << false;
        QTest::newRow("hexadecimal") << "0x10" << 0 << true << false << false << false;
        QTest::newRow("leading blank") << " 12" << 0 << true << false << false << false;
        QTest::newRow("trailing blank") << "12 " << 0 << true << false << false << false;
        QTest::newRow("trailing blank, dead space") << "12 " << 0 << false << false << true << false;
        QTest::newRow("Arabic-Indic digits")
            << QStringLiteral("\u0661\u0662") << 0 << true << false << false << false;
        // The 10 000 digits run through every test and pass, since only the minimum of 3 limits
        // length.
        QTest::newRow("10 000 digits") << kTenThousandDigits << 3 << true << true << true << true;
        QTest::newRow("10 000 digits and a bracket")
            << kTenThousandDigits + "<" << 3 << false << true << false << false;
        // One-line boxes: a name with a pasted line break looks like the name without it.
        QTest::newRow("trailing line feed") << "Acme\n" << 3 << false << false << false << false;
        QTest::newRow("carriage return") << "Ac\rme" << 3 << false << false << false << false;
        QTest::newRow("tab") << "Ac\tme" << 3 << false << false << false << false;
        QTest::newRow("NUL") << QString("Acme") + QChar(0) << 3 << false << false << false << false;
        QTest::newRow("line separator")
            << QStringLiteral("Ac\u2028me") << 3 << false << false << false << false;
        QTest::newRow("accented letters pass")
            << QStringLiteral("Caf\u00e9 \u00c5ngstr\u00f6m") << 3 << false << false << false << true;
        // The bidirectional embeddings, overrides and isolates make a text read otherwise
        // than it is stored; the characters just outside their ranges pass.
        for (const char16_t c : {0x202A, 0x202B, 0x202C, 0x202D, 0x202E, 0x2066, 0x2067, 0x2068, 0x2069})
            QTest::newRow(qPrintable(QStringLiteral("bidi control U+%1").arg(int(c), 4, 16)))
                << QStringLiteral("Acme ") + QChar(c) + QStringLiteral("dtL") << 3 << false << false << false
                << false;
        // Neighbours of the bidi ranges pass, except U+2029, which is refused as a line break, not
        // as a bidi control.
        for (const char16_t c : {0x2029, 0x202F, 0x2065, 0x206A})
            QTest::newRow(qPrintable(QStringLiteral("beside the bidi controls U+%1").arg(int(c), 4, 16)))
                << QStringLiteral("Acme ") + QChar(c) + QStringLiteral("Ltd") << 3 << false << false << false
                << (c != 0x2029); // the paragraph separator is a line break
    }
    void toetsTextForm()
    {
        QFETCH(QString, text);
        QFETCH(int, length);
        QFETCH(bool, onlyNumbers);
        QFETCH(bool, invalids);
        QFETCH(bool, deadSpace);
        QFETCH(bool, expected);
        MessageLog log;
        QCOMPARE(ToetsText(text, length, onlyNumbers, invalids, deadSpace), expected);
        // The string form of ToetsText must answer without showing any message.
        QVERIFY(log.messages.isEmpty());
    }

    // Matches are listed lower-case, each once, in table order and not text order: "CLEAR|" gives
    // "|, clear".
    void invalidWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing") << "Acme Trading (Pty) Ltd"
                                 << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("both brackets") << "a<b>c"
                                       << "<, >";
        QTest::newRow("brackets in reverse") << "x>y<z"
                                             << "<, >";
        QTest::newRow("table order and case") << "CLEAR|"
                                              << "|, clear";
        QTest::newRow("found once") << "clear Clear CLEAR"
                                    << "clear";
        QTest::newRow("phrase in mixed case") << "No Name Specified"
                                              << "no name specified";
        QTest::newRow("every entry") << "no name specified clear > < NewFault ListNames |"
                                     << "|, listnames, newfault, <, >, clear, no name specified";
        // Entries match inside words too, so "unclearly" reports "clear".
        QTest::newRow("inside a word") << "unclearly"
                                       << "clear";
    }
    void invalidWords()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(InvalidWords(text), expected);
        // The seven table entries are exactly those the "every entry" row lists.
        QCOMPARE(invalids.size(), 7);
    }

    // Accepts only a 32-bit signed whole number: plain ASCII digits with at most one leading sign,
    // zero only when allowNul, below zero only when allowNegative.
    void toetsGetalText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("allowNul");
        QTest::addColumn<bool>("allowNegative");
        QTest::addColumn<bool>("expected");
        QTest::newRow("whole number") << "12" << false << false << true;
        QTest::newRow("leading zeros") << "007" << false << false << true;
        QTest::newRow("plus sign") << "+7" << false << false << true;
        QTest::newRow("zero refused") << "0" << false << true << false;
        QTest::newRow("zero allowed") << "0" << true << false << true;
        // "-0" counts as zero, so the zero rule, not the sign rule, refuses it.
        QTest::newRow("minus zero is zero") << "-0" << false << true << false;
        QTest::newRow("negative refused") << "-5" << true << false << false;
        QTest::newRow("negative allowed") << "-5" << false << true << true;
        QTest::newRow("largest") << "2147483647" << false << false << true;
        // Leading zeros do not count towards the range, so 22 characters can still be the largest
        // value.
        QTest::newRow("largest, many leading zeros") << "0000000000002147483647" << false << false << true;
        // The range is inclusive at both ends: 2147483647 and -2147483648 pass, one further either
        // way fails.
        QTest::newRow("one past the largest") << "2147483648" << true << true << false;
        QTest::newRow("smallest") << "-2147483648" << false << true << true;
        QTest::newRow("one below the smallest") << "-2147483649" << true << true << false;
        // Values that fit 64 bits, or none, are refused like any other out-of-range text.
        QTest::newRow("64-bit size") << "9223372036854775807" << true << true << false;
        QTest::newRow("past 64 bits") << "99999999999999999999" << true << true << false;
        QTest::newRow("10 000 digits") << kTenThousandDigits << true << true << false;
        QTest::newRow("empty") << "" << true << true << false;
        QTest::newRow("decimal point") << "1.5" << true << true << false;
        QTest::newRow("whole with point") << "1.0" << true << true << false;
        QTest::newRow("letters") << "abc" << true << true << false;
        QTest::newRow("lone minus") << "-" << true << true << false;
        QTest::newRow("lone plus") << "+" << true << true << false;
        QTest::newRow("two signs") << "--5" << true << true << false;
        QTest::newRow("exponent") << "1e5" << true << true << false;
        QTest::newRow("hexadecimal") << "0x10" << true << true << false;
        QTest::newRow("Pascal hexadecimal") << "$10" << true << true << false;
        QTest::newRow("leading blank") << " 12" << true << true << false;
        QTest::newRow("trailing blank") << "12 " << true << true << false;
        QTest::newRow("thousands separator") << "1,000" << true << true << false;
        QTest::newRow("Arabic-Indic digits") << QStringLiteral("\u0661\u0662") << true << true << false;
        QTest::newRow("full-width digits") << QStringLiteral("\uFF11\uFF12") << true << true << false;
    }
    void toetsGetalText()
    {
        QFETCH(QString, text);
        QFETCH(bool, allowNul);
        QFETCH(bool, allowNegative);
        QFETCH(bool, expected);
        MessageLog log;
        QCOMPARE(ToetsGetal(text, allowNul, allowNegative), expected);
        // The string form never shows a message; it only answers.
        QVERIFY(log.messages.isEmpty());
    }

    // ToetsGeld returns the amount rewritten for the default locale, or an empty string when
    // refused; trailing zeros are dropped and empty text means zero.
    void toetsGeld_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("allowNul");
        QTest::addColumn<bool>("allowNegative");
        QTest::addColumn<QString>("expected");
        // Most rows use the journal lines' arguments: no zero, negatives, at most 900 000 000.
        auto row = [](const char* name, const char* locale, const QString& text, const char* expected,
                       bool allowNul = false, bool allowNegative = true) {
            QTest::newRow(name) << locale << text << allowNul << allowNegative << QString::fromUtf8(expected);
        };
        // Empty text is read as zero, so it passes only where zero is allowed, giving "0".
        row("empty, zero allowed", "en_US", "", "0", true);
        row("empty, zero refused", "en_US", "", "");
        row("zero refused", "en_US", "0", "");
        row("zero allowed", "en_US", "0.00", "0", true);
        row("minus zero allowed", "en_US", "-0", "0", true);
        row("trailing zero dropped", "en_US", "12.50", "12.5");
        row("whole amount", "en_US", "7.00", "7");
        row("negative stays", "en_US", "-3", "-3");
        row("a tenth", "en_US", "0.10", "0.1");
        row("two decimals", "en_US", "1234567.89", "1234567.89");
        // At most two decimals matter: a nonzero third or fourth decimal refuses the amount, while
        // "12.3400" passes as "12.34".
        row("third decimal", "en_US", "12.345", "");
        row("fourth decimal", "en_US", "0.0001", "");
        row("zeros in third and fourth", "en_US", "12.3400", "12.34");
        // Five decimals are refused even when all are zeros.
        row("five decimals", "en_US", "1.00000", "");
        // The limit is inclusive on both sides: ±900000000 pass, one cent further fails.
        row("minus the maximum", "en_US", "-900000000", "-900000000");
        row("the maximum", "en_US", "900000000", "900000000");
        row("a cent over the maximum", "en_US", "900000000.01", "");
        row("a cent under minus the maximum", "en_US", "-900000000.01", "");
        row("negative refused", "en_US", "-5", "", false, false);
        // A missing integer digit is accepted and written with a leading 0.
        row("no integer digit", "en_US", ".5", "0.5");
        row("plus sign", "en_US", "+5", "5");
        // Only the locale's own decimal separator is allowed; a group separator or the other
        // locale's mark refuses the text.
        row("comma in a point locale", "en_US", "12,5", "");
        row("thousands separator", "en_US", "1,000.00", "");
        row("two points", "en_US", "1.2.3", "");
        row("lone point", "en_US", ".", "");
        row("lone minus", "en_US", "-", "");
        row("lone plus", "en_US", "+", "");
        row("exponent", "en_US", "1e5", "");
        row("hexadecimal", "en_US", "0x10", "");
        row("leading blank", "en_US", " 12", "");
        row("trailing blank", "en_US", "12 ", "");
        row("Arabic-Indic digits", "en_US", QStringLiteral("\u0661\u0662"), "");
        row("past 32 bits", "en_US", "99999999999", "");
        row("past 128 bits", "en_US", "999999999999999999999999999999999999999999", "");
        row("10 000 digits", "en_US", kTenThousandDigits, "");
        // In de_DE the result is written back with a comma: "12,50" becomes "12,5".
        row("comma locale", "de_DE", "12,50", "12,5");
        row("comma locale, a tenth", "de_DE", "0,10", "0,1");
        row("comma locale, negative", "de_DE", "-900000000", "-900000000");
        row("comma locale, third decimal", "de_DE", "1,005", "");
        row("point in a comma locale", "de_DE", "12.5", "");
        row("comma locale, empty", "de_DE", "", "0", true);
    }
    void toetsGeld()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(bool, allowNul);
        QFETCH(bool, allowNegative);
        QFETCH(QString, expected);
        // cleanup restores the C locale after the test function.
        QLocale::setDefault(QLocale(locale));
        MessageLog log;
        QCOMPARE(ToetsGeld(text, allowNul, allowNegative, Money::fromInt(900000000)), expected);
        QVERIFY(log.messages.isEmpty());
    }

    // The extremes of Max answer, never throw.
    void toetsGeldMaxExtremes()
    {
        // Max at the very ends of Money's unit range must still give an answer, with no overflow
        // while comparing.
        const Money lowest = Money::fromUnits(std::numeric_limits<__int128>::min());
        const Money highest = Money::fromUnits(std::numeric_limits<__int128>::max());
        // With Max at the lowest value or at -10, the value 5 is over the limit and refused.
        QCOMPARE(ToetsGeld("5", false, true, lowest), QString());
        QCOMPARE(ToetsGeld("5", false, true, Money::fromInt(-10)), QString());
        // With the highest Max a large negative amount is returned unchanged, two decimals
        // included.
        QCOMPARE(ToetsGeld("-17014118346046923173168730371588.41", false, true, highest),
            QStringLiteral("-17014118346046923173168730371588.41"));
    }

    // The edit-box forms: the message, the tab sheet and the focus, in a real window.
    void editBoxForms_data()
    {
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("onSheet");
        QTest::addColumn<bool>("expected");
        QTest::addColumn<QString>("message");
        // Tab index when the message shows: -1 when there is none.
        QTest::addColumn<int>("tabAtMessage");

        QTest::newRow("length only, two lines")
            << "text 3"
            << "ab" << false << false << lines({kCompanyNameNotValid, atLeast(3)}) << 0;
        // On a sheet, a text check switches to sheet 1 before its message shows.
        QTest::newRow("length only, on a sheet")
            << "text 3"
            << "ab" << true << false << lines({kCompanyNameNotValid, atLeast(3)}) << 1;
        QTest::newRow("passes, nothing shown") << "text 3"
                                               << "abc" << true << true << "" << -1;
        // "0<a b" passes the length but fails digits, invalid words and dead space; dead space
        // adds no line of its own.
        QTest::newRow("every test fails")
            << "text all"
            << "0<a b" << true << false
            << lines({kCompanyNameNotValid, atLeast(3), kOnlyNumbers, kInvalidWords + "<"}) << 1;
        // The listed words follow table order: "|, <, >" for text that has them as ">", "<", "|".
        QTest::newRow("invalid words in table order")
            << "text all"
            << "x>y<z|" << false << false
            << lines({kCompanyNameNotValid, atLeast(3), kOnlyNumbers, kInvalidWords + "|, <, >"}) << 0;
        QTest::newRow("only the length fails with every test")
            << "text all"
            << "12" << false << false << lines({kCompanyNameNotValid, atLeast(3), kOnlyNumbers}) << 0;
        // With the invalid-word test off, the bracket gets no line; only the digit line shows.
        QTest::newRow("bracket not listed when invalids untested")
            << "text digits"
            << "1<" << false << false << lines({kCompanyNameNotValid, atLeast(0), kOnlyNumbers}) << 0;
        // The control-character line comes after the length line, even though the text is long
        // enough.
        QTest::newRow("line break pasted into one line")
            << "text 3"
            << "Acme\nTrading" << false << false
            << lines({kCompanyNameNotValid, atLeast(3),
                   " -  The value may not contain line breaks, tabs or other control characters."})
            << 0;
        // Number refusals are the single first line, with no reason line.
        QTest::newRow("number, one line") << "number"
                                          << "1.5" << true << false << kCompanyNameNotValid << 1;
        // 4294967296 fits 64 bits but not the 32-bit range ToetsGetal keeps.
        QTest::newRow("number, 64-bit") << "number"
                                        << "4294967296" << false << false << kCompanyNameNotValid << 0;
        QTest::newRow("number passes") << "number"
                                       << "42" << true << true << "" << -1;
        // The e-mail check shows its message before it switches the sheet.
        QTest::newRow("e-mail refused") << "email"
                                        << "john@localhost" << true << false << kEmailInvalid << 0;
        // The text check with minimum 5 runs first; "a @" fails it, so the e-mail line never
        // shows.
        QTest::newRow("e-mail, text check first")
            << "email"
            << "a @" << false << false << lines({kCompanyNameNotValid, atLeast(5)}) << 0;
        QTest::newRow("e-mail accepted") << "email"
                                         << "John@Example.com" << true << true << "" << -1;
    }
    void editBoxForms()
    {
        QFETCH(QString, check);
        QFETCH(QString, text);
        QFETCH(bool, onSheet);
        QFETCH(bool, expected);
        QFETCH(QString, message);
        QFETCH(int, tabAtMessage);

        BoxWindow w;
        // The plain box gets a null page and sheet, so its checks have no tab to switch.
        LabeledEdit* box = onSheet ? w.paged : w.plain;
        QTabWidget* page = onSheet ? w.pages : nullptr;
        QWidget* sheet = onSheet ? w.second : nullptr;
        box->setText(text);
        QCOMPARE(QApplication::focusWidget(), w.other);

        MessageLog log;
        int tabWhenShown = -1;
        // Records the current tab at the moment each message shows, before the check can switch
        // afterwards.
        log.onMessage = [&](const QString&) { tabWhenShown = w.pages->currentIndex(); };
        bool result = false;
        if (check == "text 3")
            result = ToetsText(box, 3, false, false, false, page, sheet);
        else if (check == "text all")
            result = ToetsText(box, 3, true, true, true, page, sheet);
        else if (check == "text digits")
            result = ToetsText(box, 0, true, false, false, page, sheet);
        else if (check == "number")
            result = ToetsGetal(box, false, false, page, sheet);
        else
            result = ToetsEmail(box, 5, false, true, true, page, sheet);

        QCOMPARE(result, expected);
        // No check may change what the box holds.
        QCOMPARE(box->text(), text);
        // A pass shows nothing, leaves tab 0 and keeps focus on `other`.
        if (expected) {
            QVERIFY(log.messages.isEmpty());
            QCOMPARE(w.pages->currentIndex(), 0);
            QCOMPARE(QApplication::focusWidget(), w.other);
            return;
        }
        // A failure shows exactly one message, leaves the box's sheet current and moves focus to
        // the box.
        QCOMPARE(log.messages, QStringList{message});
        QCOMPARE(tabWhenShown, tabAtMessage);
        QCOMPARE(w.pages->currentIndex(), onSheet ? 1 : 0);
        QCOMPARE(QApplication::focusWidget(), box);
    }

    // Only the pattern decides here: no text tests are asked for.
    void toetsEmail_data()
    {
        // From the rows: a local part of letters, digits and . _ % + -, one @, a domain with at
        // least one dot and 2 to 6 ASCII letters after the last dot.
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("capitals, two dots in the domain") << "JOHN.SMITH@MAIL.EXAMPLE.CO" << true;
        QTest::newRow("every allowed sign") << "a.b_c%d+e-f@x-y.z.museum" << true;
        QTest::newRow("domain without a dot") << "john@localhost" << false;
        QTest::newRow("one letter after the last dot") << "john@example.c" << false;
        QTest::newRow("seven letters after the last dot") << "john@example.abcdefg" << false;
        QTest::newRow("digit in the last part") << "john@example.c0m" << false;
        QTest::newRow("space before the @") << "john @example.com" << false;
        QTest::newRow("nothing before the @") << "@example.com" << false;
        QTest::newRow("two @") << "a@@example.com" << false;
        QTest::newRow("empty") << "" << false;
        // A line break anywhere is refused, so an address cannot carry extra header lines.
        QTest::newRow("second line after an address") << "a@example.com\nBcc: x@y.com" << false;
        QTest::newRow("address on a second line") << "hello\na@example.com" << false;
        QTest::newRow("trailing line break") << "a@example.com\n" << false;
        // Kelvin sign and long s could fold to K and s in a case-insensitive match; these rows
        // demand refusal.
        QTest::newRow("Kelvin sign for K") << QStringLiteral("\u212A@example.com") << false;
        QTest::newRow("long s for S") << QStringLiteral("john@example.\u017Fe") << false;
        QTest::newRow("accented letter") << QStringLiteral("jos\u00E9@example.com") << false;
    }
    void toetsEmail()
    {
        QFETCH(QString, address);
        QFETCH(bool, accepted);
        // A box with no window, page or sheet: only the message and the answer are checked.
        LabeledEdit box(QStringLiteral("Email"));
        box.setText(address);
        MessageLog log;
        // Minimum 0 and every text test off, so the pattern decides except for control characters.
        QCOMPARE(ToetsEmail(&box, 0, false, false, false), accepted);
        // A line break is refused before the pattern is asked, as in every one-line box.
        const QString refusal = address.contains('\n')
            ? lines({"The value you supplied for Email is not valid.", atLeast(0),
                " -  The value may not contain line breaks, tabs or other control characters."})
            : kEmailInvalid;
        // An accepted address shows no message; a refused one shows exactly one.
        QCOMPARE(log.messages, accepted ? QStringList() : QStringList{refusal});
    }

    // The real message box: caption, no icon, buttons, and what each way of closing returns.
    void boodskapBox_data()
    {
        QTest::addColumn<bool>("vraag");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("expected");
        QTest::newRow("message, Enter") << false << "enter" << true;
        QTest::newRow("message, Escape") << false << "escape" << true;
        QTest::newRow("message, closed") << false << "close" << true;
        QTest::newRow("question, Enter") << true << "enter" << true;
        QTest::newRow("question, OK clicked") << true << "ok" << true;
        QTest::newRow("question, Cancel clicked") << true << "cancel" << false;
        QTest::newRow("question, Escape") << true << "escape" << false;
        QTest::newRow("question, closed") << true << "close" << false;
    }
    void boodskapBox()
    {
        QFETCH(bool, vraag);
        QFETCH(QString, action);
        QFETCH(bool, expected);
        // Markup characters and carriage returns, as the validation messages carry them.
        const QString text = lines({"The value you supplied for <b>Name</b> is not valid.", kOnlyNumbers});

        // Starting values differ from what the box must show, so a box never found fails these
        // comparisons too.
        QString title, shownText;
        QMessageBox::Icon icon = QMessageBox::Warning;
        QMessageBox::StandardButtons buttons;
        Qt::TextFormat format = Qt::RichText;
        bool found = false;
        QTimer poll;
        // Boodskap does not return until the box closes, so this timer finds and answers the box
        // while the call waits.
        connect(&poll, &QTimer::timeout, this, [&] {
            QMessageBox* box = shownMessageBox();
            if (!box)
                return;
            poll.stop();
            found = true;
            title = box->windowTitle();
            shownText = box->text();
            icon = box->icon();
            buttons = box->standardButtons();
            format = box->textFormat();
            if (action == "enter")
                QTest::keyClick(box, Qt::Key_Return);
            else if (action == "escape")
                QTest::keyClick(box, Qt::Key_Escape);
            else if (action == "close")
                box->close();
            else
                box->button(action == "ok" ? QMessageBox::Ok : QMessageBox::Cancel)->click();
        });
        poll.start(10);
        // Should the box not close, this ends the test instead of hanging it.
        QTimer::singleShot(5000, this, [] {
            if (QMessageBox* box = shownMessageBox())
                box->done(QMessageBox::Ok);
        });

        // Enter on a question answers true, as OK is the default button there; Escape and closing
        // give false.
        const bool result = Boodskap(text, vraag);
        QVERIFY(found);
        QCOMPARE(result, expected);
        QCOMPARE(title, QStringLiteral("Veldra Accounting"));
        QCOMPARE(shownText, text);
        QCOMPARE(icon, QMessageBox::NoIcon);
        // Plain text, so the <b> in the message is shown as typed.
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(buttons,
            vraag ? (QMessageBox::Ok | QMessageBox::Cancel) : QMessageBox::StandardButtons(QMessageBox::Ok));
    }

    // A server's error text can quote what a user typed: the standard error box shows it
    // as plain text, never as markup.
    void standardErrorBoxShowsPlainText()
    {
        // Markup quoted from typed text must reach the box unchanged and not render.
        const QString text = "Duplicate entry '<b>Acme</b><img src=x>' for key 'company name'";
        Qt::TextFormat format = Qt::RichText;
        QString shown;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            if (QMessageBox* box = shownMessageBox()) {
                format = box->textFormat();
                shown = box->text();
                icon = box->icon();
                // Closing from the poll lets ShowStandardError return so the checks can run.
                box->done(QMessageBox::Ok);
            }
        });
        poll.start(10);
        // Runs while the poll above answers the box.
        ShowStandardError(text);
        QCOMPARE(shown, text);
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(icon, QMessageBox::Critical);
    }

    void boodskapSeamAnswers()
    {
        QStringList seen;
        bool asked = false;
        // The handler replaces the message box: it receives the text and the question flag, and
        // its return value becomes Boodskap's result.
        SetBoodskapHandler([&](const QString& text, bool vraag) {
            seen << text;
            asked = vraag;
            return false;
        });
        QCOMPARE(Boodskap(QStringLiteral("Delete the year?"), true), false);
        // Cleared before the checks, so a failing QCOMPARE cannot leave the handler in place for
        // boodskapBox and the other message-box tests.
        SetBoodskapHandler({});
        QCOMPARE(seen, QStringList{QStringLiteral("Delete the year?")});
        QVERIFY(asked);
    }
};

QTEST_MAIN(TestValidation)
#include "tst_validation.moc"
