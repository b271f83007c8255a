/*
 * Turns a table view into a PrintableTable of plain texts and paints that table onto paged
 * devices. printableFromView takes the visible columns in the order they are shown, and the
 * visible rows, along with per-row shade and bold lists that stay parallel to the rows. printTable
 * sizes the columns to their texts, scales them all to the page's width, and splits the rows over
 * pages, each page repeating the title, header lines and headings. previewTable and writeTablePdf
 * are the two devices it is painted on, and saveTableAsPdf gets a path from either the file dialog
 * or a handler kept in a function-local static.
 */
#include "print/TablePrinter.h"

#include "standard/FileNames.h"

#include "standard/Money.h"
#include "standard/Standard.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTableView>
#include <cmath>

namespace {
// A function-local static, made on first use; while it is empty, saveTableAsPdf uses the real file
// dialog.
std::function<QString(const QString&)>& pdfFileNameHandler()
{
    static std::function<QString(const QString&)> handler;
    return handler;
}

// A column never takes more than this many average characters: a long description is cut
// with "…" rather than squeezing every other column.
constexpr double MaxColumnChars = 42;
constexpr unsigned HeadingShade = 0xE4E4E4;
constexpr unsigned RuleColour = 0xC8C8C8;

// Adds full alpha to a 0xRRGGBB value, so shades passed without alpha come out opaque.
QColor rgb(unsigned value) { return QColor(QRgb(0xFF000000u | value)); }

QFont printFont(double points, bool bold = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}
}

PrintableTable printableFromView(
    const QTableView& view, int figuresFrom, const std::function<std::optional<unsigned>(int)>& shadeOf)
{
    PrintableTable t;
    const QAbstractItemModel* model = view.model();
    if (!model)
        return t;
    const QHeaderView* header = view.horizontalHeader();
    QList<int> columns;
    // Walks the visual positions and maps each to its logical column, so moved columns print in
    // the order shown and hidden ones are left out.
    for (int v = 0; v < header->count(); ++v) {
        const int logical = header->logicalIndex(v);
        if (!view.isColumnHidden(logical))
            columns << logical;
    }
    const auto figures = [figuresFrom](int col) { return figuresFrom >= 0 && col >= figuresFrom; };
    for (int col : columns) {
        t.headings << model->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString();
        bool right = figures(col);
        // Outside figure columns, only the first row's alignment is read, and it stands for the
        // whole column.
        if (!right && model->rowCount() > 0)
            right = model->data(model->index(0, col), Qt::TextAlignmentRole).toInt() & Qt::AlignRight;
        t.rightAligned << right;
    }
    for (int r = 0; r < model->rowCount(); ++r) {
        if (view.isRowHidden(r))
            continue;
        QStringList row;
        for (int col : columns) {
            QString text = model->data(model->index(r, col), Qt::DisplayRole).toString();
            // Figure texts are parsed as Money and rewritten in display form; a text that does not
            // parse is printed as it stands.
            if (figures(col) && !text.isEmpty())
                if (const std::optional<Money> amount = Money::parse(text))
                    text = amount->toDisplayString();
            row << text;
        }
        t.rows << row;
        t.shades << (shadeOf ? shadeOf(r) : std::nullopt);
        // printableFromView never marks a row bold; only callers that fill the table themselves
        // can do so.
        t.bold << false;
    }
    return t;
}

