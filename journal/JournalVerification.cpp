#include "journal/JournalVerification.h"

#include "db/Connection.h"
#include "db/Query.h"
#include "db/RawField.h"
#include "journal/JournalChain.h"
#include "standard/Plural.h"

#include <QByteArray>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {
// One entry as the stream delivers it, its lines put in line order when it is closed.
struct StreamedEntry {
    QByteArray type, number, date, description, reversed;
    std::optional<QByteArray> storedHash;
    struct Line {
        qint64 nr;
        QByteArray account, amount, description, deleted;
    };
    std::vector<Line> lines;

    // The type the program saves; the server compares types without regard to case, so
    // the numbering of "je" and "JE" is one and so is their chain.
    bool isJournalEntry() const { return type.compare("JE", Qt::CaseInsensitive) == 0; }
    QByteArray chainHash(const QByteArray& previousHash, const QByteArray& company)
    {
        JournalChainHash hash(previousHash, number, date, description, company);
        if (!reversed.isEmpty())
            hash.addReversed(reversed);
        std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.nr < b.nr; });
        for (const Line& l : lines)
            hash.addLine(l.account, l.amount, l.description, l.deleted);
        return hash.result();
    }
};
}

JournalVerification JournalVerificationStore::verify(
    int companyId, const std::function<bool(qint64, qint64)>& progress)
{
    JournalVerification result;
    result.total = Query::firstValue({QStringLiteral("SELECT COUNT(*) AS entries FROM transactions"),
                                         QStringLiteral("WHERE (`company id` = :company)")},
        {{QStringLiteral("company"), companyId}}, QStringLiteral("entries"))
                       .value_or(0)
                       .toLongLong();
    if (!progress(0, result.total)) {
        result.cancelled = true;
        return result;
    }
    const QByteArray company = QByteArray::number(companyId);
    // The stored hash of the last chained entry: the next save chained after it, also when
    // it was altered since (so only the altered entry is named, not every one after it).
    QByteArray previousHash;
    std::optional<StreamedEntry> entry;
    bool stopped = false;
    // Closes the entry read so far; false when the user cancelled.
    auto finish = [&]() {
        if (!entry)
            return true;
        ++result.checked;
        if (!entry->isJournalEntry() || !entry->storedHash) {
            // Never on the chain, so never part of the previous hash either.
            if (result.notSaved.size() < JournalVerification::MaxNamed)
                result.notSaved << QString::fromUtf8(entry->type + ' ' + entry->number);
            ++result.notSavedCount;
        } else if (!result.firstAltered) {
            if (entry->chainHash(previousHash, company) != *entry->storedHash)
                result.firstAltered = entry->number.toLongLong();
            else
                ++result.savedBeforeAltered;
            previousHash = *entry->storedHash;
        }
        entry.reset();
        if (result.checked % 2000 == 0 && !progress(result.checked, result.total)) {
            result.cancelled = true;
            return false;
        }
        return true;
    };
    // One row per line (a row with empty line fields for an entry without lines), the
    // entries by type and number as their key holds them, so the server streams from the
    // first row on; each entry's few lines are put in order here. Sorted by the server, the
    // join of a large company's lines was set aside whole first, for longer than a read may wait.
    Connection::program().stream(
        QStringLiteral("SELECT t.`transaction type`, t.`transaction number`, t.`transaction date`,\n"
                       "t.`transaction description`, t.`chain hash`, r.`reversed transaction id`,\n"
                       "d.`line nr`, d.`account id`, d.amount, d.`line description`, d.deleted\n"
                       "FROM transactions t FORCE INDEX (`company type number`)\n"
                       "LEFT JOIN `entry reversals` r ON r.`transaction id` = t.id\n"
                       "LEFT JOIN `transaction details` d ON d.`transaction id` = t.id\n"
                       "WHERE (t.`company id` = %1)\n"
                       "ORDER BY t.`transaction type`, t.`transaction number`")
            .arg(companyId),
        [&](const char* const* f, const unsigned long* n) {
            if (stopped)
                return;
            const QByteArrayView type = RawField::bytes(f[0], n[0]);
            const QByteArrayView number = RawField::bytes(f[1], n[1]);
            if (!entry || number != entry->number || type != entry->type) {
                if (!finish()) {
                    stopped = true;
                    return;
                }
                entry.emplace();
                entry->type = type.toByteArray();
                entry->number = number.toByteArray();
                entry->date = RawField::bytes(f[2], n[2]).toByteArray();
                entry->description = RawField::bytes(f[3], n[3]).toByteArray();
                if (f[4])
                    entry->storedHash = QByteArray(f[4], qsizetype(n[4]));
                entry->reversed = RawField::bytes(f[5], n[5]).toByteArray();
            }
            // Any line number a client stored, negative ones too.
            if (f[6])
                entry->lines.push_back({std::strtoll(f[6], nullptr, 10),
                    RawField::bytes(f[7], n[7]).toByteArray(), RawField::bytes(f[8], n[8]).toByteArray(),
                    RawField::bytes(f[9], n[9]).toByteArray(), RawField::bytes(f[10], n[10]).toByteArray()});
        });
    if (!stopped && finish())
        progress(result.checked, result.total);
    return result;
}

