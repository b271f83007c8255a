/*
 * Window that imports journal entries from a CSV file into the selected company and financial
 * year. Opening a file reads it whole, hashes it, detects its format and guesses a column mapping
 * from its headings. Changing the delimiter, encoding or headings re-reads it through reread,
 * which refills the preview and the column boxes. Check runs checkImport against the company's
 * accounts and the year's open periods and lists the problems. Save writes the entries of the last
 * check in one transaction under the company's journal-number lock, and records the file by its
 * hash so a repeated import is asked about first. While a check or save runs, step keeps events
 * flowing so that Cancel can stop it.
 */
#include "import/Import.h"

#include "context/BookSelection.h"
#include "context/BookStores.h"
#include "context/PeriodStore.h"
#include "db/Transaction.h"
#include "import/ImportStore.h"
#include "journal/JournalEntriesTab.h"
#include "journal/JournalStore.h"
#include "setup/AccountStore.h"
#include "standard/GrowWithWindow.h"
#include "standard/CompanyWindows.h"
#include "standard/FileDialogs.h"
#include "standard/LabeledEdit.h"
#include "standard/Standard.h"
#include "standard/StringGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QSettings>

namespace {
// Size, names and the file group's place for the EditDialog base, which builds the group and the
// OK button the constructor later renames Import.
EditDialogDesign importDesign()
{
    EditDialogDesign d;
    d.name = QStringLiteral("frmImport");
    d.caption = QStringLiteral("Import Journal Entries");
    d.clientSize = {960, 664};
    d.groupName = QStringLiteral("gbFile");
    d.groupCaption = QStringLiteral("File and Format");
    d.groupRect = {8, 8, 944, 112};
    d.okRect = {877, 631, 75, 25};
    d.okName = QStringLiteral("btnImport");
    return d;
}

// The preview grid shows at most this many data rows under its heading row; the check still reads
// every row.
constexpr int PreviewRows = 10;
// The problems grid lists this many; the rest are counted in its last row.
constexpr int ShownProblems = 1000;

// Index order matters: format() and setFormat() map cbDelimiter's index to the character through
// this list.
const QList<QPair<QString, char>> Delimiters{
    {QStringLiteral("Comma"), ','}, {QStringLiteral("Semicolon"), ';'}, {QStringLiteral("Tab"), '\t'}};
// format() reads these by index: 0 is UTF-8, 1 is UTF-8 with the mark skipped, 2 is Windows-1252.
const QStringList Encodings{
    QStringLiteral("UTF-8"), QStringLiteral("UTF-8 with byte-order mark"), QStringLiteral("Windows-1252")};
// mapping() casts cbDateFormat's index straight to DateFormat, so this order must follow that
// enum's.
const QStringList DateFormats{
    QStringLiteral("dd/mm/yyyy"), QStringLiteral("yyyy-mm-dd"), QStringLiteral("mm/dd/yyyy")};
// "None" carries a null QChar, which is what a mapping without a thousands separator holds.
const QList<QPair<QString, QChar>> Thousands{{QStringLiteral("None"), QChar()},
    {QStringLiteral("Comma"), QLatin1Char(',')}, {QStringLiteral("Point"), QLatin1Char('.')},
    {QStringLiteral("Space"), QLatin1Char(' ')}, {QStringLiteral("Apostrophe"), QLatin1Char('\'')}};

QSettings userSettings() { return QSettings(); }
}

