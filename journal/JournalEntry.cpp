/*
 * A dialog for typing one journal entry of the selected company: a date, a description, and up to
 * MaxJournalLines lines in a grid. Typing an account number fills its descriptions from an account
 * map read once in FormCreate. A name typed there, F4 or Alt+Down offers the account picker, whose
 * choice is written back into the cell. OK runs checkInput, then Save, which inserts the entry
 * inside a transaction under the company's number lock. It rechecks there that the period is open
 * and that no newer reversal exists. The window may be enlarged; the lines area follows its
 * corner, and its size is kept in the settings.
 */
#include "journal/JournalEntry.h"

#include "context/BookSelection.h"
#include "context/PeriodStore.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "journal/AccountPicker.h"
#include "journal/JournalColumns.h"
#include "journal/JournalStore.h"
#include "setup/AccountStore.h"
#include "standard/CompanyWindows.h"
#include "standard/DatePicker.h"
#include "standard/LabeledEdit.h"
#include "standard/Standard.h"
#include "standard/StringGrid.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QSettings>
#include <limits>
#include <utility>

namespace {
EditDialogDesign journalEntryDesign()
{
    EditDialogDesign d;
    d.name = QStringLiteral("frmJournalEntry");
    d.caption = QStringLiteral("New Journal Entry");
    d.clientSize = {874, 534};
    d.groupName = QStringLiteral("gbJournalEntryDetails");
    d.groupCaption = QStringLiteral("Journal Entry Details");
    d.groupRect = {8, 8, 401, 105};
    d.okRect = {782, 503, 75, 25};
    return d;
}

QString periodMessage()
{
    return QStringLiteral("The journal entry date is not within the selected financial period.");
}
}

// The grid widgets are placed here; the accounts, headings and date are filled by FormCreate at
// the end. Only after that are the design size and the geometries that resizeEvent scales from
// recorded.
TfrmJournalEntry::TfrmJournalEntry(const BookContext& books, QWidget* parent)
    : EditDialog(journalEntryDesign(), QString(), parent), gbJournalEntryDetails(group()),
      lblTransactionNumber(addLabel(gbJournalEntryDetails, QStringLiteral("lblTransactionNumber"),
          QStringLiteral("Journal Entry Number:"), 8, 16)),
      lblJE(addLabel(
          gbJournalEntryDetails, QStringLiteral("lblJE"), QStringLiteral("[To be assigned]"), 16, 35)),
      lblJournalEntryDate(addLabel(gbJournalEntryDetails, QStringLiteral("lblJournalEntryDate"),
          QStringLiteral("Journal Entry Date"), 200, 16)),
      dtpJournalEntryDate(named(new DatePicker(gbJournalEntryDetails), "dtpJournalEntryDate")),
      edtJournalEntryDescription(addEdit(QStringLiteral("edtJournalEntryDescription"),
          QStringLiteral("Journal Entry Description"), 8, 72, 378)),
      gbJournalEntryLines(addGroup(
          QStringLiteral("gbJournalEntryLines"), QStringLiteral("Journal Entry Lines"), {8, 119, 857, 378})),
      sg(named(new StringGrid(gbJournalEntryLines), "sg")),
      lblJournalTotal(addLabel(gbJournalEntryLines, QStringLiteral("lblJournalTotal"),
          QStringLiteral("Journal Total: 0"), 576, 359)),
      btnOK(okButton()), m_books(books), m_picker(new AccountPicker(this))
{
    btnOK->setObjectName(QStringLiteral("btnOK"));
    markShowsCompanyData(this);
    dtpJournalEntryDate->setGeometry(200, 32, 186, 21);
    sg->setGeometry(8, 16, 841, 337);
    sg->setDefaultColumnWidth(150);
    sg->setColumnCount(6);
    // Row 0 holds the headings, so the grid has one more row than the number of lines.
    sg->setRowCount(MaxJournalLines + 1);
    // The three leading columns hold the line number and the two descriptions, which are derived,
    // not typed.
    sg->setFixedCols(3);
    sg->setEditable(true);
    sg->setSelectionMode(QAbstractItemView::ContiguousSelection);
    sg->setSelectionBehavior(QAbstractItemView::SelectItems);
    sg->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    lblJournalTotal->resize(265, lblJournalTotal->sizeHint().height());
    // Reading order: the date, the description, the lines, OK.
    setTabOrder(dtpJournalEntryDate, edtJournalEntryDescription);
    setTabOrder(edtJournalEntryDescription, sg);
    setTabOrder(sg, btnOK);
    // The lookup lets a save whose reply was lost find out whether an entry under m_saveKey was
    // stored.
    setSaveKeyLookup([this] { return JournalStore::savedUnderKey(m_saveKey); });
    connectGuarded(sg, &StringGrid::cellEdited, this,
        [this](int col, int row, const QString& text) { sgSetEditText(sg, col, row, text); });
    // Only an editor of the account number column is tracked. Its row is kept so the picker's
    // choice is written to the row it was asked for.
    connect(sg, &StringGrid::editorOpened, this, [this](QLineEdit* editor, int col, int row) {
        if (col != JE.AccountNumber)
            return;
        m_editor = editor;
        m_editorRow = row;
        editor->installEventFilter(this);
    });
    sg->installEventFilter(this);
    connectGuarded(
        m_picker, &AccountPicker::chosen, this, [this](const QString& number) { takeAccount(number); });
    FormCreate(this);
    // More lines in sight for a user who makes the window larger; it keeps that size.
    m_designSize = size();
    for (QWidget* w : {static_cast<QWidget*>(gbJournalEntryLines), static_cast<QWidget*>(sg),
             static_cast<QWidget*>(lblJournalTotal), static_cast<QWidget*>(btnOK)})
        m_designGeometry.insert(w, w->geometry());
    setMinimumSize(m_designSize);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setSizeGripEnabled(true);
    // A kept size smaller than the design in either direction is widened to the design there. A
    // larger side stays as it was kept.
    const QSize kept = QSettings().value(QStringLiteral("frmJournalEntry/size")).toSize();
    if (kept.isValid())
        resize(kept.expandedTo(m_designSize));
}

