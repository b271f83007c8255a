#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <optional>

// What recomputing a company's chain of journal entries found.
struct JournalVerification {
    qint64 total = 0; // the company's entries, of every type
    qint64 checked = 0; // entries read before the answer (or the cancel)
    bool cancelled = false;
    // The number of the first entry, in number order, whose stored header or lines no
    // longer hash to its stored chain hash (or whose predecessor's changed); empty when every
    // entry checked is as saved.
    std::optional<qint64> firstAltered;
    qint64 savedBeforeAltered = 0; // the chained entries found as saved before it
    // The entries that are not on the chain, as the journal list names them ("XX 7"): of a
    // type the program never saves, or without a hash. They change the books all the same.
    // At most MaxNamed are named; notSavedCount counts them all.
    QStringList notSaved;
    qint64 notSavedCount = 0;
    static constexpr int MaxNamed = 10;
};

namespace JournalVerificationStore {
// Reads every entry of the company, whatever its type, with its lines as one stream and
// recomputes the chain hashes of the entries the program saves ("JE", in number order),
// comparing each with the stored one; names the entries that are not on the chain.
// `progress(checked, total)` is told now and then; false from it cancels. Throws DbError.
JournalVerification verify(int companyId, const std::function<bool(qint64 checked, qint64 total)>& progress);
}

// The answer Verify Journal Entries gives for `result` on the company named `company`.
QString verificationMessage(const JournalVerification& result, const QString& company);