// The column boxes are made through addColumnBox, which places them on gbMapping. Members are
// built in declaration order, so gbMapping must be declared before them.
TfrmImport::TfrmImport(const BookContext& books, QWidget* parent)
    : EditDialog(importDesign(), QString(), parent), gbFile(group()),
      edtFile(addEdit(QStringLiteral("edtFile"), QStringLiteral("File"), 8, 36, 700)),
      btnBrowse(named(new QPushButton(QStringLiteral("Browse…"), gbFile), "btnBrowse")),
      cbDelimiter(addList(gbFile, QStringLiteral("cbDelimiter"), {}, 8, 82, 120)),
      cbEncoding(addList(gbFile, QStringLiteral("cbEncoding"), Encodings, 140, 82, 200)),
      cbHeadings(addCheckBox(
          gbFile, QStringLiteral("cbHeadings"), QStringLiteral("First row holds headings"), 352, 84)),
      lblFileInfo(addLabel(gbFile, QStringLiteral("lblFileInfo"), QString(), 560, 86)),
      sgPreview(named(new StringGrid(this), "sgPreview")),
      gbMapping(addGroup(QStringLiteral("gbMapping"), QStringLiteral("Mapping"), {8, 284, 944, 178})),
      cbEntryKey(addColumnBox(QStringLiteral("cbEntryKey"), QStringLiteral("Entry Key"), 8, 40)),
      cbDate(addColumnBox(QStringLiteral("cbDate"), QStringLiteral("Date"), 163, 40)),
      cbDateFormat(addList(gbMapping, QStringLiteral("cbDateFormat"), DateFormats, 318, 40, 145)),
      cbEntryDescription(
          addColumnBox(QStringLiteral("cbEntryDescription"), QStringLiteral("Entry Description"), 473, 40)),
      cbAccount(addColumnBox(QStringLiteral("cbAccount"), QStringLiteral("Account Number"), 628, 40)),
      cbLineDescription(
          addColumnBox(QStringLiteral("cbLineDescription"), QStringLiteral("Line Description"), 783, 40)),
      cbAmountKind(addList(gbMapping, QStringLiteral("cbAmountKind"),
          {QStringLiteral("One amount column"), QStringLiteral("Debit and credit columns")}, 8, 92, 145)),
      cbAmount(addColumnBox(QStringLiteral("cbAmount"), QStringLiteral("Amount"), 163, 92)),
      cbDebit(addColumnBox(QStringLiteral("cbDebit"), QStringLiteral("Debit"), 318, 92)),
      cbCredit(addColumnBox(QStringLiteral("cbCredit"), QStringLiteral("Credit"), 473, 92)),
      cbDecimalSeparator(addList(gbMapping, QStringLiteral("cbDecimalSeparator"),
          {QStringLiteral("Point"), QStringLiteral("Comma")}, 628, 92, 145)),
      cbThousandsSeparator(addList(gbMapping, QStringLiteral("cbThousandsSeparator"), {}, 783, 92, 145)),
      cbMappingName(addList(gbMapping, QStringLiteral("cbMappingName"), {}, 8, 144, 300)),
      btnSaveMapping(named(new QPushButton(QStringLiteral("Save Mapping"), gbMapping), "btnSaveMapping")),
      gbProblems(addGroup(QStringLiteral("gbProblems"), QStringLiteral("Problems"), {8, 468, 944, 155})),
      sgProblems(named(new StringGrid(gbProblems), "sgProblems")),
      btnCopyProblems(named(new QPushButton(QStringLiteral("Copy"), gbProblems), "btnCopyProblems")),
      pbImport(named(new QProgressBar(this), "pbImport")),
      btnCancel(named(new QPushButton(QStringLiteral("Cancel"), this), "btnCancel")),
      btnCheck(named(new QPushButton(QStringLiteral("Check"), this), "btnCheck")), btnImport(okButton()),
      m_books(books)
{
    markShowsCompanyData(this);
    setTag(edtFile, 1); // a path may be longer than a description
    btnBrowse->setGeometry(716, 34, 90, 25);
    for (const auto& d : Delimiters)
        cbDelimiter->addItem(d.first);
    addLabel(gbFile, QStringLiteral("lblDelimiter"), QStringLiteral("Delimiter"), 8, 65)
        ->setBuddy(cbDelimiter);
    addLabel(gbFile, QStringLiteral("lblEncoding"), QStringLiteral("Encoding"), 140, 65)
        ->setBuddy(cbEncoding);
    lblFileInfo->resize(370, lblFileInfo->sizeHint().height());
    sgPreview->setGeometry(8, 126, 944, 152);
    sgPreview->setDefaultColumnWidth(110);
    sgPreview->setEditable(false);
    // One column and one row until a file is read; reread resizes both.
    sgPreview->setColumnCount(1);
    sgPreview->setRowCount(1);
    addLabel(gbMapping, QStringLiteral("lblDateFormat"), QStringLiteral("Date Format"), 318, 23)
        ->setBuddy(cbDateFormat);
    addLabel(gbMapping, QStringLiteral("lblAmountKind"), QStringLiteral("Amounts"), 8, 75)
        ->setBuddy(cbAmountKind);
    addLabel(gbMapping, QStringLiteral("lblDecimalSeparator"), QStringLiteral("Decimal Separator"), 628, 75)
        ->setBuddy(cbDecimalSeparator);
    for (const auto& t : Thousands)
        cbThousandsSeparator->addItem(t.first);
    addLabel(
        gbMapping, QStringLiteral("lblThousandsSeparator"), QStringLiteral("Thousands Separator"), 783, 75)
        ->setBuddy(cbThousandsSeparator);
    cbMappingName->setEditable(true);
    addLabel(gbMapping, QStringLiteral("lblMappingName"), QStringLiteral("Saved Mapping"), 8, 127)
        ->setBuddy(cbMappingName);
    btnSaveMapping->setGeometry(318, 142, 110, 25);
    sgProblems->setGeometry(8, 20, 830, 126);
    sgProblems->setEditable(false);
    sgProblems->setColumnCount(4);
    sgProblems->setRowCount(1);
    // Row 0 of the problems grid holds the headings. setCell takes the column first, then the row.
    const QStringList headings{QStringLiteral("Line"), QStringLiteral("Column"), QStringLiteral("Text Found"),
        QStringLiteral("Problem")};
    for (int c = 0; c < headings.size(); ++c)
        sgProblems->setCell(c, 0, headings[c]);
    sgProblems->setColumnWidth(0, 60);
    sgProblems->setColumnWidth(1, 130);
    sgProblems->setColumnWidth(2, 180);
    sgProblems->horizontalHeader()->setStretchLastSection(true);
    // A contiguous block can be selected, though Copy copies the whole grid through problemsText.
    sgProblems->setSelectionMode(QAbstractItemView::ContiguousSelection);
    btnCopyProblems->setGeometry(846, 20, 90, 25);
    pbImport->setGeometry(8, 631, 600, 25);
    pbImport->setRange(0, 100);
    pbImport->setValue(0);
    btnCancel->setGeometry(616, 631, 75, 25);
    // Enabled only while a check or save runs; setRunning switches it.
    btnCancel->setEnabled(false);
    btnCheck->setGeometry(790, 631, 75, 25);

    FormCreate();
    // The books it writes into, in sight all the time the window is open; the year box
    // shows "company - year", the title names the year by its own description.
    const std::optional<FinancialYearRecord> year = YearStore::record(m_books.selection.yearId());
    setWindowTitle(QStringLiteral("%1 — %2, %3")
                       .arg(windowTitle(), m_books.selection.companyText(),
                           year ? year->description : m_books.selection.yearText()));
    // A larger window shows more of the problems; the rest keeps its place.
    auto* grow = new GrowWithWindow(this);
    for (QWidget* w : std::initializer_list<QWidget*>{gbFile, sgPreview, gbMapping})
        grow->add(w, GrowWithWindow::Right);
    grow->add(gbProblems, GrowWithWindow::Right | GrowWithWindow::Bottom);
    grow->add(sgProblems, GrowWithWindow::Right | GrowWithWindow::Bottom);
    grow->add(btnCopyProblems, GrowWithWindow::Left | GrowWithWindow::Right);
    grow->add(pbImport, GrowWithWindow::Top | GrowWithWindow::Bottom | GrowWithWindow::Right);
    for (QWidget* w : std::initializer_list<QWidget*>{btnCancel, btnCheck, btnImport})
        grow->add(
            w, GrowWithWindow::Left | GrowWithWindow::Top | GrowWithWindow::Right | GrowWithWindow::Bottom);
    btnImport->setText(QStringLiteral("Import"));
    btnImport->setDefault(true);
    cbDelimiter->setCurrentIndex(0);
    cbEncoding->setCurrentIndex(0);
    cbDateFormat->setCurrentIndex(0);
    cbAmountKind->setCurrentIndex(0);
    cbDecimalSeparator->setCurrentIndex(0);
    cbThousandsSeparator->setCurrentIndex(0);
    {
        QSettings settings = userSettings();
        cbMappingName->addItems(savedMappingNames(settings));
    }
    // No saved mapping is chosen at first, so the editable box starts empty.
    cbMappingName->setCurrentIndex(-1);
    // With no file read yet, each column box holds only "(none)".
    fillColumnBoxes();
    amountKindChanged();
    setFirstInput(edtFile);

    connectGuarded(btnBrowse, &QPushButton::clicked, this, [this] {
        const QString path = askFileToOpen(this, QStringLiteral("Import Journal Entries"),
            QStringLiteral("CSV files (*.csv *.txt);;All files (*)"), edtFile->text());
        if (!path.isEmpty()) {
            edtFile->setText(path);
            openFile(path);
        }
    });
    // editingFinished also fires when the box merely loses focus. Comparing with m_path keeps the
    // same file from being read again, which would throw away a corrected format and mapping.
    connectGuarded(edtFile, &QLineEdit::editingFinished, this, [this] {
        if (!edtFile->text().isEmpty() && edtFile->text() != m_path)
            openFile(edtFile->text());
    });
    // activated fires only on a user's choice, not on setCurrentIndex, so setFormat's own settings
    // do not trigger a re-read through these.
    for (QComboBox* box : {cbDelimiter, cbEncoding})
        connectGuarded(box, &QComboBox::activated, this, [this] { reread(); });
    // toggled also fires when the code sets the box, which is why setFormat blocks its signals.
    connectGuarded(cbHeadings, &QCheckBox::toggled, this, [this] { reread(); });
    connectGuarded(cbAmountKind, &QComboBox::currentIndexChanged, this, [this] { amountKindChanged(); });
    connectGuarded(cbMappingName, &QComboBox::activated, this, [this] { chooseSavedMapping(); });
    connectGuarded(btnSaveMapping, &QPushButton::clicked, this, [this] { saveNamedMapping(); });
    connectGuarded(btnCopyProblems, &QPushButton::clicked, this,
        [this] { QApplication::clipboard()->setText(problemsText()); });
    connectGuarded(btnCheck, &QPushButton::clicked, this, [this] {
        if (checkInput())
            Boodskap(QStringLiteral("The file holds %1 journal entries with %2 lines and no problems.")
                         .arg(m_check.entries.size())
                         .arg(m_check.lineCount));
    });
    // Only sets the flag; the running loop sees it at its next step() and stops there.
    connect(btnCancel, &QPushButton::clicked, this, [this] { m_cancel = true; });
}

