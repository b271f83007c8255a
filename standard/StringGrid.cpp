/*
 * Keeps a grid of text cells and shows it in a table. StringGridModel holds the cells in one
 * row-major vector of m_cols by m_rows, where cell row 0 is the headings, shown in the horizontal
 * header, and model row r is cell row r + 1. StringGrid is the view over that model. It remembers
 * each column's width in m_widths, across hiding and model resets, and marks in m_chosenWidth
 * which widths came from outside; the other columns are fitted to their headings. Bulk changes go
 * between beginUpdate and endUpdate, which nest and become one model reset, after which endUpdate
 * puts the remembered widths back.
 */
#include "standard/StringGrid.h"

#include "standard/FrozenColumns.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPalette>
#include <QStyledItemDelegate>

namespace {
// Editor that writes every keystroke into its cell, so handlers see each change.
class KeystrokeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The edit is written to the model on every keystroke through a persistent index, so rows
    // inserted or removed while the editor is open move the target with them; once the index turns
    // invalid, keystrokes are dropped.
    QWidget* createEditor(
        QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            QPersistentModelIndex pi(index);
            auto* model = const_cast<QAbstractItemModel*>(index.model());
            QObject::connect(edit, &QLineEdit::textEdited, edit, [model, pi](const QString& t) {
                if (pi.isValid())
                    model->setData(pi, t, Qt::EditRole);
            });
            // The delegate's parent is the grid it was created for in the StringGrid constructor;
            // editorOpened reports the cell in grid numbering, so its row is the model row plus
            // one.
            if (auto* grid = qobject_cast<StringGrid*>(this->parent()))
                emit grid->editorOpened(edit, index.column(), index.row() + 1);
        }
        return w;
    }
};
}

// One fewer than m_rows because cell row 0 is the header: with m_rows 5 the table shows 4 rows,
// model rows 0 to 3 for cell rows 1 to 4.
int StringGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows - 1; }

int StringGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_cols; }

QVariant StringGridModel::data(const QModelIndex& index, int role) const
{
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return cell(index.column(), index.row() + 1);
    if (role == Qt::BackgroundRole && index.column() < fixedCols)
        return QGuiApplication::palette().brush(QPalette::Button);
    return {};
}

bool StringGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole)
        return false;
    const int row = index.row() + 1;
    const QString text = value.toString();
    // Unchanged text answers true without emitting edited; the keystroke connection has usually
    // written the text already, so the commit when the editor closes does not report it a second
    // time.
    if (cell(index.column(), row) == text)
        return true;
    setCell(index.column(), row, text);
    emit edited(index.column(), row, text);
    return true;
}

QVariant StringGridModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole)
        return cell(section, 0);
    if (o == Qt::Horizontal && role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags StringGridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (editable && index.column() >= fixedCols)
        f |= Qt::ItemIsEditable;
    return f;
}

QString StringGridModel::cell(int col, int row) const
{
    if (col < 0 || row < 0 || col >= m_cols || row >= m_rows)
        return {};
    return m_cells[row * m_cols + col];
}

void StringGridModel::setCell(int col, int row, const QString& text)
{
    if (col < 0 || row < 0 || col >= m_cols || row >= m_rows)
        return;
    m_cells[row * m_cols + col] = text;
    // During a bulk update the closing reset announces every change at once.
    if (updating)
        return;
    if (row == 0)
        emit headerDataChanged(Qt::Horizontal, col, col);
    else
        emit dataChanged(index(row - 1, col), index(row - 1, col));
}

