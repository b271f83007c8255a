/*
 * Wraps the open-file dialog so that it starts in the chosen start folder and records the folder
 * the user picks.
 */
#include "standard/FileDialogs.h"

#include "standard/FileNames.h"

#include <QFileDialog>

QString askFileToOpen(QWidget* parent, const QString& caption, const QString& filter, const QString& current)
{
    const QString path
        = QFileDialog::getOpenFileName(parent, caption, fileDialogStartFolder(current), filter);
    rememberFileDialogFolder(path);
    return path;
}