// The label's name drops the box's two-letter prefix, so cbEntryKey gets lblEntryKey. The label
// sits 17 pixels above the box.
QComboBox* TfrmImport::addColumnBox(const QString& name, const QString& caption, int left, int top)
{
    QComboBox* box = addList(gbMapping, name, {}, left, top, 145);
    addLabel(gbMapping, QStringLiteral("lbl") + name.mid(2), caption, left, top - 17)->setBuddy(box);
    return box;
}

// The order in which fillColumnBoxes refills the boxes.
QList<QComboBox*> TfrmImport::columnBoxes() const
{
    return {
        cbEntryKey, cbDate, cbEntryDescription, cbAccount, cbLineDescription, cbAmount, cbDebit, cbCredit};
}

// A file that cannot be opened, or is too large, is refused before anything is replaced, so the
// previous file, format and mapping stay.
bool TfrmImport::openFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Boodskap(QStringLiteral("The file %1 cannot be read: %2")
                     .arg(QDir::toNativeSeparators(path), file.errorString()));
        return false;
    }
    // Checked on the open file's size before reading, so a file over MaxCsvFileBytes is never
    // loaded into memory.
    if (file.size() > MaxCsvFileBytes) {
        Boodskap(csvFileTooLarge(file.size()));
        return false;
    }
    m_data = file.readAll();
    m_path = path;
    if (edtFile->text() != path)
        edtFile->setText(path);
    // The SHA-256 of the whole file's bytes in hex identifies the file to ImportStore. The same
    // content under another name counts as the same file.
    m_hash = QString::fromLatin1(QCryptographicHash::hash(m_data, QCryptographicHash::Sha256).toHex());
    // A new key for each opened file. Save stores it with the import record and compares it later
    // to recognise this window's own earlier save.
    m_saveKey = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // setFormat's reread fills m_table with headings before guessMapping reads them, so this order
    // is needed.
    setFormat(detectCsvFormat(m_data));
    guessMapping();
    return true;
}

