/*
 * Works out which journal lines a trial balance cell adds up. linesBehindCell takes the rows
 * carried into the cell's row and marks their accounts. setOf turns those marks into account sets,
 * preferring object-number spans from runsOf and checking them account by account with
 * TBAccountSet::covers. addRange pairs each set with the opening span or a period's dates, and
 * joined merges ranges of the same accounts that follow on without a gap.
 */
#include "trialbalance/TrialBalanceCell.h"

#include "trialbalance/TrialBalanceColumns.h"
#include "trialbalance/TrialBalanceTable.h"

#include <algorithm>

// A listed set covers an account only when each of its ids is listed. Otherwise its company must
// be in companyIds and its object number must fall in a term of a matching posting type. Both
// binary searches need the lists ascending.
bool TBAccountSet::covers(const TBAccount& account) const
{
    if (!accountIds.isEmpty())
        return std::all_of(account.accountIds.begin(), account.accountIds.end(),
            [&](int id) { return std::binary_search(accountIds.begin(), accountIds.end(), id); });
    if (!std::binary_search(companyIds.begin(), companyIds.end(), account.companyId))
        return false;
    bool isNumber = false;
    // An object number that does not parse is covered by no term.
    const qint64 object = account.objectNumber.toLongLong(&isNumber);
    return isNumber && std::any_of(terms.begin(), terms.end(), [&](const TBAccountTerm& t) {
        const bool posting = t.posting == TBAccountTerm::Posting::Any
            || (t.posting == TBAccountTerm::Posting::BalanceSheet ? account.balanceSheet : account.incomeStatement);
        return posting && t.fromObject <= object && object <= t.toObject;
    });
}

namespace {
void addRange(QList<TBLinesRange>& ranges, const TBAccountSet& accounts, const QDate& from, const QDate& to)
{
    // An empty set selects nothing, so no range is added for it.
    if (!accounts.isEmpty())
        ranges.append({accounts, from, to});
}

// Ranges by date, those of the same accounts that follow on without a gap joined, so that
// a whole year of consecutive periods is read as one range.
QList<TBLinesRange> joined(QList<TBLinesRange> ranges)
{
    std::stable_sort(ranges.begin(), ranges.end(), [](const TBLinesRange& a, const TBLinesRange& b) {
        // Ranges whose start is invalid (the books' first line) sort first, and valid starts sort
        // by date.
        return a.from.isValid() && b.from.isValid() ? a.from < b.from : !a.from.isValid() && b.from.isValid();
    });
    QList<TBLinesRange> out;
    for (TBLinesRange& r : ranges) {
        // Example: a range to 31 January followed by the same accounts from 1 February becomes one
        // range ending at the later range's end.
        if (!out.isEmpty() && out.last().accounts == r.accounts && r.from.isValid()
            && out.last().to.addDays(1) == r.from) {
            out.last().to = r.to;
            continue;
        }
        out.append(std::move(r));
    }
    return out;
}

// The set said by `terms` when it selects exactly the accounts `chosen` marks (by index
// into data.accounts), else the chosen accounts listed.
TBAccountSet setOf(const TrialBalanceData& data, const std::vector<bool>& chosen, QList<TBAccountTerm> terms)
{
    TBAccountSet set;
    QList<int> listed;
    for (size_t a = 0; a < chosen.size(); ++a) {
        const TBAccount& account = data.accounts[qsizetype(a)];
        if (!set.companyIds.contains(account.companyId))
            set.companyIds << account.companyId;
        if (chosen[a])
            listed += account.accountIds;
    }
    std::sort(set.companyIds.begin(), set.companyIds.end());
    std::sort(listed.begin(), listed.end());
    // No account chosen gives the empty set, which addRange then drops.
    if (listed.isEmpty())
        return {};
    set.terms = std::move(terms);
    // The terms are kept only if they cover each chosen account and no other. Without terms, the
    // chosen ids are listed instead.
    bool exact = !set.terms.isEmpty();
    for (size_t a = 0; exact && a < chosen.size(); ++a)
        exact = set.covers(data.accounts[qsizetype(a)]) == chosen[a];
    if (exact)
        return set;
    return {{}, {}, listed};
}

// The runs of consecutive rows marked in `carried` as object number spans: the chart is in
// object number order, so a run holds the objects from its first row's to its last row's.
QList<TBAccountTerm> runsOf(const TrialBalanceTable& table, const std::vector<bool>& carried, TBAccountTerm::Posting posting)
{
    QList<TBAccountTerm> terms;
    bool inRun = false;
    // Row 0 is the heading, and any row not carried ends a run.
    for (int r = 1; r < table.rowCount(); ++r) {
        if (!carried[size_t(r)]) {
            inRun = false;
            continue;
        }
        bool isNumber = false;
        const qint64 object = table.cell(TB.ObjectNumber, r).toLongLong(&isNumber);
        // Once one object lacks a number, no span can describe the rows, so setOf falls back to
        // listing.
        if (!isNumber)
            return {}; // an object without a number: the accounts are listed
        if (!inRun)
            terms.append({object, object, posting});
        terms.last().fromObject = std::min(terms.last().fromObject, object);
        terms.last().toObject = std::max(terms.last().toObject, object);
        inRun = true;
    }
    return terms;
}
}

