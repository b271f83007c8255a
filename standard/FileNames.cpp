/*
 * Turns window titles into file names and picks the folder that file dialogs open in. safeFileName
 * replaces refused and control characters, trims, cuts to a UTF-8 byte limit and guards device
 * names, and fileNameWithSuffix and suggestedFilePath build on it. The last chosen folder passes
 * between dialogs through one QSettings key, written by rememberFileDialogFolder and read by
 * fileDialogStartFolder.
 */
#include "standard/FileNames.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {
const QString LastFolderKey = QStringLiteral("files/lastFolder");

bool refused(QChar c)
{
    static const QString characters = QStringLiteral("/\\:*?\"<>|");
    return characters.contains(c);
}

// Windows keeps these names, with or without an extension, for its devices.
bool deviceName(const QString& name)
{
    const QString stem = name.section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
    static const QStringList devices{
        QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"), QStringLiteral("NUL")};
    if (devices.contains(stem))
        return true;
    // Accepts COM1 to COM9 and LPT1 to LPT9. "COM0" and "COM10" do not match.
    return stem.size() == 4
        && (stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT")))
        && stem[3] >= QLatin1Char('1') && stem[3] <= QLatin1Char('9');
}

QString trimmedEnd(QString name)
{
    while (!name.isEmpty() && (name.back().isSpace() || name.back() == QLatin1Char('.')))
        name.chop(1);
    return name;
}

// The longest start of `name` that is at most `maxBytes` in UTF-8, never half a character.
QString cutToBytes(const QString& name, int maxBytes)
{
    int bytes = 0;
    qsizetype end = 0;
    while (end < name.size()) {
        // A surrogate pair is measured whole, so its four bytes fit or fail together. With
        // maxBytes 5, "abcé" fits exactly (3 + 2), while "abcdé" is cut to "abcd".
        const qsizetype next = end + (name[end].isHighSurrogate() && end + 1 < name.size() ? 2 : 1);
        const int size = int(name.mid(end, next - end).toUtf8().size());
        if (bytes + size > maxBytes)
            break;
        bytes += size;
        end = next;
    }
    return name.left(end);
}
}

QString safeFileName(const QString& title, const QString& fallback, int maxBytes)
{
    QString name;
    name.reserve(title.size());
    for (const QChar c : title) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            name += QLatin1Char(' ');
        else if (refused(c))
            name += QLatin1Char('-');
        else
            name += c;
    }
    // The name is trimmed before the cut so leading spaces use no bytes, and again after it
    // because the cut may leave a trailing space or dot.
    name = trimmedEnd(cutToBytes(trimmedEnd(name.trimmed()), maxBytes));
    if (name.isEmpty())
        return fallback;
    if (deviceName(name)) {
        const qsizetype dot = name.indexOf(QLatin1Char('.'));
        // The underscore goes before the first dot: "con.txt" becomes "con_.txt" and "COM1"
        // becomes "COM1_".
        name.insert(dot < 0 ? name.size() : dot, QLatin1Char('_'));
    }
    return name;
}

QString fileNameWithSuffix(const QString& name, const QString& suffix)
{
    QString stem = name;
    // "Report.PDF" with ".pdf" loses its suffix in any case and becomes "Report.pdf", so the
    // suffix never appears twice.
    if (stem.endsWith(suffix, Qt::CaseInsensitive))
        stem.chop(suffix.size());
    // Room for the suffix within the same limit.
    return safeFileName(stem, QStringLiteral("Export"), 120 - int(suffix.toUtf8().size())) + suffix;
}

QString fileDialogStartFolder(const QString& current)
{
    if (!current.isEmpty()) {
        const QFileInfo info(current);
        if (info.isDir())
            return info.absoluteFilePath();
        if (info.exists())
            return info.absolutePath();
    }
    // A remembered folder is used only while it still exists.
    const QString last = QSettings().value(LastFolderKey).toString();
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

void rememberFileDialogFolder(const QString& chosenFile)
{
    // A cancelled dialog returns an empty path and keeps the previous folder.
    if (chosenFile.isEmpty())
        return;
    QSettings().setValue(LastFolderKey, QFileInfo(chosenFile).absolutePath());
}

QString suggestedFilePath(const QString& title, const QString& suffix)
{
    return QDir(fileDialogStartFolder()).filePath(fileNameWithSuffix(title, suffix));
}