bool printTable(const PrintableTable& t, QPagedPaintDevice& device)
{
    QPainter p;
    if (!p.begin(&device))
        return false;
    const QRect area(QPoint(0, 0), device.pageLayout().paintRectPixels(device.logicalDpiX()).size());
    const QFont body = printFont(8), bold = printFont(8, true), titleFont = printFont(12, true);
    const QFontMetricsF fm(body, &device), fmBold(bold, &device), fmTitle(titleFont, &device);

    // Each column as wide as its widest text, capped; then all scaled down together to the
    // page's width, so a column is never split over two pages.
    const int cols = int(t.headings.size());
    // Example: with an average character 10 px wide, pad is 16 and cap is 420, so a 600 px
    // description column takes 436. If the columns add up to 3000 on a 2000 px page, everything is
    // scaled by about 0.667.
    const double pad = fm.averageCharWidth() * 1.6;
    const double cap = fm.averageCharWidth() * MaxColumnChars;
    QVector<double> width(cols);
    for (int c = 0; c < cols; ++c)
        width[c] = fmBold.horizontalAdvance(t.headings[c]);
    for (int r = 0; r < t.rows.size(); ++r) {
        const QStringList& row = t.rows[r];
        const QFontMetricsF& metrics = t.bold.value(r) ? fmBold : fm;
        for (int c = 0; c < cols && c < row.size(); ++c)
            if (!row[c].isEmpty())
                width[c] = std::max(width[c], metrics.horizontalAdvance(row[c]));
    }
    double natural = 0;
    for (double& w : width) {
        w = std::min(w, cap) + pad;
        natural += w;
    }
    const double scale = natural > area.width() ? area.width() / natural : 1.0;

    const double line = fm.height();
    const double rowHeight = line * 1.3;
    const double headerTop = fmTitle.height() + line * 1.6; // title line, then the books' line
    const double footer = line * 1.8;
    const double tableHeight = area.height() - headerTop - footer;
    // Rows that fit at the scaled height, minus one for the heading row. For example, 1000 px at
    // rowHeight 20 and scale 0.5 gives 100 − 1 = 99. The value is at least 1.
    const int perPage = std::max(1, int(std::floor(tableHeight / (rowHeight * scale))) - 1);
    const int rows = int(t.rows.size());
    // Rounds up, and gives at least one page, so an empty table still prints its headings.
    const int pages = std::max(1, (rows + perPage - 1) / perPage);

    const QString printed = t.headerLines.isEmpty() ? QString() : t.headerLines.last();
    const QString books = t.headerLines.mid(0, std::max<qsizetype>(0, t.headerLines.size() - 1))
                              .join(QStringLiteral("     "));
    auto drawRow = [&](const QStringList& texts, double y, const QFont& font, const QFontMetricsF& metrics) {
        p.setFont(font);
        double x = 0;
        for (int c = 0; c < cols; ++c) {
            const QString& text = c < texts.size() ? texts[c] : QString();
            if (!text.isEmpty()) {
                // The text is inset by half the pad on each side and cut with an ellipsis when it
                // is wider than the cell.
                const QRectF cell(x + pad / 2, y, width[c] - pad, rowHeight);
                const QString shown = metrics.horizontalAdvance(text) > cell.width()
                    ? metrics.elidedText(text, Qt::ElideRight, cell.width())
                    : text;
                p.drawText(cell,
                    (t.rightAligned.value(c) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter
                        | Qt::TextSingleLine,
                    shown);
            }
            // Advances past empty cells too, so the following columns stay in place.
            x += width[c];
        }
    };

    for (int page = 0; page < pages; ++page) {
        // Every page after the first needs newPage. If it fails, the painter is ended before
        // returning false.
        if (page > 0 && !device.newPage()) {
            p.end();
            return false;
        }
        p.setPen(Qt::black);
        p.setFont(titleFont);
        p.drawText(QRectF(0, 0, area.width(), fmTitle.height()), Qt::AlignLeft | Qt::AlignVCenter, t.title);
        p.setFont(body);
        p.drawText(QRectF(0, 0, area.width(), fmTitle.height()), Qt::AlignRight | Qt::AlignVCenter, printed);
        p.drawText(QRectF(0, fmTitle.height() + line * 0.2, area.width(), line), Qt::AlignLeft, books);

        // The table is drawn in unscaled units under the scale, while the title, header lines and
        // page footer outside it stay at full size.
        p.save();
        p.translate(0, headerTop);
        p.scale(scale, scale);
        p.fillRect(QRectF(0, 0, natural, rowHeight), rgb(HeadingShade));
        p.setPen(Qt::black);
        drawRow(t.headings, 0, bold, fmBold);
        p.drawLine(QPointF(0, rowHeight), QPointF(natural, rowHeight));
        // Width 0 makes a cosmetic pen, one device pixel wide whatever the scale.
        const QPen rule(rgb(RuleColour), 0);
        for (int i = 0; i < perPage; ++i) {
            const int r = page * perPage + i;
            if (r >= rows)
                break;
            const double y = rowHeight * (i + 1);
            // value() gives nullopt past the end of the shade list, so a missing entry means no
            // shading.
            if (const std::optional<unsigned> shade = t.shades.value(r))
                p.fillRect(QRectF(0, y, natural, rowHeight), rgb(*shade));
            p.setPen(Qt::black);
            const bool strong = t.bold.value(r);
            drawRow(t.rows[r], y, strong ? bold : body, strong ? fmBold : fm);
            p.setPen(rule);
            p.drawLine(QPointF(0, y + rowHeight), QPointF(natural, y + rowHeight));
        }
        p.restore();

        p.setPen(Qt::black);
        p.setFont(body);
        p.drawText(QRectF(0, area.height() - line, area.width(), line), Qt::AlignHCenter,
            QStringLiteral("Page %1 of %2").arg(page + 1).arg(pages));
    }
    return p.end();
}

void previewTable(QWidget* parent, const PrintableTable& table)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(table.title);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setObjectName(QStringLiteral("dlgPrintPreview"));
    preview.setWindowTitle(QStringLiteral("Print ") + table.title);
    // Fires again on each preview refresh. Capturing the table by reference holds because exec
    // blocks until the dialog closes.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&table](QPrinter* printer) {
        if (!printTable(table, *printer))
            Boodskap(QStringLiteral("The printer could not be used.  Nothing was printed."));
    });
    preview.exec();
}

