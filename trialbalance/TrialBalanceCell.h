#pragma once
// Which journal lines a trial balance cell adds up, worked out from the same data and the
// same roll-up that made the cell. No widget and no database are involved.
#include "trialbalance/TrialBalanceData.h"

#include <limits>

// Accounts of the chart whose object number lies from `fromObject` to `toObject`, and
// whose object is of the posting type asked for (compared as the trial balance compares it).
struct TBAccountTerm {
    enum class Posting { Any, BalanceSheet, IncomeStatement };
    qint64 fromObject = std::numeric_limits<qint64>::min();
    qint64 toObject = std::numeric_limits<qint64>::max();
    Posting posting = Posting::Any;
    bool operator==(const TBAccountTerm&) const = default;
};

// A set of accounts said so that what selects it does not grow with the accounts: the
// accounts of `companyIds` that one of `terms` covers. A set the chart cannot say that way
// (a single account row, a roll-up that skips part of a run of objects) lists its
// `accountIds` instead.
struct TBAccountSet {
    QList<int> companyIds; // ascending; with terms
    QList<TBAccountTerm> terms;
    QList<int> accountIds; // ascending; listed accounts, without terms
    bool isEmpty() const { return terms.isEmpty() && accountIds.isEmpty(); }
    bool covers(const TBAccount& account) const;
    bool operator==(const TBAccountSet&) const = default;
};

// The lines of some accounts dated in a range.
struct TBLinesRange {
    TBAccountSet accounts;
    QDate from; // invalid: from the books' first line
    QDate to;
};

// The lines behind cell (column, row) of `table`, which buildTrialBalanceTable made from
// `data`, as ranges that do not overlap, by date:
// - the accounts of the row and of every row the roll-up carries into it;
// - a period column: the lines dated in the period; the opening balance column: the
//   balance sheet accounts' lines before the first period, and where object 38000's row is
//   among them, every income statement account's lines before it (the result brought
//   forward); a descriptive column: the opening balance's lines and every period's.
// Each range's accounts are exactly those of the rows: said by the chart where it can,
// listed where it cannot. Empty for the heading row and for books shown without periods.
QList<TBLinesRange> linesBehindCell(
    const TrialBalanceData& data, const TrialBalanceTable& table, int column, int row);