void TfrmImport::keyPressEvent(QKeyEvent* e)
{
    // Enter in the file box must not reach the default Import button. Enter with an empty box only
    // asks for a file.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && focusWidget() == edtFile) {
        // The box's own editingFinished has read a newly typed path by now.
        if (edtFile->text().isEmpty())
            refuse(edtFile, QStringLiteral("Choose the file to import."));
        e->accept();
        return;
    }
    EditDialog::keyPressEvent(e);
}

CsvFormat TfrmImport::format() const
{
    CsvFormat f;
    // An index of -1 (no selection) falls back to the first entry, a comma.
    f.delimiter = Delimiters.value(std::max(cbDelimiter->currentIndex(), 0)).second;
    f.encoding = cbEncoding->currentIndex() == 2 ? TextEncoding::Windows1252 : TextEncoding::Utf8;
    f.byteOrderMark = cbEncoding->currentIndex() == 1;
    f.headings = cbHeadings->isChecked();
    return f;
}

// The boxes' signals are blocked while all three are set, so the file is re-read once at the end
// instead of on each change. A delimiter missing from Delimiters leaves cbDelimiter as it was.
void TfrmImport::setFormat(const CsvFormat& f)
{
    {
        const QSignalBlocker b1(cbDelimiter), b2(cbEncoding), b3(cbHeadings);
        for (int i = 0; i < Delimiters.size(); ++i)
            if (Delimiters[i].second == f.delimiter)
                cbDelimiter->setCurrentIndex(i);
        cbEncoding->setCurrentIndex(f.encoding == TextEncoding::Windows1252 ? 2 : f.byteOrderMark ? 1 : 0);
        cbHeadings->setChecked(f.headings);
    }
    reread();
}

