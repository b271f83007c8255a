#include "standard/NaturalOrder.h"

#include <QStringView>

namespace {
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The run of digits or of other characters that starts at `from`.
QStringView runAt(const QString& s, qsizetype from)
{
    const bool digits = isDigit(s[from]);
    qsizetype to = from;
    while (to < s.size() && isDigit(s[to]) == digits)
        ++to;
    return QStringView(s).mid(from, to - from);
}

// Two runs of digits by value, however long: without leading zeros the longer is larger,
// and runs of one length compare digit by digit.
int compareNumbers(QStringView a, QStringView b)
{
    while (a.size() > 1 && a.front() == QLatin1Char('0'))
        a = a.mid(1);
    while (b.size() > 1 && b.front() == QLatin1Char('0'))
        b = b.mid(1);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

int sign(int v) { return (v > 0) - (v < 0); }
}

int naturalCompare(const QString& a, const QString& b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const QStringView ra = runAt(a, i), rb = runAt(b, j);
        int order = 0;
        if (isDigit(ra.front()) && isDigit(rb.front()))
            order = compareNumbers(ra, rb);
        else
            order = sign(
                QString::localeAwareCompare(ra.toString().toCaseFolded(), rb.toString().toCaseFolded()));
        if (order != 0)
            return order;
        i += ra.size();
        j += rb.size();
    }
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    // Equal to a reader ("JE 010" and "JE 10", "a" and "A"): the texts themselves decide,
    // so that the order is a total one.
    return sign(a.compare(b));
}
