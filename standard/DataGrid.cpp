/*
 * A read-only QTableView bound to a Query model that shows only the chosen GridColumns, in their
 * given order, and keeps its selected row in step with the query's current row both ways. setQuery
 * wires the query's reset and current-row signals. applyColumns hides every field, then reveals,
 * orders and sizes the chosen ones, and followQuery moves the selection to the query's row.
 * m_syncing is set around the grid's own changes so that the resize and selection signals they
 * raise are not fed back into the widths or the query. Amount columns are drawn by a delegate that
 * reformats only the displayed text.
 */
#include "standard/DataGrid.h"

#include "db/Query.h"
#include "standard/FrozenColumns.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QStyledItemDelegate>

namespace {
// Amount columns drawn as figures: right-aligned, grouped, two decimals at least. The
// cells' texts (what is read and exported) stay the program's shortest form.
class FigureDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // qobject_cast yields null when the view's model is not a Query, and the cell is then
        // drawn unchanged.
        const auto* query = qobject_cast<const Query*>(index.model());
        if (!query || !query->isAmountColumn(index.column()) || option->text.isEmpty())
            return;
        // A text that does not parse as Money keeps its text and its alignment.
        if (const std::optional<Money> amount = Money::parse(option->text)) {
            option->text = amount->toDisplayString();
            option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
        }
    }
};
}

DataGrid::DataGrid(QWidget* parent) : QTableView(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Parented to the grid, which therefore owns the delegate.
    setItemDelegate(new FigureDelegate(this));
    // Rows are picked with the arrow keys; Tab goes on to the window's next control.
    setTabKeyNavigation(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setStretchLastSection(false);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        // A hidden column (size 0) keeps the width it comes back with.
        if (m_syncing || !m_query || size == 0)
            return;
        // The signal reports a logical column. It is mapped to a field name, and every GridColumn
        // on that field, compared case-insensitively, takes the new width, so gridColumnWidth
        // returns what the user dragged.
        const QString field = m_query->fieldNames().value(logical).toLower();
        for (auto& c : m_columns)
            if (c.field.toLower() == field)
                c.width = size;
    });
}

Query* DataGrid::query() const { return m_query; }

void DataGrid::setQuery(Query* query)
{
    // Drops every link from the old query to this grid, so its resets and row changes no longer
    // move this grid.
    if (m_query)
        disconnect(m_query, nullptr, this, nullptr);
    m_query = query;
    setModel(query);
    // A null query leaves the grid without a model.
    if (!query)
        return;
    connect(query, &QAbstractItemModel::modelReset, this, &DataGrid::applyColumns);
    connect(query, &Query::currentRowChanged, this, &DataGrid::followQuery);
    connect(
        selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
            // Skipped while m_syncing is set, so followQuery's own setCurrentIndex is not echoed
            // back into the query.
            if (!m_syncing && m_query && current.isValid())
                m_query->setCurrentRow(current.row());
        });
    applyColumns();
}

void DataGrid::setColumns(const QList<GridColumn>& columns)
{
    m_columns = columns;
    // The designed widths, wider where this system's font needs it for the whole title; a
    // width the user chose (setGridColumnWidth, from the layout file) is kept as it is.
    const QHeaderView* header = horizontalHeader();
    const QFontMetrics metrics(header->font());
    const int margins = 2 * (header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 1);
    for (auto& c : m_columns)
        c.width = std::max(c.width, metrics.horizontalAdvance(c.title) + margins);
    if (m_query)
        for (const auto& c : columns)
            m_query->setDisplayLabel(c.field, c.title);
    applyColumns();
}

// An out-of-range n yields a default GridColumn, hence 64.
int DataGrid::gridColumnWidth(int n) const { return m_columns.value(n).width; }

void DataGrid::setGridColumnWidth(int n, int width)
{
    if (n < 0 || n >= m_columns.size())
        return;
    m_columns[n].width = width;
    if (!m_query)
        return;
    // Hidden or not: a hidden column shows again at this width.
    if (const int logical = m_query->fieldIndex(m_columns[n].field); logical >= 0) {
        // Keeps the sectionResized handler from reacting to this change.
        m_syncing = true;
        setColumnWidth(logical, width);
        m_syncing = false;
    }
}

void DataGrid::setSortable(bool sortable)
{
    if (sortable == m_sortable)
        return;
    m_sortable = sortable;
    if (sortable)
        connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DataGrid::headingClicked);
    else
        disconnect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DataGrid::headingClicked);
}

void DataGrid::headingClicked(int column)
{
    if (!m_query || column < 0 || column >= m_query->fieldNames().size())
        return;
    // A second click on the field already sorted ascending reverses it. Any other click sorts
    // ascending: the first click is ascending, the second descending, the third ascending again.
    const bool again = m_query->sortField().compare(m_query->fieldNames()[column], Qt::CaseInsensitive) == 0;
    const Qt::SortOrder order
        = again && m_query->sortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_query->sort(column, order);
    showSortIndicator();
    // The selected row stays selected where the order took it.
    scrollTo(currentIndex());
}

void DataGrid::showSortIndicator()
{
    // An empty sort field, or one the query no longer has, gives -1 and hides the indicator.
    const int column
        = m_query && !m_query->sortField().isEmpty() ? m_query->fieldIndex(m_query->sortField()) : -1;
    horizontalHeader()->setSortIndicatorShown(column >= 0);
    if (column >= 0)
        horizontalHeader()->setSortIndicator(column, m_query->sortOrder());
}

void DataGrid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // With a fixed part, scrolling goes through it, so the target cell is not left underneath it.
    if (FrozenColumns* fixed = FrozenColumns::of(this))
        fixed->scrollTo(index, hint);
    else
        QTableView::scrollTo(index, hint);
}

void DataGrid::applyColumns()
{
    if (!m_query)
        return;
    // Stops the resize, selection and followQuery handlers from reacting while columns are hidden,
    // moved and sized.
    m_syncing = true;
    QHeaderView* header = horizontalHeader();
    const QStringList fields = m_query->fieldNames();
    // Every field starts hidden, so only the fields named in m_columns are shown.
    for (int i = 0; i < fields.size(); ++i)
        setColumnHidden(i, true);
    int visual = 0;
    for (const auto& c : m_columns) {
        const int logical = m_query->fieldIndex(c.field);
        if (logical < 0)
            continue;
        setColumnHidden(logical, false);
        // Each found column takes the next visual place. With columns Date then Amount, Date goes
        // to visual 0 and Amount to 1, whatever the query's field order. A missing field takes no
        // place.
        header->moveSection(header->visualIndex(logical), visual++);
        setColumnWidth(logical, c.width);
    }
    m_syncing = false;
    if (m_sortable)
        showSortIndicator();
    // A reset loses the selection, so the query's current row is selected again.
    followQuery(m_query->currentRow());
}

void DataGrid::followQuery(int row)
{
    // An empty query leaves nothing selected.
    if (!m_query || m_syncing || m_query->recordCount() == 0)
        return;
    m_syncing = true;
    // Uses the first GridColumn's field so the current cell lies in a shown column. A missing
    // field gives -1, which is clamped to 0.
    const int firstShown = m_columns.isEmpty() ? 0 : std::max(0, m_query->fieldIndex(m_columns[0].field));
    setCurrentIndex(m_query->index(row, firstShown));
    m_syncing = false;
}