void TfrmImport::reread()
{
    // The whole file is read with no row limit. An earlier check result describes the old reading,
    // so it is cleared and Save cannot use stale entries.
    m_table = readCsv(m_data, format());
    m_check = {};
    const qsizetype columns = m_table.columnCount();
    lblFileInfo->setText(m_path.isEmpty()
            ? QString()
            : QStringLiteral("%1 rows of up to %2 columns").arg(m_table.rows.size()).arg(columns));
    // The preview: the file's line number, then its columns under their headings.
    sgPreview->beginUpdate();
    sgPreview->setColumnCount(int(columns) + 1);
    // One heading row plus at most PreviewRows data rows. A file of 25 rows and 4 columns gives an
    // 11-row, 5-column preview, with column 0 holding each record's starting line.
    sgPreview->setRowCount(int(std::min<qsizetype>(m_table.rows.size(), PreviewRows)) + 1);
    sgPreview->setCell(0, 0, QStringLiteral("Line"));
    for (int c = 0; c < columns; ++c)
        sgPreview->setCell(c + 1, 0, columnName(m_table, c));
    for (int r = 0; r + 1 < sgPreview->rowCount(); ++r) {
        const CsvRow& row = m_table.rows[r];
        sgPreview->setCell(0, r + 1, QString::number(row.line));
        // value(c) gives an empty cell where a row has fewer fields than the widest row.
        for (int c = 0; c < columns; ++c)
            sgPreview->setCell(c + 1, r + 1, row.fields.value(c));
    }
    sgPreview->endUpdate();
    sgPreview->setColumnWidth(0, 50);
    fillColumnBoxes();
    const QString fault = m_path.isEmpty() ? QString() : tableProblem(m_table);
    showProblems(
        fault.isEmpty() ? QList<ImportProblem>{} : QList<ImportProblem>{{0, QString(), QString(), fault}});
}

void TfrmImport::fillColumnBoxes()
{
    const qsizetype columns = m_table.columnCount();
    for (QComboBox* box : columnBoxes()) {
        // The previous choice is kept by its column number, not its place in the list. A column
        // the new reading lacks makes findData return -1, and the box falls back to "(none)".
        const int chosen = box->currentData().isValid() ? box->currentData().toInt() : -1;
        const QSignalBlocker block(box);
        box->clear();
        box->addItem(QStringLiteral("(none)"), -1);
        for (int c = 0; c < columns; ++c)
            box->addItem(QStringLiteral("%1: %2").arg(c + 1).arg(columnName(m_table, c)), c);
        box->setCurrentIndex(std::max(box->findData(chosen), 0));
    }
}

// Starts from the current mapping, so the date format and separators stay unless the amounts show
// other separators. Without headings every column becomes -1, that is "(none)".
void TfrmImport::guessMapping()
{
    // Headings that name a part choose its column; the user checks and corrects the choice.
    ImportMapping m = mapping();
    auto find = [this](std::initializer_list<const char*> words) {
        // Columns are the outer loop, so the leftmost column whose trimmed heading equals any of
        // the words, ignoring case, is chosen.
        for (int c = 0; c < m_table.headings.size(); ++c)
            for (const char* w : words)
                if (m_table.headings[c].trimmed().compare(QLatin1String(w), Qt::CaseInsensitive) == 0)
                    return c;
        return -1;
    };
    m.entryKey = find({"entry", "entry key", "key", "reference", "journal entry"});
    m.date = find({"date", "entry date", "journal entry date", "transaction date"});
    m.description = find({"description", "entry description", "journal entry description"});
    m.account = find({"account", "account number", "account nr"});
    m.lineDescription = find({"line description", "line", "narration", "memo"});
    m.amount = find({"amount"});
    m.debit = find({"debit", "debit amount"});
    m.credit = find({"credit", "credit amount"});
    // Debit and credit columns are chosen only when there is no amount column and both of the
    // other two were found.
    m.debitCredit = m.amount < 0 && m.debit >= 0 && m.credit >= 0;
    // The separators the amounts are written with, when their texts show them.
    QStringList amounts;
    // Every row's text in the chosen amount columns is sampled. When suggestAmountSeparators gives
    // nothing, the separators stay as they were.
    for (const CsvRow& row : m_table.rows)
        for (const int c : m.debitCredit ? QList<int>{m.debit, m.credit} : QList<int>{m.amount})
            if (c >= 0)
                amounts << row.fields.value(c);
    if (const std::optional<AmountSeparators> s = suggestAmountSeparators(amounts)) {
        m.decimalSeparator = s->decimal;
        m.thousandsSeparator = s->thousands;
    }
    setMapping(m);
}