QString verificationMessage(const JournalVerification& result, const QString& company)
{
    const auto entries = [](qint64 n) {
        return nounFor(n, QStringLiteral("journal entry"), QStringLiteral("journal entries"));
    };
    const bool found = result.firstAltered || result.notSavedCount > 0;
    if (result.cancelled && !found)
        return QStringLiteral("Verification cancelled after %1 of %2 %3; no entry checked so far was found changed.")
            .arg(result.checked)
            .arg(result.total)
            .arg(entries(result.total));
    QStringList said;
    if (result.cancelled)
        said << QStringLiteral("Verification cancelled after %1 of %2 %3.")
                    .arg(result.checked)
                    .arg(result.total)
                    .arg(entries(result.total));
    if (result.firstAltered) {
        said << QStringLiteral("JE %1 is not as it was saved: its header or lines were changed, or an entry "
                               "before it was removed, after it was saved.")
                    .arg(*result.firstAltered);
        if (result.savedBeforeAltered == 1)
            said << QStringLiteral("The journal entry before it is as it was saved.");
        else if (result.savedBeforeAltered > 1)
            said << QStringLiteral("The %1 journal entries before it are as they were saved.")
                        .arg(result.savedBeforeAltered);
    }
    if (result.notSavedCount > 0) {
        QString names = result.notSaved.join(QStringLiteral(", "));
        if (result.notSavedCount > result.notSaved.size())
            names += QStringLiteral(" and %1 more").arg(result.notSavedCount - result.notSaved.size());
        said << (result.notSavedCount == 1
                ? QStringLiteral("%1 was not saved by the program: it is not on the chain of the journal "
                                 "entries the program saved, yet it counts in the books.")
                      .arg(names)
                : QStringLiteral(
                    "%1 journal entries were not saved by the program: %2.  They are not on the "
                    "chain of the journal entries the program saved, yet they count in the books.")
                      .arg(result.notSavedCount)
                      .arg(names));
        const qint64 others = result.total - result.notSavedCount;
        if (!result.firstAltered && !result.cancelled && others > 0)
            said << (others == 1 ? QStringLiteral("The other journal entry of %1 is as it was saved.").arg(company)
                                 : QStringLiteral("The other %1 journal entries of %2 are as they were saved.")
                                       .arg(others)
                                       .arg(company));
    }
    if (!found)
        said << (result.total == 1 ? QStringLiteral("All 1 journal entry of %1 is as it was saved.").arg(company)
                                   : QStringLiteral("All %1 journal entries of %2 are as they were saved.")
                                         .arg(result.total)
                                         .arg(company));
    return said.join(QStringLiteral("  "));
}
