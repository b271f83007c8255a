/*
 * Exercises the CSV import path from raw bytes to journal entries. detectCsvFormat guesses the
 * delimiter, encoding, byte-order mark and headings, readCsv turns the bytes into rows numbered by
 * file line, and checkImport groups the mapped rows into entries or lists each problem with its
 * line, column and text found. Helpers in the anonymous namespace give a fixed account lookup, one
 * open period and a six-column mapping, so most tests supply only CSV text after Heading. Smaller
 * functions are checked on their own: amount and date parsing, separator suggestion, table and
 * mapping problems, and named mappings kept in QSettings.
 */
#include "import/CsvFile.h"
#include "import/ImportLogic.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// Registering these types lets the _data slots declare them as columns and lets the test slots
// read them back with QFETCH.
Q_DECLARE_METATYPE(CsvFormat)
Q_DECLARE_METATYPE(QList<ImportProblem>)

namespace {
// Bank 1000.200 (id 7), Sales 1000.300 (id 8); one open period, March 2026 (id 3).
AccountLookup accounts()
{
    // Built fresh on each call so no test can alter another's accounts; the pair {1000, 200} is
    // how the text 1000.200 in a row is looked up, and the ids 7 and 8 are what checkImport puts
    // into accountId.
    AccountLookup a;
    a.add({1000, 200}, {7, "Head Office", "Bank"});
    a.add({1000, 300}, {8, "Head Office", "Sales"});
    return a;
}
// Only dates from 1 to 31 March 2026 are accepted; a row dated 01/04/2026 is refused for its
// period, and accepted entries carry periodId 3.
const QList<ImportPeriod> March{{3, QDate(2026, 3, 1), QDate(2026, 3, 31)}};

// Columns: key, date, description, account, line description, amount.
ImportMapping keyed()
{
    // Indices are zero-based columns in the order of Heading; setting one to -1 unmaps it, as the
    // noKey and noAccount variants do. Unset fields keep the ImportMapping defaults, and the rows
    // used with keyed() show that these read dd/mm/yyyy dates and point decimals with no thousands
    // separator.
    ImportMapping m;
    m.entryKey = 0;
    m.date = 1;
    m.description = 2;
    m.account = 3;
    m.lineDescription = 4;
    m.amount = 5;
    return m;
}

CsvTable table(const QByteArray& text)
{
    CsvFormat f;
    f.headings = true;
    return readCsv(text, f);
}

// The column names in Heading are the ones that appear in the column field of the expected
// problems.
const QByteArray Heading = "Key,Date,Description,Account,Line,Amount\n";
// Shared because a tab and a NUL in the line description both give this message.
const QString ControlInLine
    = "Line description may not contain line breaks, tabs or other control characters.";
}