ImportMapping TfrmImport::mapping() const
{
    auto column
        = [](const QComboBox* box) { return box->currentData().isValid() ? box->currentData().toInt() : -1; };
    ImportMapping m;
    m.entryKey = column(cbEntryKey);
    m.date = column(cbDate);
    m.description = column(cbEntryDescription);
    m.account = column(cbAccount);
    m.lineDescription = column(cbLineDescription);
    m.debitCredit = cbAmountKind->currentIndex() == 1;
    m.amount = column(cbAmount);
    m.debit = column(cbDebit);
    m.credit = column(cbCredit);
    // A cleared date-format box counts as the first format.
    m.dateFormat = DateFormat(std::max(cbDateFormat->currentIndex(), 0));
    m.decimalSeparator = cbDecimalSeparator->currentIndex() == 1 ? QLatin1Char(',') : QLatin1Char('.');
    m.thousandsSeparator = Thousands.value(std::max(cbThousandsSeparator->currentIndex(), 0)).second;
    return m;
}

void TfrmImport::setMapping(const ImportMapping& m)
{
    // Column -1 is always found, since fillColumnBoxes gives every box a "(none)" item with that
    // data.
    const QList<QPair<QComboBox*, int>> columns{{cbEntryKey, m.entryKey}, {cbDate, m.date},
        {cbEntryDescription, m.description}, {cbAccount, m.account}, {cbLineDescription, m.lineDescription},
        {cbAmount, m.amount}, {cbDebit, m.debit}, {cbCredit, m.credit}};
    for (const auto& [box, column] : columns) {
        // A column the file does not have stays visible as a choice the check refuses.
        if (box->findData(column) < 0)
            box->addItem(QStringLiteral("%1: (not in this file)").arg(column + 1), column);
        box->setCurrentIndex(box->findData(column));
    }
    cbAmountKind->setCurrentIndex(m.debitCredit ? 1 : 0);
    cbDateFormat->setCurrentIndex(int(m.dateFormat));
    cbDecimalSeparator->setCurrentIndex(m.decimalSeparator == QLatin1Char(',') ? 1 : 0);
    // A separator not in Thousands leaves the box unchanged.
    for (int i = 0; i < Thousands.size(); ++i)
        if (Thousands[i].second == m.thousandsSeparator)
            cbThousandsSeparator->setCurrentIndex(i);
    // Called directly because currentIndexChanged does not fire when the amount kind was already
    // at that index.
    amountKindChanged();
}

void TfrmImport::amountKindChanged()
{
    const bool debitCredit = cbAmountKind->currentIndex() == 1;
    cbAmount->setEnabled(!debitCredit);
    cbDebit->setEnabled(debitCredit);
    cbCredit->setEnabled(debitCredit);
}

void TfrmImport::chooseSavedMapping()
{
    QSettings settings = userSettings();
    // A typed name that matches no saved mapping loads nothing and changes nothing.
    if (const std::optional<ImportMapping> m = loadMapping(settings, cbMappingName->currentText()))
        setMapping(*m);
}

void TfrmImport::saveNamedMapping()
{
    const QString name = cbMappingName->currentText().trimmed();
    // QSettings treats both slashes as separators in key names, so a name holding one would be
    // stored under another path.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) {
        refuse(cbMappingName, QStringLiteral("Type a name for the mapping (without / or \\) first."));
        return;
    }
    QSettings settings = userSettings();
    if (savedMappingNames(settings).contains(name)
        && !askYesNo(QStringLiteral("A mapping named \"%1\" exists.  Replace it?").arg(name)))
        return;
    saveMapping(settings, name, mapping());
    // The list is refilled from the settings so it shows the new name in the stored order, then
    // the saved name is selected again.
    const QSignalBlocker block(cbMappingName);
    cbMappingName->clear();
    cbMappingName->addItems(savedMappingNames(settings));
    cbMappingName->setCurrentIndex(cbMappingName->findText(name));
}

void TfrmImport::showProblems(const QList<ImportProblem>& problems)
{
    // With 1500 problems, 1000 are listed and one more row reports the other 500, so the grid has
    // 1002 rows with its heading. The title still counts all 1500.
    const int shown = int(std::min<qsizetype>(problems.size(), ShownProblems));
    const bool more = problems.size() > shown;
    sgProblems->beginUpdate();
    sgProblems->setRowCount(shown + (more ? 1 : 0) + 1);
    for (int r = 0; r < shown; ++r) {
        const ImportProblem& p = problems[r];
        sgProblems->setCell(0, r + 1, p.line > 0 ? QString::number(p.line) : QString());
        sgProblems->setCell(1, r + 1, p.column);
        sgProblems->setCell(2, r + 1, p.found);
        sgProblems->setCell(3, r + 1, p.message);
    }
    if (more) {
        for (int c = 0; c < 3; ++c)
            sgProblems->setCell(c, shown + 1, QString());
        sgProblems->setCell(3, shown + 1,
            QStringLiteral("%1 further problems are not listed; correct these and check again.")
                .arg(problems.size() - shown));
    }
    sgProblems->endUpdate();
    gbProblems->setTitle(problems.isEmpty() ? QStringLiteral("Problems")
                                            : QStringLiteral("Problems (%1)").arg(problems.size()));
}

