#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QCryptographicHash>

class Money;

// The chain hash of one journal entry: SHA-256 over the previous entry's hash (empty for a
// company's first entry), then the entry's number, date (yyyy-mm-dd), description and
// company id, then for a reversal the id of the entry it reverses (an entry that reverses
// nothing has no such field, so its bytes are those of the entries chained before reversals
// were linked), then per line in line order its account id, amount (as the database writes
// it, four decimals: "-12.5000"), line description and deleted flag. Every field goes in as
// its length in bytes, a colon and its UTF-8 text, so no two entries hash the same bytes
// (a reversal's header has six fields, any other five, and each line four).
// db/upgrade.sql computes exactly this in SQL for the entries stored before the chain.
class JournalChainHash {
public:
    JournalChainHash(QByteArrayView previousHash, QByteArrayView number, QByteArrayView date,
        QByteArrayView description, QByteArrayView companyId);
    // Before the lines, for a reversal only.
    void addReversed(QByteArrayView reversedId);
    void addLine(
        QByteArrayView accountId, QByteArrayView amount, QByteArrayView description, QByteArrayView deleted);
    // Lower-case hex, 64 characters.
    QByteArray result() const;
    // An amount as the database writes its amount column: always four decimals.
    static QByteArray amountText(const Money& amount);

private:
    void field(QByteArrayView text);
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
};
