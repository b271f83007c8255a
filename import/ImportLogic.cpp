/*
 * Turns a parsed CSV table and a column mapping into journal entries, each with its lines, and
 * lists every problem with the file line it comes from. It also stores and recalls named mappings
 * in QSettings, reads dates and amounts in a mapping's formats, and guesses a file's amount
 * separators from sample cells. checkImport does the main work: it walks the rows in file order,
 * checks each mapped cell, groups lines into entries by key (or by date and description), and
 * finally reports entries that do not balance. mappingProblem and tableProblem are separate checks
 * that answer with a message, or an empty string when nothing is wrong.
 */
#include "import/ImportLogic.h"

#include "standard/TextChecks.h"

#include <QHash>
#include <QRegularExpression>
#include <QSettings>

namespace {
// Each named mapping is a child group of this group, which is how savedMappingNames finds them.
const QString MappingGroup = QStringLiteral("import mappings");

// Column -1 means unmapped and gives an empty string; QList::value also gives an empty string past
// the row's end, so hasCell is what tells a missing cell from an empty one.
QString cell(const CsvRow& row, int column) { return column >= 0 ? row.fields.value(column) : QString(); }

// The column's cell is there at all: a short row lacks the columns after its last field.
bool hasCell(const CsvRow& row, int column) { return column < 0 || column < row.fields.size(); }

// Answers a pointer into the caller's list, to the first period whose inclusive start..end range
// holds the date, or null when none does.
const ImportPeriod* periodOf(const QList<ImportPeriod>& periods, const QDate& date)
{
    for (const ImportPeriod& p : periods)
        if (date >= p.start && date <= p.end)
            return &p;
    return nullptr;
}

// The form named in the date problem message; a value outside the three enumerators gives an empty
// string.
QString dateFormatText(DateFormat f)
{
    switch (f) {
    case DateFormat::DayMonthYear:
        return QStringLiteral("dd/mm/yyyy");
    case DateFormat::YearMonthDay:
        return QStringLiteral("yyyy-mm-dd");
    case DateFormat::MonthDayYear:
        return QStringLiteral("mm/dd/yyyy");
    }
    return {};
}
}

// Names come back sorted case-insensitively; the endGroup leaves the settings at the group they
// were in before.
QStringList savedMappingNames(QSettings& settings)
{
    settings.beginGroup(MappingGroup);
    QStringList names = settings.childGroups();
    settings.endGroup();
    names.sort(Qt::CaseInsensitive);
    return names;
}

// A null thousands separator is stored as an empty string, which loadMapping turns back into a
// null QChar. The sync makes the values visible to other settings objects straight away.
void saveMapping(QSettings& settings, const QString& name, const ImportMapping& m)
{
    // Each name is one group; its key is percent-encoded so that any name can be stored.
    settings.beginGroup(MappingGroup + QLatin1Char('/') + name);
    settings.setValue(QStringLiteral("entry key"), m.entryKey);
    settings.setValue(QStringLiteral("date"), m.date);
    settings.setValue(QStringLiteral("description"), m.description);
    settings.setValue(QStringLiteral("account"), m.account);
    settings.setValue(QStringLiteral("line description"), m.lineDescription);
    settings.setValue(QStringLiteral("debit and credit"), m.debitCredit);
    settings.setValue(QStringLiteral("amount"), m.amount);
    settings.setValue(QStringLiteral("debit"), m.debit);
    settings.setValue(QStringLiteral("credit"), m.credit);
    settings.setValue(QStringLiteral("date format"), int(m.dateFormat));
    settings.setValue(QStringLiteral("decimal separator"), QString(m.decimalSeparator));
    settings.setValue(QStringLiteral("thousands separator"),
        m.thousandsSeparator.isNull() ? QString() : QString(m.thousandsSeparator));
    settings.endGroup();
    settings.sync();
}

