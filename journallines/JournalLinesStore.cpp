#include "journallines/JournalLinesStore.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/RawField.h"
#include "standard/Dates.h"

#include <algorithm>

namespace {

QString idList(const QList<int>& ids)
{
    QStringList texts;
    texts.reserve(ids.size());
    for (int id : ids)
        texts << QString::number(id);
    return texts.join(QLatin1Char(','));
}

// The accounts of a set said by the chart: those of its companies whose object the terms
// cover, found through the chart, so the statement does not grow with the accounts however
// their ids interleave.
QString accountsOfTerms(const TBAccountSet& set)
{
    QStringList terms;
    for (const TBAccountTerm& t : set.terms) {
        QString term
            = QStringLiteral("(so.`object number` BETWEEN %1 AND %2").arg(t.fromObject).arg(t.toObject);
        if (t.posting == TBAccountTerm::Posting::BalanceSheet)
            term += QStringLiteral(" AND so.`posting type` = \"Balance Sheet\"");
        else if (t.posting == TBAccountTerm::Posting::IncomeStatement)
            term += QStringLiteral(" AND so.`posting type` = \"Income Statement\"");
        terms << term + QLatin1Char(')');
    }
    return QStringLiteral(
        "SELECT sa.id FROM `cost centres` sc\n"
        "JOIN accounts sa ON sa.`cost centre id` = sc.id JOIN objects so ON so.id = sa.`object id`\n"
        "WHERE sc.`company id` IN (%1) AND (%2)")
        .arg(idList(set.companyIds), terms.join(QStringLiteral(" OR ")));
}

// `column` (an account id) in the set: listed ids as they are, otherwise through the chart.
QString accountCondition(const QString& column, const TBAccountSet& set)
{
    if (set.terms.isEmpty())
        return QStringLiteral("(%1 IN (%2))")
            .arg(column, set.accountIds.isEmpty() ? QStringLiteral("NULL") : idList(set.accountIds));
    return QStringLiteral("(%1 IN (%2))").arg(column, accountsOfTerms(set));
}

// Lines are found through the entries' dates or through their accounts' index. Through the
// accounts the server reads every line the accounts ever had, through the dates every line
// of the range: so by date when the set holds a larger share of the accounts than the range
// holds of the books' days, that is, for ranges shorter than the set's share of the books'
// days. The server guesses this badly for a chart's thousands of accounts (seconds instead
// of tenths for a level-1 object's month). Asked once per range of a cell, not per read.
qint64 dateReadingDays(const TBAccountSet& set)
{
    if (set.terms.isEmpty())
        return 0; // a row's own accounts: a handful
    qint64 inSet = 0, all = 0;
    QDate first, last;
    Connection::program().stream(
        QStringLiteral("SELECT (SELECT COUNT(*) FROM (%1) s), (SELECT COUNT(*) FROM accounts),\n"
                       "(SELECT MIN(`transaction date`) FROM transactions),\n"
                       "(SELECT MAX(`transaction date`) FROM transactions)")
            .arg(accountsOfTerms(set)),
        [&](const char* const* f, const unsigned long* n) {
            inSet = RawField::number(f[0], n[0]);
            all = RawField::number(f[1], n[1]);
            first = RawField::date(f[2], n[2]);
            last = RawField::date(f[3], n[3]);
        });
    if (all == 0 || !first.isValid() || !last.isValid())
        return 0;
    return inSet * (first.daysTo(last) + 1) / all;
}

bool readByDate(const JournalLinesChunk& chunk)
{
    return chunk.from.daysTo(chunk.to) + 1 < chunk.byDateUnderDays;
}

// The lines of the accounts dated from `from` to `to`, joined to their entries and to the
// further `joins`. An entry of any company counts: a line belongs to its account's company.
// `select` ("SELECT ...") keeps the join order from the dates when the chunk asks for it.
QString linesOf(const QString& select, const JournalLinesChunk& chunk, const QString& joins = {})
{
    QString head = select;
    if (readByDate(chunk))
        head.replace(0, 6, QStringLiteral("SELECT STRAIGHT_JOIN"));
    return head
        + QStringLiteral(
            "FROM transactions JOIN `transaction details` d ON d.`transaction id` = transactions.id\n"
            "%1WHERE %2\n"
            "and (transactions.`transaction date` BETWEEN %3 AND %4)")
              .arg(joins, accountCondition(QStringLiteral("d.`account id`"), chunk.accounts),
                  sqlDateLiteral(chunk.from), sqlDateLiteral(chunk.to));
}

QDate monthStart(const QDate& day) { return QDate(day.year(), day.month(), 1); }
QDate monthEnd(const QDate& day) { return monthStart(day).addMonths(1).addDays(-1); }

void addCutPiece(QList<JournalLinesChunk>& chunks, const TBAccountSet& accounts, const QDate& from,
    const QDate& to, qint64 byDateUnderDays)
{
    JournalLinesChunk chunk{accounts, from, to, 0, Money(), byDateUnderDays};
    Connection::program().stream(linesOf(QStringLiteral("SELECT COUNT(*), SUM(d.amount)\n"), chunk),
        [&](const char* const* f, const unsigned long* n) {
            chunk.count = RawField::number(f[0], n[0]);
            chunk.sum = RawField::money(f[1], n[1]);
        });
    if (chunk.count > 0)
        chunks.append(chunk);
}

// Whole months `from`..`to` (first days; `from` invalid: every month up to `to`).
void addWholeMonths(QList<JournalLinesChunk>& chunks, const TBAccountSet& accounts, const QDate& from,
    const QDate& to, qint64 byDateUnderDays)
{
    QString sql = QStringLiteral("SELECT month, SUM(amount), SUM(`line count`) FROM `account month totals`\n"
                                 "WHERE %1 and (month <= %2)")
                      .arg(accountCondition(QStringLiteral("`account id`"), accounts), sqlDateLiteral(to));
    if (from.isValid())
        sql += QStringLiteral(" and (month >= %1)").arg(sqlDateLiteral(from));
    sql += QStringLiteral("\nGROUP BY month HAVING SUM(`line count`) > 0 ORDER BY month");
    Connection::program().stream(sql, [&](const char* const* f, const unsigned long* n) {
        const QDate month = RawField::date(f[0], n[0]);
        chunks.append({accounts, month, monthEnd(month), RawField::number(f[2], n[2]),
            RawField::money(f[1], n[1]), byDateUnderDays});
    });
}
}