QList<TBLinesRange> linesBehindCell(
    const TrialBalanceData& data, const TrialBalanceTable& table, int column, int row)
{
    // The heading row, cells outside the table and books without periods have no lines.
    if (!data.withPeriods || row < 1 || row >= table.rowCount() || column < 0
        || column >= table.columnCount())
        return {};
    std::vector<std::optional<qint64>> levels(size_t(table.rowCount()));
    // Only rows without an account get a level for the roll-up.
    for (int r = 1; r < table.rowCount(); ++r)
        if (table.accountOfRow(r) < 0)
            levels[size_t(r)] = levelOf(table.cell(TB.Level, r));
    const std::vector<bool> carried = rowsCarriedInto(levels, row);

    const size_t accounts = size_t(data.accounts.size());
    std::vector<bool> all(accounts, false), opening(accounts, false);
    bool broughtForward = false;
    for (int r = 1; r < table.rowCount(); ++r) {
        if (!carried[size_t(r)])
            continue;
        const int a = table.accountOfRow(r);
        if (a < 0) {
            broughtForward = broughtForward || table.cell(TB.ObjectNumber, r) == QLatin1String("38000");
            continue;
        }
        all[size_t(a)] = true;
        opening[size_t(a)] = data.accounts[a].balanceSheet;
    }
    // A row of its own accounts is listed; rows rolled up are said by the chart.
    const bool accountRow = table.accountOfRow(row) >= 0;
    using Posting = TBAccountTerm::Posting;
    // Passing no terms for an account row makes setOf list its accounts.
    QList<TBAccountTerm> openingTerms = accountRow ? QList<TBAccountTerm>{} : runsOf(table, carried, Posting::BalanceSheet);
    if (broughtForward) {
        // Every income statement account, carried or not, joins the opening lines. The term
        // spanning all objects tells covers the same.
        for (size_t a = 0; a < accounts; ++a)
            opening[a] = opening[a] || data.accounts[qsizetype(a)].incomeStatement;
        openingTerms.append({std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), Posting::IncomeStatement});
    }
    const TBAccountSet allSet = setOf(data, all, accountRow ? QList<TBAccountTerm>{} : runsOf(table, carried, Posting::Any));

    QList<TBLinesRange> ranges;
    // A negative amount is a descriptive column (the opening and every period), zero is the
    // opening balance, and p+1 is period p. For example, OpeningBalance+2 selects periods[1].
    const int amount = column - TB.OpeningBalance;
    if (amount <= 0)
        addRange(ranges, setOf(data, opening, openingTerms), QDate(), data.periods.first().start.addDays(-1));
    for (int p = 0; p < data.periods.size(); ++p)
        if (amount < 0 || amount == p + 1)
            addRange(ranges, allSet, data.periods[p].start, data.periods[p].end);
    return joined(ranges);
}
