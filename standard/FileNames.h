#pragma once
// Names of the files the program suggests or makes from a window's title, and the folder
// its file dialogs start in. Plain logic: no window is shown here.
#include <QString>

// A title made fit to be a file name on every workstation: the characters file systems
// refuse ("/", "\", ":", "*", "?", quotes, "<", ">", "|" become "-"; control characters
// become spaces), no leading or trailing spaces, no trailing dot, a name the system keeps
// for a device ("CON", "NUL"…) given a "_" after its stem, and at most `maxBytes` bytes in UTF-8, cut
// between characters. `fallback` when nothing of the title is left.
QString safeFileName(
    const QString& title, const QString& fallback = QStringLiteral("Export"), int maxBytes = 120);

// safeFileName(name) ending in `suffix` (".pdf") once, whether or not `name` already ends
// in it, in any letter case.
QString fileNameWithSuffix(const QString& name, const QString& suffix);

// Where a file dialog starts: the folder of `current` when that is a file or folder that
// exists, else the folder a file was last chosen in, else the user's documents folder
// (the home folder when there is none).
QString fileDialogStartFolder(const QString& current = QString());
// Remembers the folder of a chosen file as the next dialog's start.
void rememberFileDialogFolder(const QString& chosenFile);

// The path a save dialog suggests for a file made from `title`: the start folder and
// fileNameWithSuffix(title, suffix).
QString suggestedFilePath(const QString& title, const QString& suffix);