QList<JournalLinesChunk> JournalLinesStore::chunks(const QList<TBLinesRange>& ranges)
{
    QList<JournalLinesChunk> chunks;
    for (const TBLinesRange& r : ranges) {
        if (r.accounts.isEmpty() || !r.to.isValid() || (r.from.isValid() && r.from > r.to))
            continue;
        // The range's whole months come from the totals; a first or last month the range
        // cuts is counted from its lines.
        const bool cutFirst = r.from.isValid() && r.from.day() != 1;
        const bool cutLast = r.to != monthEnd(r.to);
        const qint64 byDate = dateReadingDays(r.accounts);
        if (cutFirst && monthStart(r.from) == monthStart(r.to)) {
            addCutPiece(chunks, r.accounts, r.from, r.to, byDate);
            continue;
        }
        if (cutFirst)
            addCutPiece(chunks, r.accounts, r.from, monthEnd(r.from), byDate);
        const QDate firstWhole = !r.from.isValid() ? QDate()
            : cutFirst                             ? monthEnd(r.from).addDays(1)
                                                   : r.from;
        const QDate lastWhole = cutLast ? monthStart(r.to).addMonths(-1) : monthStart(r.to);
        if (!firstWhole.isValid() || firstWhole <= lastWhole)
            addWholeMonths(chunks, r.accounts, firstWhole, lastWhole, byDate);
        if (cutLast)
            addCutPiece(chunks, r.accounts, std::max(monthStart(r.to), r.from.isValid() ? r.from : QDate()),
                r.to, byDate);
    }
    std::stable_sort(chunks.begin(), chunks.end(),
        [](const JournalLinesChunk& a, const JournalLinesChunk& b) { return a.from < b.from; });
    return chunks;
}

QList<JournalLinesChunk> JournalLinesStore::days(const JournalLinesChunk& chunk)
{
    QList<JournalLinesChunk> days;
    Connection::program().stream(
        linesOf(QStringLiteral("SELECT `transaction date`, COUNT(*), SUM(d.amount)\n"), chunk)
            + QStringLiteral("\nGROUP BY `transaction date` ORDER BY `transaction date`"),
        [&](const char* const* f, const unsigned long* n) {
            const QDate day = RawField::date(f[0], n[0]);
            days.append({chunk.accounts, day, day, RawField::number(f[1], n[1]), RawField::money(f[2], n[2]),
                chunk.byDateUnderDays});
        });
    return days;
}

QList<JournalLineRow> JournalLinesStore::lines(const JournalLinesChunk& chunk)
{
    QList<JournalLineRow> rows;
    rows.reserve(qsizetype(chunk.count));
    Connection::program().stream(
        linesOf(
            QStringLiteral(
                "SELECT transactions.id, transactions.`company id`, `company name`, `transaction number`,\n"
                "`transaction date`, `transaction description`, `cost centre number`, `object number`,\n"
                "`account description`, `line description`, d.amount\n"),
            chunk,
            QStringLiteral("JOIN companies ON companies.id = transactions.`company id`\n"
                           "JOIN accounts a ON a.id = d.`account id`\n"
                           "JOIN `cost centres` c ON c.id = a.`cost centre id`\n"
                           "JOIN objects o ON o.id = a.`object id`\n"))
            + QStringLiteral(
                "\nORDER BY `transaction date`, `transaction number`, transactions.id, d.`line nr`"),
        [&](const char* const* f, const unsigned long* n) {
            JournalLineRow row;
            row.entryId = int(RawField::number(f[0], n[0]));
            row.companyId = int(RawField::number(f[1], n[1]));
            row.companyName = RawField::text(f[2], n[2]);
            row.number = RawField::number(f[3], n[3]);
            row.date = RawField::date(f[4], n[4]);
            row.entryDescription = RawField::text(f[5], n[5]);
            row.accountNumber = RawField::text(f[6], n[6]) + QLatin1Char('.') + RawField::text(f[7], n[7]);
            row.accountDescription = RawField::text(f[8], n[8]);
            row.lineDescription = RawField::text(f[9], n[9]);
            row.amount = RawField::money(f[10], n[10]);
            rows.append(std::move(row));
        });
    return rows;
}