// Handlers reached after this point would touch members already destroyed.
TfrmJournalEntry::~TfrmJournalEntry()
{
    // A cell editor still open is committed while the window's children are destroyed,
    // after this window's own part is gone: its handlers must no longer be reached.
    sg->disconnect(this);
    m_picker->disconnect(this);
    sg->removeEventFilter(this);
    if (m_editor)
        m_editor->removeEventFilter(this);
}

void TfrmJournalEntry::FormCreate(QObject*)
{
    EditDialog::FormCreate();
    const QStringList headings{QStringLiteral("Line nr"), QStringLiteral("Cost Centre Description"),
        QStringLiteral("Account Description"), QStringLiteral("Account number"),
        QStringLiteral("Line Description"), QStringLiteral("Amount")};
    sg->beginUpdate();
    for (int c = 0; c < headings.size(); ++c)
        sg->setCell(c, 0, headings[c]);
    // Rows 1 to MaxJournalLines carry their fixed line number in the line number column.
    for (int r = 1; r <= MaxJournalLines; ++r)
        sg->setCell(JE.LineNr, r, QString::number(r));
    sg->endUpdate();
    for (int c = 0; c < sg->columnCount(); ++c)
        sg->setColumnWidth(c, sg->defaultColumnWidth());
    sg->setColumnWidth(JE.LineNr, 50);

    // The company's accounts, once: every keystroke's lookup and the save read them here.
    m_companyId = m_books.selection.companyId().value_or(-1);
    m_accounts.clear();
    QList<PickableAccount> pickable;
    for (const AccountRow& a : AccountStore::ofCompany(m_companyId)) {
        m_accounts.add(
            {a.costCentreNumber, a.objectNumber}, {a.id, a.costCentreDescription, a.accountDescription});
        pickable.append({QStringLiteral("%1.%2").arg(a.costCentreNumber).arg(a.objectNumber),
            a.costCentreDescription, a.accountDescription});
    }
    m_picker->setAccounts(pickable);
    // Today when it is in the selected period, else the period's first day: a date outside
    // the period would only be refused on OK.
    if (const std::optional<SelectedPeriod> period = m_books.selection.period())
        dtpJournalEntryDate->setDate(newEntryDate(Today(), period->start, period->end));
    sg->setCurrentCell(JE.AccountNumber, 1);
    setFirstInput(dtpJournalEntryDate);
    // The date as first set. isTouched compares against it, so the default date alone does not
    // count as a change.
    m_startDate = dtpJournalEntryDate->date();
}

bool TfrmJournalEntry::isTouched() const
{
    // Any typed text, in the description or in any line, or a changed date, makes closing ask
    // before it discards the entry.
    if (!edtJournalEntryDescription->text().isEmpty() || dtpJournalEntryDate->date() != m_startDate)
        return true;
    for (const JournalLine& line : Lines())
        if (!line.accountNumber.isEmpty() || !line.description.isEmpty() || !line.amount.isEmpty())
            return true;
    return false;
}

void TfrmJournalEntry::reject()
{
    if (isTouched() && !askYesNo(QStringLiteral("Discard this journal entry?")))
        return;
    EditDialog::reject();
}

void TfrmJournalEntry::sgSetEditText(QObject* Sender, int ACol, int ARow, const QString& Value)
{
    if (ACol == JE.AccountNumber)
        UpdateAccountDescriptions(Sender, ACol, ARow, Value);
    else if (ACol == JE.Amount)
        UpdateAmount(Sender, ACol, ARow, Value);
}

