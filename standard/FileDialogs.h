#pragma once
// The program's file dialogs: they start where FileNames.h says and remember the folder
// the user chose, so that the next one starts there.
#include <QString>

class QWidget;

// Asks for an existing file; `current` is what the window already names, whose folder the
// dialog starts in when it exists. Empty when the user cancelled.
QString askFileToOpen(
    QWidget* parent, const QString& caption, const QString& filter, const QString& current = QString());