// Both counts are at least 1, so the heading row and one column always exist. Columns are rebuilt
// first at the old row count: from 3 columns to 2, cell (r, c) moves from r*3+c to r*2+c. After
// that, a row change only grows or cuts the vector's tail, because the layout is row-major.
void StringGridModel::resize(int cols, int rows)
{
    cols = std::max(cols, 1);
    rows = std::max(rows, 1);
    if (cols == m_cols && rows == m_rows)
        return;
    // Row and column changes are announced as such (not as a reset), so the view
    // keeps the widths of the columns that stay.
    const bool tell = !updating;
    if (tell && cols < m_cols)
        beginRemoveColumns({}, cols, m_cols - 1);
    if (tell && cols > m_cols)
        beginInsertColumns({}, m_cols, cols - 1);
    QVector<QString> cells(qsizetype(cols) * m_rows);
    const int keepCols = std::min(cols, m_cols);
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < keepCols; ++c)
            cells[r * cols + c] = std::move(m_cells[r * m_cols + c]);
    const int oldCols = m_cols;
    m_cells = std::move(cells);
    m_cols = cols;
    if (tell && cols < oldCols)
        endRemoveColumns();
    if (tell && cols > oldCols)
        endInsertColumns();

    if (rows == m_rows)
        return;
    // Model rows are cell rows minus one: going from 5 to 3 cell rows removes model rows 2 and 3.
    if (tell && rows < m_rows)
        beginRemoveRows({}, rows - 1, m_rows - 2);
    if (tell && rows > m_rows)
        beginInsertRows({}, m_rows - 1, rows - 2);
    const int oldRows = m_rows;
    m_cells.resize(qsizetype(cols) * rows);
    m_rows = rows;
    if (tell && rows < oldRows)
        endRemoveRows();
    if (tell && rows > oldRows)
        endInsertRows();
}

// Only the outermost begin and end of nested pairs reset the model.
void StringGridModel::beginBulk()
{
    if (updating++ == 0)
        beginResetModel();
}

void StringGridModel::endBulk()
{
    if (--updating == 0)
        endResetModel();
}

StringGrid::StringGrid(QWidget* parent) : QTableView(parent), m_model(new StringGridModel(this))
{
    setModel(m_model);
    setItemDelegate(new KeystrokeDelegate(this));
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setDefaultSectionSize(90);
    horizontalHeader()->setHighlightSections(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A read-only grid is left with Tab; an editable one moves from cell to cell with it.
    setTabKeyNavigation(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    connect(m_model, &StringGridModel::edited, this, &StringGrid::cellEdited);
    // Records every nonzero width so it survives hiding and resets; a zero size means the column
    // was hidden.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int before, int size) {
        // Hiding a column sizes it 0: it keeps its width for when it is shown again.
        if (size == 0 || col >= m_model->cols())
            return;
        if (m_widths.size() <= col)
            m_widths.resize(col + 1, defaultColumnWidth());
        m_widths[col] = size;
        // Only a width set from outside the grid (a drag, a saved layout) is a choice;
        // showing a hidden column again is none.
        if (m_settingWidths > 0 || m_model->updating > 0 || before == 0)
            return;
        if (m_chosenWidth.size() <= col)
            m_chosenWidth.resize(col + 1);
        m_chosenWidth[col] = true;
    });
    connect(m_model, &QAbstractItemModel::headerDataChanged, this, [this] {
        if (m_model->updating == 0)
            fitHeadings();
    });
}

// m_settingWidths tells the sectionResized handler that this width is the grid's own, not the
// user's choice.
void StringGrid::setGivenWidth(int col, int width)
{
    ++m_settingWidths;
    if (col >= 0 && col < m_model->cols()) {
        // A hidden column's width is stored without a signal.
        if (m_widths.size() <= col)
            m_widths.resize(col + 1, defaultColumnWidth());
        m_widths[col] = width;
    }
    setColumnWidth(col, width);
    --m_settingWidths;
}

// A hidden column's header size is 0, so its width comes from m_widths, or the default if none was
// stored.
int StringGrid::keptColumnWidth(int col) const
{
    if (!isColumnHidden(col))
        return columnWidth(col);
    return col >= 0 && col < m_widths.size() ? m_widths[col] : defaultColumnWidth();
}

// Marks the column chosen itself, because setGivenWidth suppresses that marking.
void StringGrid::setKeptColumnWidth(int col, int width)
{
    if (col < 0 || col >= m_model->cols())
        return;
    setGivenWidth(col, width);
    if (m_chosenWidth.size() <= col)
        m_chosenWidth.resize(col + 1);
    m_chosenWidth[col] = true;
}

// With a fixed part, scrolling goes through it so a cell is not left under the fixed columns.
void StringGrid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (FrozenColumns* fixed = FrozenColumns::of(this))
        fixed->scrollTo(index, hint);
    else
        QTableView::scrollTo(index, hint);
}