// The descriptions are refreshed on every edit, so a number not found in m_accounts shows whatever
// describeAccountNumber gives for it. The picker attaches to the open editor only when that editor
// is on the edited row.
void TfrmJournalEntry::UpdateAccountDescriptions(QObject*, int, int ARow, const QString& Value)
{
    // A name (anything but a number) looks the account up by its descriptions.
    if (AccountPicker::asksForPicker(Value))
        m_picker->offer(m_editor && m_editorRow == ARow ? m_editor.data() : nullptr, Value);
    else if (m_picker->isShown())
        m_picker->hide();
    const AccountDescriptions shown = describeAccountNumber(Value, m_accounts);
    sg->setCell(JE.CostCentreDescription, ARow, shown.costCentre);
    sg->setCell(JE.AccountDescription, ARow, shown.account);
}

void TfrmJournalEntry::UpdateAmount(QObject*, int, int, const QString&)
{
    lblJournalTotal->setText(journalTotalCaption(Lines()));
    lblJournalTotal->adjustSize();
}

// Always MaxJournalLines items, empty rows included. Callers count or skip the empty ones
// themselves.
QList<JournalLine> TfrmJournalEntry::Lines() const
{
    QList<JournalLine> lines;
    lines.reserve(MaxJournalLines);
    for (int r = 1; r <= MaxJournalLines; ++r)
        lines.append(
            {sg->cell(JE.AccountNumber, r), sg->cell(JE.LineDescription, r), sg->cell(JE.Amount, r)});
    return lines;
}

bool TfrmJournalEntry::checkInput()
{
    // Without a period (the box emptied, a year without periods) no date can be in it.
    const int period = m_periodId = m_books.selection.periodId();
    if (period < 0)
        return refuse(dtpJournalEntryDate, periodMessage());
    // Read afresh: another user may have changed the period's dates since it was chosen.
    const std::optional<StoredPeriod> dates = PeriodStore::byId(period);
    const QDate date = dtpJournalEntryDate->date();
    if (!dates || date < dates->start || date > dates->end)
        return refuse(dtpJournalEntryDate, periodMessage());
    // The description must pass ToetsText before the lines are checked. The lines' first problem
    // moves the grid's cursor to the cell at fault.
    if (!ToetsText(edtJournalEntryDescription, 3, false, false, false))
        return false;
    const QList<JournalLine> lines = Lines();
    if (const auto problem = checkJournalLines(lines, m_accounts)) {
        Boodskap(problem->message, false);
        sg->setCurrentCell(problem->column, problem->row);
        sg->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // Money() is zero: the amounts of all typed lines must net to nothing.
    if (journalTotal(lines) != Money()) {
        Boodskap(QStringLiteral("Journal total not 0."), false);
        return false;
    }
    return true;
}

// The tail is read under the company's lock, so concurrent saves get consecutive numbers. It is
// then passed to insert to chain the new entry's hash onto it. Once no number follows the last
// one, the save is refused.
int TfrmJournalEntry::nextJournalEntryNumber(JournalChainTail& tail)
{
    tail = JournalStore::lastNumberForUpdate(m_companyId);
    if (const std::optional<int> next = journalNumberAfter(tail.lastNumber))
        return *next;
    throw SaveRefused{nullptr, journalNumbersExhausted(), {}};
}

void TfrmJournalEntry::Save()
{
    const QList<JournalLine> lines = Lines();
    // Only rows up to the last typed one are stored.
    const qsizetype count = typedLineCount(lines);
    NewJournalEntry entry{0, m_companyId, m_books.session.userId(), dtpJournalEntryDate->date(),
        edtJournalEntryDescription->text(), m_saveKey, {}, 0};
    for (qsizetype row = 0; row < count; ++row)
        entry.lines.append({m_accounts.find(lines[row].accountNumber)->id, lines[row].description,
            Money::parse(lines[row].amount)->toDbString()});
    int transactionId = 0;
    // Asked when the reply to COMMIT is lost: the entry is in or it is not.
    auto stored = [&] { return transactionId > 0 && JournalStore::exists(transactionId); };
    const bool saved = SaveResult::Saved
        == saveInTransaction(
            [&](Transaction&) {
                // Reset on each run of the body, so `stored` never asks about an id from an
                // earlier attempt.
                transactionId = 0;
                JournalChainTail tail;
                entry.number = nextJournalEntryNumber(tail);
                // Another user may have closed the period since the window opened; read
                // under lock, a close waits for this save or this save sees the close.
                if (PeriodStore::openFlagForUpdate(m_periodId).value_or(QString()) != QLatin1String("Yes"))
                    throw SaveRefused{nullptr, PeriodNotOpen, {}};
                // Another user may have reversed the entry since this window opened; under the
                // company's lock, a reversal saved meanwhile is seen here and asked about.
                if (m_reverses.id != 0) {
                    const std::optional<EntryReversal> latest = JournalStore::latestReversalOf(m_reverses.id);
                    if (latest && latest->id != m_reverses.knownReversal)
                        throw SaveRefused{
                            nullptr, {}, [this, latest] {
                                if (askYesNo(reverseAgainQuestion(m_reverses.number, latest->number))) {
                                    m_reverses.knownReversal = latest->id;
                                    m_saveAgain = true;
                                }
                            }};
                }
                entry.reverses = m_reverses.id;
                transactionId = JournalStore::insert(entry, tail);
            },
            stored, QStringLiteral("Journal entry could not be saved.  Please try again."));
    // m_saveAgain is read and cleared in one step, so the repeated OK runs once per yes and a
    // later failure does not loop.
    if (saved)
        accept();
    else if (std::exchange(m_saveAgain, false))
        btnOkClick();
}

void TfrmJournalEntry::setReverses(int entryId, qint64 number, int knownReversal)
{
    m_reverses = {entryId, number, knownReversal};
}

// Every row is rewritten, so rows beyond the draft's lines are emptied. The descriptions are
// derived here because no cell edit signal runs. The total is then recomputed once.
void TfrmJournalEntry::fill(const JournalDraft& draft)
{
    edtJournalEntryDescription->setText(draft.description);
    sg->beginUpdate();
    for (int r = 1; r <= MaxJournalLines; ++r) {
        const JournalLine line = r <= draft.lines.size() ? draft.lines[r - 1] : JournalLine{};
        sg->setCell(JE.AccountNumber, r, line.accountNumber);
        sg->setCell(JE.LineDescription, r, line.description);
        sg->setCell(JE.Amount, r, line.amount);
        const AccountDescriptions shown = describeAccountNumber(line.accountNumber, m_accounts);
        sg->setCell(JE.CostCentreDescription, r, shown.costCentre);
        sg->setCell(JE.AccountDescription, r, shown.account);
    }
    sg->endUpdate();
    UpdateAmount(sg, JE.Amount, 1, QString());
}

bool TfrmJournalEntry::eventFilter(QObject* watched, QEvent* event)
{
    // The grid itself and its open account editor are watched, so F4 or Alt+Down works whether or
    // not a cell is being edited.
    if (event->type() == QEvent::KeyPress && (watched == sg || watched == m_editor.data())) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool asks = key->key() == Qt::Key_F4
            || (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier));
        if (asks && sg->currentColumn() == JE.AccountNumber) {
            offerAccounts();
            return true;
        }
    }
    return EditDialog::eventFilter(watched, event);
}

