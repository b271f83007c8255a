/*
 * Computes the SHA-256 chain hash of a journal entry: the constructor feeds the header fields in a
 * fixed order, a reversal then adds the reversed entry's id, each line adds its four fields, and
 * result() gives the hex digest.
 */
#include "journal/JournalChain.h"

#include "standard/Money.h"

#include <cstdio>

JournalChainHash::JournalChainHash(QByteArrayView previousHash, QByteArrayView number, QByteArrayView date,
    QByteArrayView description, QByteArrayView companyId)
{
    for (const QByteArrayView f : {previousHash, number, date, description, companyId})
        field(f);
}

void JournalChainHash::addReversed(QByteArrayView reversedId) { field(reversedId); }

void JournalChainHash::addLine(
    QByteArrayView accountId, QByteArrayView amount, QByteArrayView description, QByteArrayView deleted)
{
    for (const QByteArrayView f : {accountId, amount, description, deleted})
        field(f);
}

QByteArray JournalChainHash::result() const { return m_hash.result().toHex(); }

// Each field goes in as its byte length, a colon and the bytes, so "abc" becomes "3:abc". Fields
// therefore cannot run into one another: "ab"+"c" and "a"+"bc" hash differently.
void JournalChainHash::field(QByteArrayView text)
{
    char length[24];
    const int n = std::snprintf(length, sizeof length, "%lld:", static_cast<long long>(text.size()));
    m_hash.addData(QByteArrayView(length, n));
    m_hash.addData(text);
}

// "-12.5" has one digit after the point, so Money::Decimals minus one zeros are appended. A text
// without a point gets ".0000".
QByteArray JournalChainHash::amountText(const Money& amount)
{
    QByteArray text = amount.toDbString().toLatin1();
    const qsizetype point = text.indexOf('.');
    if (point < 0)
        return text + ".0000";
    return text + QByteArray(Money::Decimals - (text.size() - point - 1), '0');
}
