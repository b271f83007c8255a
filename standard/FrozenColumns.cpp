#include "standard/FrozenColumns.h"

#include "standard/ColumnChooser.h"

#include <QEvent>
#include <QHeaderView>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSettings>
#include <QTableView>

namespace {
// A column being hidden is sized 0 (and signals so) before it counts as hidden.
bool isShown(const QTableView* grid, int column)
{
    return !grid->isColumnHidden(column) && grid->columnWidth(column) > 0;
}

QString keptKey(const QTableView* grid)
{
    return QStringLiteral("layout/%1/inSight").arg(grid->objectName());
}

// Puts the columns of `order` at the header's first places, in that order.
void arrange(QHeaderView* header, const QList<int>& order)
{
    for (int i = 0; i < order.size(); ++i) {
        const int from = header->visualIndex(order[i]);
        if (from >= 0 && from != i)
            header->moveSection(from, i);
    }
}
}

FrozenColumns::FrozenColumns(QTableView* grid, const QStringList& keptTitles)
    : FrozenColumns(grid, nullptr, keptTitles)
{
    const QSettings settings;
    if (settings.contains(keptKey(grid)))
        m_kept = settings.value(keptKey(grid)).toStringList();
    follow();
}

FrozenColumns::FrozenColumns(QTableView* grid, FrozenColumns* leader) : FrozenColumns(grid, leader, {})
{
    connect(leader, &FrozenColumns::followed, this, &FrozenColumns::follow);
    follow();
}

FrozenColumns::FrozenColumns(QTableView* grid, FrozenColumns* leader, const QStringList& keptTitles)
    : QObject(grid), m_grid(grid), m_frozen(new QTableView(grid)), m_edge(new QWidget(grid)),
      m_viewport(grid->viewport()), m_header(grid->horizontalHeader()), m_leader(leader), m_kept(keptTitles)
{
    m_frozen->setObjectName(grid->objectName() + QStringLiteral("Frozen"));
    m_frozen->setModel(grid->model());
    m_frozen->setSelectionModel(grid->selectionModel());
    m_frozen->setItemDelegate(grid->itemDelegate());
    m_frozen->setFocusPolicy(Qt::NoFocus);
    m_frozen->setFrameShape(QFrame::NoFrame);
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollMode(grid->verticalScrollMode());
    m_frozen->setSelectionBehavior(grid->selectionBehavior());
    m_frozen->setSelectionMode(grid->selectionMode());
    m_frozen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_frozen->setWordWrap(grid->wordWrap());
    m_frozen->setShowGrid(grid->showGrid());
    m_frozen->setGridStyle(grid->gridStyle());
    m_frozen->setTextElideMode(grid->textElideMode());
    // The scrolling part moves by pixels, so that its columns pass exactly under the fixed
    // part, and a row of totals that follows it by value lines up to the pixel.
    grid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    // One row of headings over both parts: the fixed part's headings are the grid's, at
    // the grid's heading height; a width dragged there is the grid column's width.
    QHeaderView* heading = m_frozen->horizontalHeader();
    heading->setHighlightSections(false);
    heading->setDefaultAlignment(m_header->defaultAlignment());
    heading->setSectionsClickable(m_header->sectionsClickable());
    heading->setSectionResizeMode(QHeaderView::Interactive);
    heading->setMinimumSectionSize(m_header->minimumSectionSize());
    connect(heading, &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (!m_following && size > 0)
            m_grid->setColumnWidth(column, size);
    });
    connect(heading, &QHeaderView::sectionClicked, m_header, &QHeaderView::sectionClicked);
    connect(m_header, &QHeaderView::sortIndicatorChanged, heading,
        [this, heading](int column, Qt::SortOrder order) {
            heading->setSortIndicatorShown(m_header->isSortIndicatorShown());
            heading->setSortIndicator(column, order);
        });

    // Rows of one height in both parts, scrolled together.
    QHeaderView* rows = m_frozen->verticalHeader();
    QHeaderView* gridRows = grid->verticalHeader();
    rows->hide();
    rows->setMinimumSectionSize(gridRows->minimumSectionSize());
    rows->setDefaultSectionSize(gridRows->defaultSectionSize());
    rows->setSectionResizeMode(QHeaderView::Fixed);
    connect(gridRows, &QHeaderView::sectionResized, m_frozen.data(),
        [this](int row, int, int size) { m_frozen->setRowHeight(row, size); });
    connect(m_frozen->verticalScrollBar(), &QScrollBar::valueChanged, grid->verticalScrollBar(),
        &QScrollBar::setValue);
    connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, m_frozen->verticalScrollBar(),
        &QScrollBar::setValue);
    // Its range follows the rows a moment after the grid's: the place is taken again then.
    connect(m_frozen->verticalScrollBar(), &QScrollBar::rangeChanged, this,
        [this] { m_frozen->verticalScrollBar()->setValue(m_grid->verticalScrollBar()->value()); });

    m_edge->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_edge->setAutoFillBackground(true);
    m_edge->setBackgroundRole(QPalette::Dark);

    connect(m_header, &QHeaderView::sectionResized, this, &FrozenColumns::follow);
    connect(m_header, &QHeaderView::sectionCountChanged, this, &FrozenColumns::follow);
    // Moves come in runs (a data grid putting its columns in order): followed once after.
    connect(m_header, &QHeaderView::sectionMoved, this, &FrozenColumns::followLater);
    connect(grid->model(), &QAbstractItemModel::modelReset, this, &FrozenColumns::follow);
    connect(grid->model(), &QAbstractItemModel::headerDataChanged, this, &FrozenColumns::followLater);
    connect(m_frozen, &QAbstractItemView::doubleClicked, grid, &QAbstractItemView::doubleClicked);
    connect(m_frozen, &QAbstractItemView::clicked, grid, [this](const QModelIndex& index) {
        m_grid->setFocus(Qt::MouseFocusReason);
        m_grid->setCurrentIndex(index);
    });
    m_viewport->installEventFilter(this);
    m_header->installEventFilter(this);
    grid->installEventFilter(this);
}