// When no editor is open on the current row, editing is started. The editorOpened handler sets
// m_editor during that call. If still none is there (another column, or editing refused), nothing
// is offered.
void TfrmJournalEntry::offerAccounts()
{
    const int row = sg->currentRow();
    if (!m_editor || m_editorRow != row) {
        if (!sg->isEditing())
            sg->edit(sg->currentIndex());
        if (!m_editor || m_editorRow != row)
            return;
    }
    m_picker->offer(m_editor, m_editor->text());
}

// With the editor open, the choice goes into both the editor and the cell. Otherwise the cell of
// the current row is set. The descriptions follow in both cases.
void TfrmJournalEntry::takeAccount(const QString& number)
{
    const int row = m_editor ? m_editorRow : sg->currentRow();
    if (m_editor)
        m_editor->setText(number);
    sg->setCell(JE.AccountNumber, row, number);
    UpdateAccountDescriptions(sg, JE.AccountNumber, row, number);
}

void TfrmJournalEntry::resizeEvent(QResizeEvent* event)
{
    EditDialog::resizeEvent(event);
    // Resize events during construction come before the design size is recorded and are ignored.
    if (!m_designSize.isValid())
        return;
    // The lines' group, its grid, the total under it and OK follow the window's corner.
    const QSize grown = size() - m_designSize;
    const QPoint shift(grown.width(), grown.height());
    for (QWidget* w : {static_cast<QWidget*>(gbJournalEntryLines), static_cast<QWidget*>(sg)})
        w->resize(m_designGeometry.value(w).size() + grown);
    for (QWidget* w : {static_cast<QWidget*>(lblJournalTotal), static_cast<QWidget*>(btnOK)})
        w->move(m_designGeometry.value(w).topLeft() + shift);
}

// The size is kept however the window closes, whether by OK, cancel or discard.
void TfrmJournalEntry::done(int result)
{
    // Written only when changed: each write rewrites the settings file under a lock, which
    // cost every save a few milliseconds.
    QSettings settings;
    if (settings.value(QStringLiteral("frmJournalEntry/size")).toSize() != size())
        settings.setValue(QStringLiteral("frmJournalEntry/size"), size());
    EditDialog::done(result);
}
