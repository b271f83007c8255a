#pragma once
#include "standard/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// A journal entry as it is written: its lines in order, amounts as the database reads them.
struct NewJournalLine {
    int accountId = 0;
    QString description;
    QString amount; // e.g. "-12.5000"
};

struct NewJournalEntry {
    qint64 number = 0;
    int companyId = 0;
    int createdBy = 0;
    QDate date;
    QString description;
    QString saveKey; // unique: a second save of the same entry collides on it
    QList<NewJournalLine> lines;
    int reverses = 0; // the id of the entry this one reverses; 0 for any other entry
};

// A reversing entry of a stored entry.
struct EntryReversal {
    int id = 0;
    qint64 number = 0;
};

// A stored entry's line as the entry window shows it.
struct StoredJournalLine {
    int lineNr = 0;
    QString accountNumber; // "cost centre number.object number"
    QString costCentreDescription;
    QString accountDescription;
    QString description;
    Money amount;
};

struct StoredJournalEntry {
    int id = 0;
    qint64 number = 0;
    int companyId = 0;
    QDate date;
    QString description;
    QList<StoredJournalLine> lines; // in line order
    qint64 reversesNumber = 0; // the number of the entry it reverses; 0: it reverses none
    QList<EntryReversal> reversedBy; // the entries that reverse it, in number order
};

// The end of a company's chain of entries, which the next entry follows.
struct JournalChainTail {
    qint64 lastNumber = 0; // see lastNumberForUpdate
    // The chain hash of the company's last chained entry; empty before its first. An entry
    // another client stored without a hash is passed over, as verifying passes over it.
    QString lastHash;
};

// The statements that number and write journal entries. Each throws DbError.
namespace JournalStore {
// Inside the saving transaction: writes and so locks the company's row, which every save of the company
// takes first and holds to its commit, so saves are numbered and chained one after the
// other; then answers the number the next entry follows (the company's last entry number,
// or before its first entry the number of its newest cost centre, else 0) and the last
// entry's chain hash. Throws DbError when the company no longer exists.
JournalChainTail lastNumberForUpdate(int companyId);
// Writes the entry, its lines and the entry it reverses, chained after `tail`, which then
// ends with this entry; answers the entry's id. The entry's number must follow tail's.
int insert(const NewJournalEntry& entry, JournalChainTail& tail);
// The chain hash of the entry after `previousHash` (journal/JournalChain.h).
QString chainHash(const QString& previousHash, const NewJournalEntry& entry);
// The entry the journal list shows as "JE <number>" of the company of that name, with its
// lines; empty when there is none.
std::optional<StoredJournalEntry> readByNumber(const QString& companyName, qint64 number);
// Inside the saving transaction, after lastNumberForUpdate (whose lock every save of the
// company holds, reversals included): the newest reversal of the entry, read under lock so
// a reversal committed meanwhile is seen; empty when it has none.
std::optional<EntryReversal> latestReversalOf(int entryId);
// Whether an entry with this id is stored (asked after a COMMIT whose reply was lost).
bool exists(int entryId);
// Whether an entry was saved under the window's save key.
bool savedUnderKey(const QString& saveKey);
}