QString TfrmImport::problemsText() const
{
    QStringList lines;
    // Every row, headings included, joined by tabs and line feeds so the text pastes into a
    // spreadsheet as a table.
    for (int r = 0; r < sgProblems->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < sgProblems->columnCount(); ++c)
            cells << sgProblems->cell(c, r);
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

bool TfrmImport::step(qsizetype done, qsizetype total)
{
    // 250 of 1000 gives 25. A total of 0 gives 100 rather than dividing by zero.
    const int percent = total > 0 ? int(done * 100 / total) : 100;
    pbImport->setValue(percent);
    if (onProgress)
        onProgress(percent);
    // Cancel is the one control that answers while the work runs.
    QCoreApplication::processEvents();
    return !m_cancel;
}

void TfrmImport::setRunning(bool running)
{
    m_running = running;
    // Cleared both when a run starts and when it ends, so a Cancel from an earlier run cannot stop
    // the next one.
    m_cancel = false;
    for (QWidget* w :
        {static_cast<QWidget*>(gbFile), static_cast<QWidget*>(gbMapping), static_cast<QWidget*>(btnCheck),
            static_cast<QWidget*>(btnImport), static_cast<QWidget*>(btnCopyProblems)})
        w->setEnabled(!running);
    btnCancel->setEnabled(running);
    if (running)
        pbImport->setValue(0);
}

void TfrmImport::finishRun(bool completed)
{
    setRunning(false);
    // A run that went through leaves the bar full; one cancelled or failed empties it.
    if (!completed)
        pbImport->setValue(0);
}

void TfrmImport::reject()
{
    // While a run is in progress the window's own loop is still running, so closing or Escape only
    // asks it to stop and the window stays open.
    if (m_running) {
        m_cancel = true;
        return;
    }
    EditDialog::reject();
}

bool TfrmImport::checkInput()
{
    // The refusals come cheapest first: file, table, mapping, selection. Only then are the
    // accounts and periods read and the rows checked.
    if (m_path.isEmpty())
        return refuse(edtFile, QStringLiteral("Choose the file to import."));
    if (const QString fault = tableProblem(m_table); !fault.isEmpty())
        return refuse(m_table.error.isEmpty() ? static_cast<QWidget*>(edtFile) : cbDelimiter, fault);
    const ImportMapping m = mapping();
    if (const QString fault = mappingProblem(m); !fault.isEmpty())
        return refuse(gbMapping, fault);
    const std::optional<int> company = m_books.selection.companyId();
    const int year = m_books.selection.yearId();
    if (!company || year < 0)
        return refuse(edtFile, QStringLiteral("Select a company and a financial year to import into."));
    // Read now, not when the window opened: accounts and periods may have changed meanwhile.
    AccountLookup accounts;
    // Accounts are looked up by cost-centre number and object number, the pair the file's account
    // column must give.
    for (const AccountRow& a : AccountStore::ofCompany(*company))
        accounts.add(
            {a.costCentreNumber, a.objectNumber}, {a.id, a.costCentreDescription, a.accountDescription});
    QList<ImportPeriod> periods;
    for (const StoredPeriod& p : PeriodStore::ofYear(year))
        if (p.open == QLatin1String("Yes"))
            periods.append({p.id, p.start, p.end});
    setRunning(true);
    m_check = checkImport(
        m_table, m, accounts, periods, [this](qsizetype done, qsizetype total) { return step(done, total); });
    finishRun(!m_check.cancelled);
    if (m_check.cancelled) {
        // A cancelled check leaves no result, so Save cannot use a partly checked file.
        m_check = {};
        Boodskap(Cancelled, false);
        return false;
    }
    showProblems(m_check.problems);
    if (!m_check.problems.isEmpty()) {
        Boodskap(QStringLiteral("The file has %1 problem(s); nothing was imported.  Each is listed under "
                                "Problems with its line in the file.")
                     .arg(m_check.problems.size()),
            false);
        // Puts the cursor on the first problem's message, column 3 of row 1.
        sgProblems->setCurrentCell(3, 1);
        sgProblems->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

void TfrmImport::Save()
{
    // Dereferenced unchecked; checkInput refuses when no company is selected.
    const int company = *m_books.selection.companyId();
    const QString fileName = QFileInfo(m_path).fileName();
    bool seenAccepted = false;
    // The latest import of a file with the same hash into this company, by any user.
    if (const std::optional<ImportedFile> seen = ImportStore::latest(company, m_hash)) {
        // This window's own earlier save, whose outcome was not confirmed: it is in.
        if (seen->saveKey == m_saveKey) {
            Boodskap(ConfirmedSave, false);
            accept();
            return;
        }
        if (!askYesNo(QStringLiteral("This file (%1) was imported into this company on %2 by %3: %4 journal "
                                     "entries.  Import it again?")
                          .arg(seen->fileName, seen->importedAt.toString(QStringLiteral("dd/MM/yyyy HH:mm")),
                              seen->importedByLogin)
                          .arg(seen->entryCount)))
            return;
        // The user agreed to a repeat import, so the check under the lock below must not refuse
        // it.
        seenAccepted = true;
    }
    const QList<ImportEntry>& entries = m_check.entries;
    QSet<int> periodIds;
    for (const ImportEntry& e : entries)
        periodIds.insert(e.periodId);
    // first stays 0 when there are no entries, and then no summary is shown.
    qint64 first = 0, last = 0;
    JournalChainTail tail;
    setRunning(true);
    const SaveResult result = saveInTransaction(
        [&](Transaction&) {
            // Numbered under the company's lock, as the entry window numbers: saves on
            // other workstations wait for this one and number after it.
            tail = JournalStore::lastNumberForUpdate(company);
            last = tail.lastNumber;
            first = 0;
            // Under that lock, a second import of the same file cannot slip in unasked.
            if (!seenAccepted && ImportStore::latest(company, m_hash))
                throw SaveRefused{nullptr,
                    QStringLiteral(
                        "Another user has just imported this file into this company.  Nothing was written."),
                    {}};
            // The import record goes in first, in the same transaction as the entries, under this
            // window's save key. The saved() check after the commit looks for exactly this key.
            // The file name is cut to 255 characters.
            ImportStore::insert({company, m_hash, fileName.left(255), int(entries.size()),
                int(m_check.lineCount), m_books.session.userId(), Now(), {}, m_saveKey});
            // Each period the entries use is locked and checked again. A period closed since the
            // check refuses the whole save.
            for (const int period : periodIds)
                if (PeriodStore::openFlagForUpdate(period).value_or(QString()) != QLatin1String("Yes"))
                    throw SaveRefused{nullptr,
                        QStringLiteral(
                            "A period the file's dates fall in was closed meanwhile.  Nothing was written."),
                        {}};
            const QUuid fileKey(m_saveKey);
            for (qsizetype i = 0; i < entries.size(); ++i) {
                const ImportEntry& e = entries[i];
                const std::optional<int> number = journalNumberAfter(last);
                if (!number)
                    throw SaveRefused{nullptr, journalNumbersExhausted(), {}};
                last = *number;
                if (first == 0)
                    first = last;
                // Each entry's key is a version-5 UUID of the save key and the entry's index, so
                // the same save always gives the same keys. Entry 0 gets createUuidV5(fileKey,
                // "0").
                NewJournalEntry entry{last, company, m_books.session.userId(), e.date, e.description,
                    QUuid::createUuidV5(fileKey, QString::number(i)).toString(QUuid::WithoutBraces), {}, 0};
                for (const ImportLine& l : e.lines)
                    entry.lines.append({l.accountId, l.description, l.amount.toDbString()});
                JournalStore::insert(entry, tail);
                // Progress and Cancel are checked at entries 0, 50, 100 and so on. A cancel
                // throws, so nothing of the save is kept.
                if (i % 50 == 0 && !step(i, entries.size()))
                    throw SaveRefused{nullptr, Cancelled, {}};
            }
            // The last chance to cancel: after this the commit runs.
            if (!step(entries.size(), entries.size()))
                throw SaveRefused{nullptr, Cancelled, {}};
        },
        [this] { return ImportStore::saved(m_saveKey); }, Failed);
    // A cancelled or failed save empties the bar and keeps the window open with the checked file.
    finishRun(result == SaveResult::Saved);
    if (result != SaveResult::Saved)
        return;
    if (first > 0)
        Boodskap(QStringLiteral("%1 journal entries with %2 lines were imported as JE %3 to JE %4.")
                     .arg(entries.size())
                     .arg(m_check.lineCount)
                     .arg(first)
                     .arg(last),
            false);
    accept();
}

bool openImport(const BookContext& books, QWidget* parent)
{
    // Whoever may not create journal entries gets no window.
    if (!mayCreateJournalEntries(books, false))
        return false;
    if (books.selection.yearId() < 0) {
        Boodskap(QStringLiteral("Please select the financial year to import into first."));
        // Without a year there is nothing to import into, so the user is sent to choose one.
        books.selection.askCorrection(BookPart::Year);
        return false;
    }
    TfrmImport frmImport(books, parent);
    // The answer is whether the window closed through a completed save.
    return frmImport.exec() == QDialog::Accepted;
}
