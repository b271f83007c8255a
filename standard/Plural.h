#pragma once
#include <QString>

// The noun that goes with a count in the program's English texts: "1 row", "2 rows",
// "0 rows".
inline QString nounFor(qint64 count, const QString& singular, const QString& plural)
{
    return count == 1 ? singular : plural;
}