// An unknown name gives nullopt rather than a mapping built from defaults.
std::optional<ImportMapping> loadMapping(QSettings& settings, const QString& name)
{
    if (!savedMappingNames(settings).contains(name))
        return std::nullopt;
    ImportMapping m;
    settings.beginGroup(MappingGroup + QLatin1Char('/') + name);
    // A missing column key reads as -1, the value for an unmapped column.
    auto column = [&](const char* key) { return settings.value(QLatin1String(key), -1).toInt(); };
    m.entryKey = column("entry key");
    m.date = column("date");
    m.description = column("description");
    m.account = column("account");
    m.lineDescription = column("line description");
    m.debitCredit = settings.value(QStringLiteral("debit and credit")).toBool();
    m.amount = column("amount");
    m.debit = column("debit");
    m.credit = column("credit");
    // The stored number is clamped into 0..2 before the cast, so an out-of-range value still gives
    // a valid enumerator.
    m.dateFormat = DateFormat(std::clamp(settings.value(QStringLiteral("date format")).toInt(), 0, 2));
    const QString decimal = settings.value(QStringLiteral("decimal separator")).toString();
    // Anything but "," gives a point, including a missing value.
    m.decimalSeparator = decimal == QLatin1String(",") ? QLatin1Char(',') : QLatin1Char('.');
    const QString thousands = settings.value(QStringLiteral("thousands separator")).toString();
    // Only the first character is kept; an empty value gives a null QChar, meaning no grouping.
    m.thousandsSeparator = thousands.isEmpty() ? QChar() : thousands.front();
    settings.endGroup();
    return m;
}