// Each private slot is run by QTest as one test; a slot named X_data fills a table, and X runs
// once for each of its rows.
class TestImportLogic : public QObject {
    Q_OBJECT
private slots:
    // Every delimiter and encoding, with and without a byte-order mark: detected, and the
    // fields read exactly, quotes, doubled quotes and line breaks inside quotes included.
    void readsEachFormat_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<CsvFormat>("expected");
        // Semicolons serve as delimiters and also appear once inside a quoted field; with()
        // replaces every one, so the quoted text changes with the delimiter and the expected field
        // is built from expected.delimiter.
        const QByteArray rows = "Date;Description;Amount\n"
                                "01/03/2026;\"Rent; March\";-1500.00\n"
                                "02/03/2026;\"He said \"\"paid\"\"\nin full\";12\n";
        auto with = [&](char d) {
            QByteArray b = rows;
            b.replace(';', d);
            return b;
        };
        QTest::newRow("comma") << with(',') << CsvFormat{',', TextEncoding::Utf8, false, true};
        QTest::newRow("semicolon") << rows << CsvFormat{';', TextEncoding::Utf8, false, true};
        QTest::newRow("tab") << with('\t') << CsvFormat{'\t', TextEncoding::Utf8, false, true};
        // These three bytes are the UTF-8 byte-order mark; the expected format sets its third
        // field, while the fields read stay the same as in the semicolon row.
        QTest::newRow("byte-order mark")
            << QByteArray("\xEF\xBB\xBF") + rows << CsvFormat{';', TextEncoding::Utf8, true, true};
        // Every newline becomes CRLF, including the one inside the quoted field, so the test
        // expects that break kept as \r\n in the field text.
        QTest::newRow("CRLF") << QByteArray(rows).replace("\n", "\r\n")
                              << CsvFormat{';', TextEncoding::Utf8, false, true};
    }
    void readsEachFormat()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(CsvFormat, expected);
        // The detected format is also used to read, so a wrong guess fails either here or in the
        // field comparisons.
        const CsvFormat found = detectCsvFormat(bytes);
        QCOMPARE(found, expected);
        const CsvTable t = readCsv(bytes, found);
        QCOMPARE(t.error, QString());
        QCOMPARE(t.headings, (QStringList{"Date", "Description", "Amount"}));
        QCOMPARE(t.rows.size(), 2);
        QCOMPARE(t.rows[0].line, 2);
        QCOMPARE(t.rows[0].fields,
            (QStringList{"01/03/2026", QString("Rent") + expected.delimiter + " March", "-1500.00"}));
        QCOMPARE(t.rows[1].line, 3);
        const QString breakText = bytes.contains("\r\n") ? "\r\n" : "\n";
        QCOMPARE(t.rows[1].fields[1], "He said \"paid\"" + breakText + "in full");
    }

    // A file that is not UTF-8 is read as Windows-1252, its euro sign and accents intact;
    // either can be forced, and a UTF-8 file stays UTF-8.
    void encodings()
    {
        // Per the comment above, the two high bytes are an accent and a euro sign in Windows-1252;
        // they are not valid UTF-8 here, so detection chooses Windows-1252.
        const QByteArray cp1252 = "Date,Description\n01/03/2026,Caf\xE9 \x80 5\n";
        QCOMPARE(detectCsvFormat(cp1252).encoding, TextEncoding::Windows1252);
        QCOMPARE(readCsv(cp1252, detectCsvFormat(cp1252)).rows[0].fields[1], QString::fromUtf8("Café € 5"));
        const QByteArray utf8 = QString::fromUtf8("Date,Description\n01/03/2026,Café € 5\n").toUtf8();
        QCOMPARE(detectCsvFormat(utf8).encoding, TextEncoding::Utf8);
        QCOMPARE(readCsv(utf8, detectCsvFormat(utf8)).rows[0].fields[1], QString::fromUtf8("Café € 5"));
        // Each byte of these UTF-8 sequences is defined in Windows-1252, so forcing it garbles the
        // text but still leaves undecodable empty.
        CsvFormat forced = detectCsvFormat(utf8);
        forced.encoding = TextEncoding::Windows1252;
        QCOMPARE(readCsv(utf8, forced).rows[0].fields[1], QString::fromUtf8("CafÃ© â‚¬ 5"));
        QVERIFY(readCsv(utf8, forced).rows[0].undecodable.isEmpty());
        // A byte UTF-8 cannot read is marked with its column and the line it is on, also
        // inside a quoted field that spans lines.
        CsvFormat asUtf8 = detectCsvFormat(cp1252);
        asUtf8.encoding = TextEncoding::Utf8;
        const CsvTable t = readCsv(cp1252 + "02/03/2026,\"Two\nlines \xE9\",\xE9\n", asUtf8);
        QCOMPARE(t.rows[0].undecodable, (QList<CsvUndecodable>{{1, 2}}));
        QCOMPARE(t.rows[1].line, 3);
        QCOMPARE(t.rows[1].undecodable, (QList<CsvUndecodable>{{1, 4}, {2, 4}}));
        // Each byte that cannot be read becomes one U+FFFD replacement character in the field.
        QCOMPARE(t.rows[1].fields[1], QString("Two\nlines \uFFFD"));
    }

    // Headings are found when the first row holds no figure and the second does; a file
    // without them starts with data. A quote never closed is an error with its line.
    void headingsAndBrokenQuotes()
    {
        // The first row already holds a date and a figure, so it is data; in the second call the
        // first row holds only words and the next row holds figures, so it is taken as headings.
        QVERIFY(!detectCsvFormat("01/03/2026,Rent,100\n02/03/2026,Rent,-100\n").headings);
        QVERIFY(detectCsvFormat("Date,Description,Amount\n02/03/2026,Rent,-100\n").headings);
        const CsvTable broken = readCsv("a,b\n1,\"open\n2,3\n", {});
        QCOMPARE(broken.error, QString("A quoted field of the row that starts on line 2 is never closed."));
        // A quote in the middle of an unquoted field is a separate error, reported by its line;
        // only the start of the message is checked.
        const CsvTable stray = readCsv("a,b\n1,x\"y\n", {});
        QVERIFY(stray.error.startsWith("Line 2 cannot be read"));
    }

    void amountsAndDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QChar>("decimal");
        QTest::addColumn<QChar>("thousands");
        // A null QChar in thousands means no grouping is accepted, so any grouping mark makes the
        // amount unreadable, as the row where the separator was not chosen shows.
        QTest::addColumn<QString>("expected"); // empty: refused
        QTest::newRow("point") << "-1500.25" << QChar('.') << QChar() << "-1500.25";
        QTest::newRow("comma") << "1500,25" << QChar(',') << QChar() << "1500.25";
        QTest::newRow("grouped") << "1,234,567.89" << QChar('.') << QChar(',') << "1234567.89";
        QTest::newRow("grouped comma") << "-1.234,5" << QChar(',') << QChar('.') << "-1234.5";
        QTest::newRow("space group") << "12 000" << QChar('.') << QChar(' ') << "12000";
        // The group of two digits after the comma makes the amount unreadable, even though the
        // comma is the chosen separator.
        QTest::newRow("bad grouping") << "12,34.5" << QChar('.') << QChar(',') << "";
        QTest::newRow("separator not chosen") << "1,234.00" << QChar('.') << QChar() << "";
        QTest::newRow("text") << "abc" << QChar('.') << QChar() << "";
    }
    void amountsAndDates()
    {
        QFETCH(QString, text);
        QFETCH(QChar, decimal);
        QFETCH(QChar, thousands);
        QFETCH(QString, expected);
        const std::optional<Money> m = readImportAmount(text, decimal, thousands);
        // Money::parseDb reads the expected text in plain point notation, so the check holds only
        // when both parse to the same Money value.
        QCOMPARE(m, expected.isEmpty() ? std::nullopt : Money::parseDb(expected));
    }

    void dates()
    {
        // Leading zeros are optional, a two-digit year is refused, the text must follow the chosen
        // order and separators, and an impossible day such as 31 February gives nullopt.
        QCOMPARE(readImportDate("05/03/2026", DateFormat::DayMonthYear), QDate(2026, 3, 5));
        QCOMPARE(readImportDate("5/3/2026", DateFormat::DayMonthYear), QDate(2026, 3, 5));
        QCOMPARE(readImportDate("2026-03-05", DateFormat::YearMonthDay), QDate(2026, 3, 5));
        QCOMPARE(readImportDate("03/05/2026", DateFormat::MonthDayYear), QDate(2026, 3, 5));
        QCOMPARE(readImportDate("31/02/2026", DateFormat::DayMonthYear), std::nullopt);
        QCOMPARE(readImportDate("2026-03-05", DateFormat::DayMonthYear), std::nullopt);
        QCOMPARE(readImportDate("05/03/26", DateFormat::DayMonthYear), std::nullopt);
    }

    // Lines form entries by their key, or without one by date and description; one amount
    // column or a debit and a credit column.
    void mappingKinds()
    {
        const CsvTable t = table(Heading
            + "A,01/03/2026,Cash sale,1000.200,Deposit,100\n"
              "B,02/03/2026,Rent,1000.300,Rent paid,-40\n"
              "A,01/03/2026,Cash sale,1000.300,Sale,-100\n"
              "B,02/03/2026,Rent,1000.200,From bank,40\n");
        ImportCheck byKey = checkImport(t, keyed(), accounts(), March);
        QCOMPARE(byKey.problems, QList<ImportProblem>{});
        QCOMPARE(byKey.entries.size(), 2);
        QCOMPARE(byKey.entries[0].description, QString("Cash sale"));
        QCOMPARE(byKey.entries[0].lines.size(), 2);
        QCOMPARE(byKey.entries[0].lines[1].fileLine, 4);
        QCOMPARE(byKey.entries[0].lines[1].accountId, 8);
        QCOMPARE(byKey.entries[0].periodId, 3);
        // lineCount counts every imported line across all entries, here all four rows.
        QCOMPARE(byKey.lineCount, 4);

        ImportMapping noKey = keyed();
        noKey.entryKey = -1;
        const ImportCheck byDate = checkImport(t, noKey, accounts(), March);
        QCOMPARE(byDate.problems, QList<ImportProblem>{});
        QCOMPARE(byDate.entries.size(), 2);
        QCOMPARE(byDate.entries[1].lines.size(), 2);

        // The empty debit or credit cell is ignored, a credit becomes a negative amount, and the
        // comma thousands separator lets the quoted 1,000.50 be read; both rows share date and
        // description, so they form one entry.
        const CsvTable dc = table("Date,Description,Account,Line,Debit,Credit\n"
                                  "2026-03-01,Cash sale,1000.200,Deposit,\"1,000.50\",\n"
                                  "2026-03-01,Cash sale,1000.300,Sale,,\"1,000.50\"\n");
        ImportMapping m;
        m.date = 0;
        m.description = 1;
        m.account = 2;
        m.lineDescription = 3;
        m.debitCredit = true;
        m.debit = 4;
        m.credit = 5;
        m.dateFormat = DateFormat::YearMonthDay;
        m.thousandsSeparator = ',';
        const ImportCheck split = checkImport(dc, m, accounts(), March);
        QCOMPARE(split.problems, QList<ImportProblem>{});
        QCOMPARE(split.entries.size(), 1);
        QCOMPARE(split.entries[0].lines[0].amount, *Money::parseDb("1000.5"));
        QCOMPARE(split.entries[0].lines[1].amount, *Money::parseDb("-1000.5"));
    }

    // Every refusal, with the file line it is on, the column and the text found; the whole
    // file is read, so all are listed at once.
    void refusals_data()
    {
        QTest::addColumn<QByteArray>("rows");
        QTest::addColumn<QList<ImportProblem>>("problems");
        // Two rows of one key that total zero, used to surround an unbalanced entry.
        auto balanced = [](const QString& key) {
            return key + ",01/03/2026,Cash sale,1000.200,Deposit,100\n" + key
                + ",01/03/2026,Cash sale,1000.300,Sale,-100\n";
        };
        auto p = [](qsizetype line, const char* column, const QString& found, const QString& message) {
            return ImportProblem{line, column, found, message};
        };
        // Each account fault has its own message and row: an empty cell, text with no point, and a
        // well-formed number absent from the lookup.
        QTest::newRow("account missing, malformed, unknown")
            << QByteArray("A,01/03/2026,Cash sale,,Deposit,100\nA,01/03/2026,Cash sale,1000,Sale,-50\n"
                          "A,01/03/2026,Cash sale,1000.999,Sale,-50\n")
            << QList<ImportProblem>{p(2, "Account", "", "Account number not specified."),
                   p(3, "Account", "1000", "Account number format not correct."),
                   p(4, "Account", "1000.999", "Account not found.")};
        // Zero, a third decimal place, the large value and text all give the same message, one per
        // row.
        QTest::newRow("amounts") << QByteArray(
            "A,01/03/2026,Cash sale,1000.200,Deposit,0\nA,01/03/2026,Cash sale,1000.300,Sale,12.345\n"
            "A,01/03/2026,Cash sale,1000.300,Sale,900000000.01\nA,01/03/2026,Cash sale,1000.300,Sale,abc\n")
                                 << QList<ImportProblem>{p(2, "Amount", "0", "Amount not correct."),
                                        p(3, "Amount", "12.345", "Amount not correct."),
                                        p(4, "Amount", "900000000.01", "Amount not correct."),
                                        p(5, "Amount", "abc", "Amount not correct.")};
        // The ISO date fails the default dd/mm/yyyy form, while the well-formed April date fails
        // only on its period, with a separate message.
        QTest::newRow("dates")
            << QByteArray(
                   "A,2026-03-01,Cash sale,1000.200,Deposit,100\nB,01/04/2026,Rent,1000.300,Sale,-100\n")
            << QList<ImportProblem>{
                   p(2, "Date", "2026-03-01", "The date is not a date in the form dd/mm/yyyy."),
                   p(3, "Date", "01/04/2026",
                       "The date is not in an open period of the selected financial year.")};
        QTest::newRow("descriptions")
            << QByteArray("A,01/03/2026,ab,1000.200,Deposit,100\nA,01/03/2026,ab,1000.300,\"Tab\tin\",-100\n"
                          "B,01/03/2026,")
                + QByteArray(51, 'x') + ",1000.300,Sale,-100\n"
            << QList<ImportProblem>{
                   p(2, "Description", "ab",
                       "The journal entry description must hold 3 to 50 characters and no line breaks or tabs."),
                   p(3, "Description", "ab",
                       "The journal entry description must hold 3 to 50 characters and no line breaks or tabs."),
                   p(3, "Line", "Tab\tin", ControlInLine),
                   p(4, "Description", QString(51, 'x'),
                       "The journal entry description must hold 3 to 50 characters and no line breaks or tabs.")};
        // A NUL or a bidirectional override is named for what it is, whatever the length.
        QTest::newRow("control characters")
            << QByteArray("A,01/03/2026,Cash sale,1000.200,Dep") + QByteArray(1, '\0') + "osit,100\n"
                + QString("B,01/03/2026,Cash \u202Eelas,1000.300,Sale,-100\n").toUtf8()
            << QList<ImportProblem>{p(2, "Line", QString("Dep") + QChar(0) + "osit", ControlInLine),
                   p(3, "Description", "Cash \u202Eelas",
                       "The journal entry description may not contain line breaks, tabs or other control "
                       "characters.")};
        QTest::newRow("unbalanced entry in the middle")
            << (balanced("A") + "B,02/03/2026,Rent,1000.200,Rent,40\nB,02/03/2026,Rent,1000.300,Rent,-39.99\n"
                   + balanced("C"))
                   .toUtf8()
            << QList<ImportProblem>{p(4, "", "0.01", "Journal total not 0.")};
        QTest::newRow("short row and differing line")
            << QByteArray("A,01/03/2026,Cash sale,1000.200\nA,01/03/2026,Cash sale,1000.200,Deposit,100\n"
                          "A,02/03/2026,Cash sale,1000.300,Sale,-100\n")
            << QList<ImportProblem>{p(2, "Line", "", "The row ends before this column."),
                   p(2, "Amount", "", "The row ends before this column."),
                   p(4, "", "",
                       "The line's date or entry description differs from the entry's first line (line 3).")};
        QTest::newRow("empty key") << QByteArray(",01/03/2026,Cash sale,1000.200,Deposit,100\n")
                                   << QList<ImportProblem>{p(2, "Key", "", "The entry key is empty.")};
        QTest::newRow("nothing") << QByteArray(
            ",,,,,\n") << QList<ImportProblem>{p(0, "", "", "The file holds no journal entry lines.")};
    }
    void refusals()
    {
        QFETCH(QByteArray, rows);
        QFETCH(QList<ImportProblem>, problems);
        // Every row set goes through the same keyed() mapping, accounts and March period.
        QCOMPARE(checkImport(table(Heading + rows), keyed(), accounts(), March).problems, problems);
    }

    // Bytes the chosen encoding cannot read are a problem of the mapped column they are in,
    // on the line they are on (a quoted field may span lines); in a column not imported
    // they harm nothing. Windows-1252 leaves five bytes undefined.
    void undecodableBytes_data()
    {
        QTest::addColumn<QByteArray>("rows");
        // The encoding travels as an int and is cast back, so TextEncoding needs no registration.
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QList<ImportProblem>>("problems");
        const QString notUtf8 = "The text holds bytes that are not UTF-8; choose the file's encoding.";
        // The bad byte in Description is reported on both rows with its replacement character,
        // while the one in the seventh field, which keyed() does not map, gives nothing.
        QTest::newRow("Windows-1252 read as UTF-8")
            << QByteArray("A,01/03/2026,Caf\xE9,1000.200,Deposit,100\n"
                          "A,01/03/2026,Caf\xE9,1000.300,Sale,-100,\"not\nimported \xE9\"\n")
            << int(TextEncoding::Utf8)
            << QList<ImportProblem>{
                   {2, "Description", "Caf\uFFFD", notUtf8}, {3, "Description", "Caf\uFFFD", notUtf8}};
        // The cut-short sequence shows as two replacement characters in the text found.
        QTest::newRow("UTF-8 cut short")
            << QByteArray("A,01/03/2026,Cash sale,1000.200,Deposit \xE2\x82,100\n") << int(TextEncoding::Utf8)
            << QList<ImportProblem>{{2, "Line", "Deposit \uFFFD\uFFFD", notUtf8}};
        QTest::newRow("byte Windows-1252 leaves undefined")
            << QByteArray("A,01/03/2026,Cash sale,1000.200,Deposit \x81,100\n")
            << int(TextEncoding::Windows1252)
            << QList<ImportProblem>{{2, "Line", "Deposit \uFFFD",
                   "The text holds bytes that are not Windows-1252; choose the file's encoding."}};
    }
    void undecodableBytes()
    {
        QFETCH(QByteArray, rows);
        QFETCH(int, encoding);
        QFETCH(QList<ImportProblem>, problems);
        // The encoding is set directly, without detection, so the chosen one is used even when it
        // fails.
        CsvFormat f;
        f.headings = true;
        f.encoding = TextEncoding(encoding);
        QCOMPARE(checkImport(readCsv(Heading + rows, f), keyed(), accounts(), March).problems, problems);
    }

    // A file with no data rows is said to be one before any mapping is asked for.
    void emptyFiles()
    {
        // No bytes, blank lines only, and a row of blank fields all count as a file with no data
        // rows.
        for (const QByteArray& bytes : {QByteArray(), QByteArray("\n\n"), QByteArray("  \r\n\t\n ,  ,\n")}) {
            const CsvTable t = readCsv(bytes, detectCsvFormat(bytes));
            QCOMPARE(tableProblem(t), QString("The file holds no lines to import."));
        }
        QCOMPARE(tableProblem(table(Heading + "A,01/03/2026,Cash sale,1000.200,Deposit,100\n")), QString());
        // A read error is returned as the table problem rather than the no-lines message.
        QCOMPARE(tableProblem(readCsv("a,\"b\n", {})),
            QString("A quoted field of the row that starts on line 1 is never closed."));
    }

    // A semicolon file with decimal commas: the semicolon splits it, though each row holds
    // one comma too.
    void semicolonsWithDecimalCommas()
    {
        const QByteArray bytes = "1;01/03/2026;Rent;1000.300;Rent paid;-1500,00\n"
                                 "1;01/03/2026;Rent;1000.200;From bank;1500,00\n";
        QCOMPARE(detectCsvFormat(bytes).delimiter, ';');
        // Dropping ,00 leaves commas only as delimiters, and detection then picks the comma.
        QCOMPARE(detectCsvFormat(QByteArray(bytes).replace(';', ',').replace(",00", "")).delimiter, ',');
    }

    // The separators the amounts show, or none when they do not tell or disagree.
    void amountSeparators_data()
    {
        QTest::addColumn<QStringList>("amounts");
        // Each expected value is the decimal separator followed by the thousands one.
        QTest::addColumn<QString>("expected"); // decimal and thousands ("-" none); empty: no suggestion
        QTest::newRow("decimal commas") << QStringList{"-1500,00", "12,5", "", "40"} << ",-";
        QTest::newRow("grouped with points") << QStringList{"1.234,50", "-12,5"} << ",.";
        QTest::newRow("decimal points") << QStringList{"150.25", "-150.25"} << ".-";
        QTest::newRow("grouped with commas") << QStringList{"1,234,567.89", "-40"} << ".,";
        // Two commas in one amount rule out the comma as decimal, so it must group.
        QTest::newRow("grouping alone tells") << QStringList{"1,234,567"} << ".,";
        QTest::newRow("points grouping alone") << QStringList{"1.234.567"} << ",.";
        QTest::newRow("spaces and a comma") << QStringList{"-1 234,5"} << ", ";
        QTest::newRow("apostrophes") << QStringList{"1'234.50"} << ".'";
        QTest::newRow("whole numbers") << QStringList{"40", "-40", ""} << "";
        // A single comma before three digits could be a decimal or a group, so no suggestion is
        // made.
        QTest::newRow("three decimals read either way") << QStringList{"1,234", "-1,234"} << "";
        QTest::newRow("disagreeing decimals") << QStringList{"12,5", "12.5"} << "";
        QTest::newRow("comma groups and decimals") << QStringList{"1,234,567", "12,5"} << "";
        QTest::newRow("not amounts") << QStringList{"abc", "12,5x", "1.2.3,4,5"} << "";
    }
    void amountSeparators()
    {
        QFETCH(QStringList, amounts);
        QFETCH(QString, expected);
        const std::optional<AmountSeparators> s = suggestAmountSeparators(amounts);
        // Builds decimal then thousands, with - for no thousands, or an empty string for nullopt,
        // to match the expected column.
        const QString found = s
            ? QString(s->decimal) + (s->thousands.isNull() ? QString("-") : QString(s->thousands))
            : QString();
        QCOMPARE(found, expected);
    }

    // An entry of more than 100 lines is refused at its 101st line.
    void atMostHundredLines()
    {
        QByteArray rows = Heading;
        // All 101 rows share key A; with signs 1, −1, … the first 100 total zero, and only the
        // line-count problem is reported.
        for (int i = 0; i < 101; ++i)
            rows += "A,01/03/2026,Cash sale,1000.200,Deposit," + QByteArray(i % 2 ? "-1" : "1") + "\n";
        const ImportCheck c = checkImport(table(rows), keyed(), accounts(), March);
        QCOMPARE(c.problems.size(), 1);
        QCOMPARE(c.problems[0].line, 102); // the 101st row, after the headings
        QCOMPARE(c.problems[0].message, QString("A journal entry can hold at most 100 lines."));
    }

    // Named mappings come back from the settings as saved.
    void savedMappings()
    {
        // QTemporaryDir removes its folder when it goes out of scope, so the ini file written here
        // is deleted after the test.
        QTemporaryDir dir;
        QSettings settings(dir.filePath("settings.ini"), QSettings::IniFormat);
        ImportMapping m = keyed();
        m.debitCredit = true;
        m.debit = 6;
        m.credit = 7;
        m.dateFormat = DateFormat::MonthDayYear;
        m.decimalSeparator = ',';
        m.thousandsSeparator = '.';
        // Saved as Bank export then Another, the names come back in alphabetical order, not in
        // save order.
        saveMapping(settings, "Bank export", m);
        saveMapping(settings, "Another", keyed());
        QCOMPARE(savedMappingNames(settings), (QStringList{"Another", "Bank export"}));
        // The round trip must keep every field, including debit and credit columns, date format
        // and both separators.
        QCOMPARE(loadMapping(settings, "Bank export"), std::optional<ImportMapping>(m));
        QCOMPARE(loadMapping(settings, "Missing"), std::nullopt);
        QCOMPARE(mappingProblem(keyed()), QString());
        ImportMapping noAccount = keyed();
        noAccount.account = -1;
        // An unmapped account column is a mapping problem, reported before any rows are checked.
        QCOMPARE(mappingProblem(noAccount), QString("Choose the column that holds the account number."));
    }
};

// QTEST_APPLESS_MAIN runs the slots without creating an application object, which these tests do
// not need; the .moc include supplies the Q_OBJECT code for a class defined in this .cpp.
QTEST_APPLESS_MAIN(TestImportLogic)
#include "tst_importlogic.moc"