bool writeTablePdf(const PrintableTable& table, const QString& path)
{
    // Written beside the file and put in its place only when whole, so a failure leaves
    // an earlier file of that name as it was.
    QSaveFile file(path);
    // QSaveFile writes to a temporary file; commit puts it in place, and cancelWriting drops it.
    bool written = file.open(QIODevice::WriteOnly);
    if (written) {
        QPdfWriter writer(&file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(QPageLayout::Landscape);
        writer.setPageMargins(QMarginsF(12, 10, 12, 10), QPageLayout::Millimeter);
        writer.setResolution(600);
        writer.setTitle(table.title);
        writer.setCreator(QStringLiteral("Veldra Accounting"));
        written = printTable(table, writer);
    }
    if (written)
        written = file.commit();
    else
        file.cancelWriting();
    if (!written)
        Boodskap(QStringLiteral("The PDF file could not be written:\n\n") + QDir::toNativeSeparators(path)
            + QStringLiteral("\n\n") + file.errorString());
    return written;
}

QString saveTableAsPdf(QWidget* parent, const PrintableTable& table, const QString& suggestedName)
{
    const QString suggested = suggestedFilePath(suggestedName, QStringLiteral(".pdf"));
    // A handler, when set, replaces the dialog; an empty answer from either is taken as a cancel.
    QString path = pdfFileNameHandler() ? pdfFileNameHandler()(suggested)
                                        : QFileDialog::getSaveFileName(parent, QStringLiteral("Save as PDF"),
                                            suggested, QStringLiteral("PDF files (*.pdf)"));
    if (path.isEmpty())
        return {};
    // A name with no suffix gets one: "report" becomes "report.pdf", while "report.txt" is kept as
    // it is.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    // The folder is remembered before writing, so it is kept even if writing fails.
    rememberFileDialogFolder(path);
    return writeTablePdf(table, path) ? path : QString();
}

void SetPdfFileNameHandler(std::function<QString(const QString&)> handler)
{
    // Passing an empty function brings back the real file dialog.
    pdfFileNameHandler() = std::move(handler);
}
