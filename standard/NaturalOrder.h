#pragma once
#include <QString>

// Orders texts as a reader does: a run of digits by its value ("JE 9" before "JE 10",
// "JE 010" beside "JE 10"), the rest as the user's locale orders it without regard to
// letter case. Negative, zero or positive, as QString::compare answers.
int naturalCompare(const QString& a, const QString& b);