// Day-month-year and month-day-year share the slash pattern and differ only in how the captures
// are ordered: "03/04/2024" is 3 April as DayMonthYear and 4 March as MonthDayYear. The anchors
// reject surrounding spaces. A text that matches but is no calendar date, such as "31/02/2024",
// gives nullopt.
std::optional<QDate> readImportDate(const QString& text, DateFormat format)
{
    static const QRegularExpression dmy(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    static const QRegularExpression ymd(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    const QRegularExpressionMatch m = (format == DateFormat::YearMonthDay ? ymd : dmy).match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int a = m.captured(1).toInt(), b = m.captured(2).toInt(), c = m.captured(3).toInt();
    QDate date;
    switch (format) {
    case DateFormat::DayMonthYear:
        date = QDate(c, b, a);
        break;
    case DateFormat::YearMonthDay:
        date = QDate(a, b, c);
        break;
    case DateFormat::MonthDayYear:
        date = QDate(c, a, b);
        break;
    }
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

// Thousands separators are removed only when the whole text matches the grouping pattern. With ","
// and ".", "1,234,567.89" becomes "1234567.89", while "12,34" is passed on unchanged. An overflow
// while parsing gives nullopt.
std::optional<Money> readImportAmount(const QString& text, QChar decimalSeparator, QChar thousandsSeparator)
{
    QString plain = text;
    // Skipped when there is no thousands separator, or when it equals the decimal mark, since
    // removing it would also remove the decimals.
    if (!thousandsSeparator.isNull() && thousandsSeparator != decimalSeparator) {
        // "1,234,567.89": the separator only between groups of three digits before the decimals.
        const QString sep = QRegularExpression::escape(QString(thousandsSeparator));
        const QRegularExpression grouped(
            QStringLiteral("^-?\\d{1,3}(%1\\d{3})+(%2\\d*)?$")
                .arg(sep, QRegularExpression::escape(QString(decimalSeparator))));
        if (grouped.match(text).hasMatch())
            plain.remove(thousandsSeparator);
    }
    try {
        return Money::parseWith(plain, decimalSeparator);
    } catch (const MoneyOverflow&) {
        return std::nullopt;
    }
}

// Checks in a fixed order and answers the first missing choice. The entry key is optional and is
// not checked. Only the columns of the chosen amount kind are required.
QString mappingProblem(const ImportMapping& m)
{
    if (m.date < 0)
        return QStringLiteral("Choose the column that holds the date.");
    if (m.description < 0)
        return QStringLiteral("Choose the column that holds the entry description.");
    if (m.account < 0)
        return QStringLiteral("Choose the column that holds the account number.");
    if (m.lineDescription < 0)
        return QStringLiteral("Choose the column that holds the line description.");
    if (!m.debitCredit && m.amount < 0)
        return QStringLiteral("Choose the column that holds the amount.");
    if (m.debitCredit && (m.debit < 0 || m.credit < 0))
        return QStringLiteral("Choose the columns that hold the debit and the credit amounts.");
    // A null thousands separator differs from any decimal separator, so "none" passes this check.
    if (m.thousandsSeparator == m.decimalSeparator)
        return QStringLiteral("The thousands separator cannot be the decimal separator.");
    return {};
}

// The parser's own error comes first; an empty string means the table can be checked.
QString tableProblem(const CsvTable& table)
{
    if (!table.error.isEmpty())
        return table.error;
    if (!table.holdsData())
        return QStringLiteral("The file holds no lines to import.");
    return {};
}

// For each amount, the sign is stripped, digits are required at both ends, and the separator
// characters are collected in order; an amount containing any other character is skipped. The
// function counts amounts that show a point or comma as the decimal mark and records one grouping
// character. It answers nullopt when there is no evidence or when the evidence contradicts itself.
std::optional<AmountSeparators> suggestAmountSeparators(const QStringList& amounts)
{
    const QString separators = QStringLiteral(".,' ");
    int pointDecimals = 0, commaDecimals = 0;
    QChar thousands;
    bool contradiction = false;
    auto grouped = [&](QChar c) {
        if (!thousands.isNull() && thousands != c)
            contradiction = true;
        thousands = c;
    };
    for (const QString& amount : amounts) {
        QString t = amount.trimmed();
        if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+')))
            t.remove(0, 1);
        const auto digit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
        if (t.isEmpty() || !digit(t.front()) || !digit(t.back()))
            continue;
        QString seps; // the separators in order
        bool other = false;
        for (const QChar c : t) {
            if (digit(c))
                continue;
            if (!separators.contains(c)) {
                other = true;
                break;
            }
            seps += c;
        }
        if (other || seps.isEmpty())
            continue;
        const QChar last = seps.back();
        const QString before = seps.left(seps.size() - 1);
        const bool decimalMark = last == QLatin1Char('.') || last == QLatin1Char(',');
        // "1.234,50" gives seps ".,", last ',' and before ".", so it counts as one comma decimal
        // with '.' grouping. The separators before the last one must all be the same character.
        if (!before.isEmpty() && !before.contains(last)) {
            // "1.234,50": the last one is the decimal mark, the ones before it group.
            if (!decimalMark || before.count(before.front()) != before.size())
                continue;
            (last == QLatin1Char(',') ? commaDecimals : pointDecimals)++;
            grouped(before.front());
        } else if (!before.isEmpty()) {
            // "1,234,567": only grouping.
            if (seps.count(last) == seps.size())
                grouped(last);
        } else if (!decimalMark) {
            // A single apostrophe or space can only be grouping. A single point or comma counts as
            // a decimal mark unless exactly three digits follow it: "150,25" has 6-3-1 = 2 digits
            // after the comma.
            grouped(last); // "12 000"
        } else if (t.size() - t.lastIndexOf(last) - 1 != 3) {
            (last == QLatin1Char(',') ? commaDecimals : pointDecimals)++; // "150,25"
        } // "1,234" reads either way
    }
    if (contradiction || (pointDecimals > 0 && commaDecimals > 0))
        return std::nullopt;
    if (pointDecimals == 0 && commaDecimals == 0 && thousands.isNull())
        return std::nullopt;
    // The comma is chosen when comma decimals were seen, or when no decimals were seen and '.'
    // groups: with only "1.234.567", the result is ',' decimal and '.' grouping. Only "12 000"
    // gives '.' decimal and ' ' grouping. With decimals but no grouping seen, thousands stays
    // null.
    const QChar decimal = commaDecimals > 0 || (pointDecimals == 0 && thousands == QLatin1Char('.'))
        ? QLatin1Char(',')
        : QLatin1Char('.');
    // For example, ',' grouping from one amount and a comma decimal from another would make both
    // separators the same.
    if (thousands == decimal)
        return std::nullopt;
    return AmountSeparators{decimal, thousands};
}

// The trimmed heading, or a 1-based "Column n" when there is no heading or it is blank.
QString columnName(const CsvTable& table, int column)
{
    const QString heading = table.headings.value(column).trimmed();
    return heading.isEmpty() ? QStringLiteral("Column %1").arg(column + 1) : heading;
}

// progress is called before every 500th row and once at the end with (total, total). A false
// answer returns at once with cancelled set and a partial result. Because rows are taken in file
// order, each entry's first line fixes its date, description, period and fileLine.
ImportCheck checkImport(const CsvTable& table, const ImportMapping& m, const AccountLookup& accounts,
    const QList<ImportPeriod>& periods, const std::function<bool(qsizetype, qsizetype)>& progress)
{
    ImportCheck result;
    auto problem = [&](const CsvRow& row, int column, const QString& message) {
        result.problems.append({row.line, column >= 0 ? columnName(table, column) : QString(),
            column >= 0 ? cell(row, column) : QString(), message});
    };
    // totals and entryFaulty run parallel to result.entries, by the same index.
    QHash<QString, qsizetype> entryOf; // key -> index in result.entries
    QList<Money> totals;
    QList<bool> entryFaulty;
    const qsizetype total = table.rows.size();
    for (qsizetype i = 0; i < total; ++i) {
        if (progress && i % 500 == 0 && !progress(i, total)) {
            result.cancelled = true;
            return result;
        }
        const CsvRow& row = table.rows[i];
        // A row whose mapped cells are all empty (a spreadsheet's trailing rows) holds no line.
        const QList<int> used = m.debitCredit
            ? QList<int>{m.entryKey, m.date, m.description, m.account, m.lineDescription, m.debit, m.credit}
            : QList<int>{m.entryKey, m.date, m.description, m.account, m.lineDescription, m.amount};
        // Unmapped columns read as empty, so they never make a row count as holding data.
        if (std::all_of(used.begin(), used.end(), [&](int c) { return cell(row, c).isEmpty(); }))
            continue;
        ++result.lineCount;
        bool ok = true;
        // A row that is too short is counted in lineCount but joins no entry and marks none as
        // faulty.
        for (int c : used)
            if (!hasCell(row, c)) {
                problem(row, c, QStringLiteral("The row ends before this column."));
                ok = false;
            }
        if (!ok)
            continue;
        // Text read with the wrong encoding would be stored with U+FFFD in its place.
        for (const CsvUndecodable& u : row.undecodable)
            if (used.contains(u.column)) {
                result.problems.append({u.line, columnName(table, u.column), cell(row, u.column),
                    QStringLiteral("The text holds bytes that are not %1; choose the file's encoding.")
                        .arg(encodingName(table.encoding))});
                ok = false;
            }

        const QString dateText = cell(row, m.date);
        const QString description = cell(row, m.description);
        const std::optional<QDate> date = readImportDate(dateText, m.dateFormat);
        const ImportPeriod* period = date ? periodOf(periods, *date) : nullptr;
        if (!date) {
            problem(row, m.date,
                QStringLiteral("The date is not a date in the form %1.").arg(dateFormatText(m.dateFormat)));
            ok = false;
        } else if (!period) {
            problem(row, m.date,
                QStringLiteral("The date is not in an open period of the selected financial year."));
            ok = false;
        }
        if (hasControlCharacters(description)) {
            problem(row, m.description,
                QStringLiteral("The journal entry description may not contain line breaks, tabs or other "
                               "control characters."));
            ok = false;
        } else if (!ToetsText(description, 3, false, false, false)
            || description.toUcs4().size() > MaxEntryDescriptionCharacters) {
            problem(row, m.description,
                QStringLiteral(
                    "The journal entry description must hold 3 to %1 characters and no line breaks "
                    "or tabs.")
                    .arg(MaxEntryDescriptionCharacters));
            ok = false;
        }

        const QString account = cell(row, m.account);
        const JournalAccount* found = nullptr;
        // These account problems do not clear ok here; the line fails through found staying null.
        if (account.isEmpty())
            problem(row, m.account, QStringLiteral("Account number not specified."));
        else if (!readAccountNumber(account))
            problem(row, m.account, QStringLiteral("Account number format not correct."));
        else if (!(found = accounts.find(account)))
            problem(row, m.account, QStringLiteral("Account not found."));
        ok = ok && found;

        const QString lineDescription = cell(row, m.lineDescription);
        if (const std::optional<QString> fault = lineDescriptionFault(lineDescription)) {
            problem(row, m.lineDescription, *fault);
            ok = false;
        }

        std::optional<Money> amount;
        int amountColumn = m.amount;
        if (m.debitCredit) {
            const QString debit = cell(row, m.debit), credit = cell(row, m.credit);
            // When both cells are empty, the problem is reported on the debit column; when both
            // are filled, on the credit column.
            if (debit.isEmpty() == credit.isEmpty()) {
                problem(row, debit.isEmpty() ? m.debit : m.credit,
                    QStringLiteral("Give either a debit or a credit amount on each line."));
                ok = false;
            } else {
                // A credit is kept as a negated amount, so credit "25.00" becomes -25.00 and the
                // entry total can reach zero.
                amountColumn = debit.isEmpty() ? m.credit : m.debit;
                amount = readImportAmount(cell(row, amountColumn), m.decimalSeparator, m.thousandsSeparator);
                // A debit or a credit is written as a positive amount.
                if (amount && amount->isNegative())
                    amount.reset();
                if (amount && debit.isEmpty())
                    amount = -*amount;
            }
        } else {
            amount = readImportAmount(cell(row, m.amount), m.decimalSeparator, m.thousandsSeparator);
        }
        // The amount must have been read and must pass isJournalAmount in its string form.
        if (amountColumn >= 0 && (!amount || !isJournalAmount(amount->toString()))) {
            problem(row, amountColumn, QStringLiteral("Amount not correct."));
            ok = false;
        }

        // The entry the line belongs to: its key, or its date and description.
        const QString key = m.entryKey >= 0 ? cell(row, m.entryKey) : dateText + QChar(0x1F) + description;
        // A line with an empty key neither creates nor marks any entry.
        if (m.entryKey >= 0 && key.isEmpty()) {
            problem(row, m.entryKey, QStringLiteral("The entry key is empty."));
            continue;
        }
        auto it = entryOf.constFind(key);
        // An entry is created even from a faulty first line, with period id -1 and a null date, so
        // later lines with the same key still join it.
        if (it == entryOf.cend()) {
            it = entryOf.insert(key, result.entries.size());
            result.entries.append(
                {row.line, period ? period->id : -1, date.value_or(QDate()), description, {}});
            totals.append(Money());
            entryFaulty.append(false);
        }
        ImportEntry& entry = result.entries[*it];
        // Compared only when this line's own date is valid and in a period.
        if (date && period && (*date != entry.date || description != entry.description)) {
            problem(row, -1,
                QStringLiteral("The line's date or entry description differs from the entry's first line "
                               "(line %1).")
                    .arg(entry.fileLine));
            ok = false;
        }
        // The limit is applied only to lines that are otherwise fine; a line beyond it marks the
        // entry as faulty.
        if (entry.lines.size() == MaxJournalLines && ok) {
            problem(
                row, -1, QStringLiteral("A journal entry can hold at most %1 lines.").arg(MaxJournalLines));
            ok = false;
        }
        // A faulty line marks its entry, which suppresses that entry's balance problem, and it is
        // not stored.
        if (!ok) {
            entryFaulty[*it] = true;
            continue;
        }
        entry.lines.append({row.line, found->id, lineDescription, *amount});
        totals[*it] += *amount; // at most 100 lines of 900 000 000 each: no overflow
    }
    // An entry whose lines all passed must balance; one with faulty lines is reported by them.
    for (qsizetype e = 0; e < result.entries.size(); ++e)
        if (!entryFaulty[e] && !totals[e].isZero())
            result.problems.append({result.entries[e].fileLine, QString(), totals[e].toString(),
                QStringLiteral("Journal total not 0.")});
    // A stable sort keeps the problems of one line in the order they were found; balance problems
    // sort by the entry's first line.
    std::stable_sort(result.problems.begin(), result.problems.end(),
        [](const ImportProblem& a, const ImportProblem& b) { return a.line < b.line; });
    if (result.lineCount == 0)
        result.problems.append(
            {0, QString(), QString(), QStringLiteral("The file holds no journal entry lines.")});
    if (progress)
        progress(total, total);
    return result;
}