// Every column whose width nobody chose gets the larger of the default and its heading's size
// hint: with default 90 and a hint of 130, the column is 130 wide; an empty heading gives 90.
void StringGrid::fitHeadings()
{
    for (int c = 0; c < m_model->cols(); ++c) {
        if (c < m_chosenWidth.size() && m_chosenWidth[c])
            continue;
        const int heading = cell(c, 0).isEmpty() ? 0 : horizontalHeader()->sectionSizeHint(c);
        setGivenWidth(c, std::max(defaultColumnWidth(), heading));
    }
}

QString StringGrid::cell(int col, int row) const { return m_model->cell(col, row); }
void StringGrid::setCell(int col, int row, const QString& text) { m_model->setCell(col, row, text); }
int StringGrid::columnCount() const { return m_model->cols(); }
int StringGrid::rowCount() const { return m_model->rows(); }

void StringGrid::setColumnCount(int count)
{
    const int before = m_model->cols();
    // Inserting or removing columns resizes header sections; the counter keeps those from counting
    // as choices.
    ++m_settingWidths;
    m_model->resize(count, m_model->rows());
    --m_settingWidths;
    // New columns start at the grid's default width, as a designed grid's do, and are
    // nobody's choice; a dropped column's choice goes with it.
    for (int c = before; c < count; ++c)
        setGivenWidth(c, defaultColumnWidth());
    if (m_chosenWidth.size() > columnCount())
        m_chosenWidth.resize(columnCount());
    if (m_widths.size() > columnCount())
        m_widths.resize(columnCount());
    // Any choice at or past the old column count is cleared, so a new column is never taken as
    // chosen.
    for (int c = before; c < m_chosenWidth.size(); ++c)
        m_chosenWidth[c] = false;
    if (m_model->updating == 0)
        fitHeadings();
}

void StringGrid::setRowCount(int count)
{
    ++m_settingWidths;
    m_model->resize(m_model->cols(), count);
    --m_settingWidths;
}

int StringGrid::currentRow() const
{
    const QModelIndex i = currentIndex();
    // 0 when there is no current cell; otherwise a cell row of 1 or more.
    return i.isValid() ? i.row() + 1 : 0;
}

int StringGrid::currentColumn() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() : 0;
}

void StringGrid::setCurrentCell(int col, int row)
{
    // rowCount includes the heading row, so valid rows run from 1 to rowCount() - 1; the column is
    // clamped into range.
    if (row < 1 || row >= rowCount())
        return;
    setCurrentIndex(m_model->index(row - 1, std::clamp(col, 0, columnCount() - 1)));
}

void StringGrid::setEditable(bool editable)
{
    m_model->editable = editable;
    // An editable grid moves between cells with Tab; a read-only one passes Tab on.
    setTabKeyNavigation(editable);
    setEditTriggers(editable ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
}

void StringGrid::setFixedCols(int count)
{
    m_model->fixedCols = std::max(count, 0);
    // Repaints every cell so the fixed columns' background follows; with no cell rows, the index
    // rows() - 2 would not exist.
    if (m_model->cols() > 0 && m_model->rows() > 1)
        emit m_model->dataChanged(
            m_model->index(0, 0), m_model->index(m_model->rows() - 2, m_model->cols() - 1));
}

int StringGrid::fixedCols() const { return m_model->fixedCols; }

void StringGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // A fixed column is never the current one: the cursor goes on to the first free column.
    if (current.isValid() && current.column() < m_model->fixedCols && m_model->fixedCols < m_model->cols()) {
        setCurrentIndex(m_model->index(current.row(), m_model->fixedCols));
        return;
    }
    QTableView::currentChanged(current, previous);
}

// The default width is the header's default section size, 90 unless set otherwise.
int StringGrid::defaultColumnWidth() const { return horizontalHeader()->defaultSectionSize(); }
void StringGrid::setDefaultColumnWidth(int width) { horizontalHeader()->setDefaultSectionSize(width); }

void StringGrid::beginUpdate()
{
    // A reset forgets the header's widths: m_widths keeps them across it.
    m_model->beginBulk();
}

void StringGrid::endUpdate()
{
    // The reset resizes the header's sections; those sizes must not count as choices.
    ++m_settingWidths;
    m_model->endBulk();
    --m_settingWidths;
    // Only when the outermost update ends are widths restored from m_widths and then fitted to the
    // headings.
    if (m_model->updating == 0) {
        for (int c = 0; c < m_model->cols(); ++c)
            setGivenWidth(c, c < m_widths.size() ? m_widths[c] : defaultColumnWidth());
        fitHeadings();
    }
}