FrozenColumns* FrozenColumns::of(const QTableView* grid)
{
    return grid ? grid->findChild<FrozenColumns*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

int FrozenColumns::width() const
{
    int w = 0;
    for (int c : m_fixed)
        w += m_grid->columnWidth(c);
    return w;
}

QStringList FrozenColumns::keptTitles() const { return m_leader ? m_leader->keptTitles() : m_kept; }

bool FrozenColumns::isKept(int column) const
{
    const QAbstractItemModel* model = m_grid->model();
    return model && column >= 0 && column < model->columnCount()
        && keptTitles().contains(model->headerData(column, Qt::Horizontal).toString());
}

void FrozenColumns::setKept(int column, bool kept)
{
    if (m_leader || !m_grid->model() || column < 0 || column >= m_grid->model()->columnCount())
        return;
    const QString title = m_grid->model()->headerData(column, Qt::Horizontal).toString();
    m_kept.removeAll(title);
    if (kept)
        m_kept << title;
    QSettings().setValue(keptKey(m_grid), m_kept);
    follow();
}

QList<int> FrozenColumns::columnOrder() const
{
    QList<int> order;
    const int columns = m_grid->model()->columnCount();
    if (m_leader) {
        const QHeaderView* leading = m_leader->m_header;
        for (int v = 0; v < leading->count(); ++v)
            if (const int c = leading->logicalIndex(v); c < columns)
                order << c;
        return order;
    }
    // The kept columns first, then the others, each in the grid's own order.
    const QStringList kept = keptTitles();
    QList<int> others;
    for (const auto& [column, title] : gridColumnTitles(m_grid))
        (kept.contains(title) ? order : others) << column;
    return order + others;
}

QList<int> FrozenColumns::columnsToFix(const QList<int>& order) const
{
    QList<int> fixed;
    if (m_leader) {
        for (int c : m_leader->fixedColumns())
            if (c < m_grid->model()->columnCount() && isShown(m_grid, c))
                fixed << c;
        return fixed;
    }
    // About two fifths of the grid at most: the rest shows the figures beside them.
    const int room = m_viewport->width() * MostFixedPercent / 100;
    const QStringList kept = keptTitles();
    int used = 0;
    for (int c : order) {
        if (!kept.contains(m_grid->model()->headerData(c, Qt::Horizontal).toString()))
            break;
        if (!isShown(m_grid, c))
            continue;
        if (used + m_grid->columnWidth(c) > room)
            break;
        used += m_grid->columnWidth(c);
        fixed << c;
    }
    return fixed;
}

void FrozenColumns::followLater()
{
    if (m_following || m_followPending)
        return;
    m_followPending = true;
    QMetaObject::invokeMethod(this, &FrozenColumns::follow, Qt::QueuedConnection);
}

void FrozenColumns::follow()
{
    m_followPending = false;
    if (!m_frozen || !m_edge || m_following || !m_grid->model())
        return;
    const QScopedValueRollback<bool> following(m_following, true);
    const QList<int> order = columnOrder();
    arrange(m_header, order);
    arrange(m_frozen->horizontalHeader(), order);
    m_fixed = columnsToFix(order);
    const int columns = m_grid->model()->columnCount();
    for (int c = 0; c < columns; ++c) {
        const bool fixed = m_fixed.contains(c);
        m_frozen->setColumnHidden(c, !fixed);
        if (fixed)
            m_frozen->setColumnWidth(c, m_grid->columnWidth(c));
    }
    QHeaderView* heading = m_frozen->horizontalHeader();
    heading->setSortIndicatorShown(m_header->isSortIndicatorShown());
    heading->setSortIndicator(m_header->sortIndicatorSection(), m_header->sortIndicatorOrder());
    place();
    emit followed();
}

void FrozenColumns::place()
{
    const int w = width();
    m_frozen->setVisible(w > 0);
    m_edge->setVisible(w > 0);
    if (w == 0)
        return;
    // Over the grid's own headings and cells, to the pixel: the fixed part's rows are
    // where the grid draws the same rows.
    const bool headings = !m_header->isHidden();
    const int headingHeight = headings ? m_header->height() : 0;
    QHeaderView* heading = m_frozen->horizontalHeader();
    heading->setHidden(!headings);
    if (headings)
        heading->setFixedHeight(headingHeight);
    const QRect cells = m_viewport->geometry();
    const QRect part(cells.x(), cells.y() - headingHeight, w, cells.height() + headingHeight);
    m_frozen->setGeometry(part);
    // Over the last fixed column's own grid line.
    m_edge->setGeometry(part.right(), part.top(), 1, part.height());
    m_frozen->verticalScrollBar()->setValue(m_grid->verticalScrollBar()->value());
    m_frozen->raise();
    m_edge->raise();
}

void FrozenColumns::scrollTo(const QModelIndex& index, QAbstractItemView::ScrollHint hint)
{
    if (m_frozen && m_fixed.contains(index.column())) {
        // Its rows scroll the grid's with them; the scrolling part stays where it is.
        m_frozen->scrollTo(index, hint);
        return;
    }
    m_grid->QTableView::scrollTo(index, hint);
    const int covered = width() - m_grid->columnViewportPosition(index.column());
    if (index.isValid() && covered > 0 && !m_fixed.isEmpty())
        m_grid->horizontalScrollBar()->setValue(m_grid->horizontalScrollBar()->value() - covered);
}

bool FrozenColumns::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: events reach here while the grid is being destroyed, when it is no
    // longer a table view to call.
    if (event->type() == QEvent::Resize
        && (watched == m_grid || watched == m_viewport || watched == m_header))
        follow();
    return QObject::eventFilter(watched, event);
}
