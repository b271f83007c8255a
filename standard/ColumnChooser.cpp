/*
 * Lets the user hide and show a grid's columns from a context menu on its headings, and keep a
 * column in sight when the grid has a FrozenColumns part. gridColumnTitles supplies the (logical
 * index, title) pairs that both the menu and applyHidden work from. Hidden titles are stored in
 * QSettings under a key built from the grid's object name. Toggling a menu entry hides the column
 * and rewrites that list at once. applyHidden reads the list back when the chooser is enabled and
 * whenever the model resets, changes header data or gains columns.
 */
#include "standard/ColumnChooser.h"

#include "db/Query.h"
#include "standard/DataGrid.h"
#include "standard/FrozenColumns.h"
#include "standard/Standard.h"

#include <QHeaderView>
#include <QMenu>
#include <QSettings>
#include <QTableView>

QList<QPair<int, QString>> gridColumnTitles(const QTableView* grid)
{
    QList<QPair<int, QString>> columns;
    QAbstractItemModel* model = grid->model();
    if (!model)
        return columns;
    // Each GridColumn is mapped to the query's logical index by its field name. A column whose
    // field the query lacks is left out, and with no query the list is empty.
    if (const auto* dg = qobject_cast<const DataGrid*>(grid)) {
        // A data grid shows only its own columns of the query.
        if (const Query* query = dg->query())
            for (const GridColumn& c : dg->columns())
                if (const int i = query->fieldIndex(c.field); i >= 0)
                    columns.append({i, c.title});
        return columns;
    }
    for (int i = 0; i < model->columnCount(); ++i)
        columns.append({i, model->headerData(i, Qt::Horizontal).toString()});
    return columns;
}

namespace {
QString settingsKey(const QTableView* grid)
{
    // Two grids with the same object name read and write the same list.
    return QStringLiteral("layout/%1/hidden").arg(grid->objectName());
}

void applyHidden(QTableView* grid)
{
    const QStringList hidden = QSettings().value(settingsKey(grid)).toStringList();
    const auto columns = gridColumnTitles(grid);
    int shown = 0;
    for (const auto& [index, title] : columns) {
        const bool hide = hidden.contains(title) && shown + 1 < columns.size();
        // Only a column whose state differs is touched.
        if (grid->isColumnHidden(index) != hide)
            grid->setColumnHidden(index, hide);
        shown += hide ? 0 : 1;
    }
}

// The heading menu for the column `column` (-1 for none), shown at `at` on the screen.
void showColumnMenu(QTableView* grid, int column, const QPoint& at)
{
    QMenu menu(grid);
    const auto columns = gridColumnTitles(grid);
    // The count of visible columns disables the checked entry when it is the only one left, so the
    // menu cannot hide the last visible column.
    int visible = 0;
    for (const auto& c : columns)
        visible += grid->isColumnHidden(c.first) ? 0 : 1;
    bool listed = false;
    for (const auto& [index, title] : columns) {
        // Records whether the clicked heading is one of the listed columns. A click past the
        // headings (-1), or on a column a data grid does not list, gives no Keep in sight entry.
        listed = listed || index == column;
        QAction* a = menu.addAction(title);
        a->setCheckable(true);
        a->setChecked(!grid->isColumnHidden(index));
        a->setEnabled(!(visible == 1 && a->isChecked()));
        // The title is removed before it is added back, so it appears in the stored list at most
        // once, however often it is toggled.
        QObject::connect(a, &QAction::toggled, grid, [grid, index, title](bool show) {
            grid->setColumnHidden(index, !show);
            QSettings settings;
            QStringList hidden = settings.value(settingsKey(grid)).toStringList();
            hidden.removeAll(title);
            if (!show)
                hidden << title;
            settings.setValue(settingsKey(grid), hidden);
        });
    }
    if (FrozenColumns* fixed = FrozenColumns::of(grid); fixed && listed) {
        menu.addSeparator();
        QAction* keep = menu.addAction(QStringLiteral("Keep in sight"));
        keep->setObjectName(QStringLiteral("acKeepInSight"));
        keep->setCheckable(true);
        keep->setChecked(fixed->isKept(column));
        QObject::connect(
            keep, &QAction::toggled, grid, [fixed, column](bool kept) { fixed->setKept(column, kept); });
    }
    // exec blocks until the menu closes. The menu and its actions are destroyed on return.
    menu.exec(at);
}

// The menu on a row of headings: the grid's own or its fixed part's.
void offerMenu(QTableView* grid, QHeaderView* header)
{
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(
        header, &QHeaderView::customContextMenuRequested, grid, [grid, header](const QPoint& at) {
            // logicalIndexAt gives -1 past the last heading. The point is mapped to the screen
            // because exec takes global coordinates.
            showColumnMenu(grid, header->logicalIndexAt(at), header->mapToGlobal(at));
        });
}
}

void enableColumnChooser(QTableView* grid)
{
    offerMenu(grid, grid->horizontalHeader());
    // The fixed part's headings cover the grid's own, so they get the same menu, which acts on the
    // grid.
    if (const FrozenColumns* fixed = FrozenColumns::of(grid))
        offerMenu(grid, fixed->view()->horizontalHeader());
    if (QAbstractItemModel* model = grid->model()) {
        // Each of these can rebuild the columns and undo hidden states, so the stored choice is
        // applied again after them.
        QObject::connect(model, &QAbstractItemModel::modelReset, grid, [grid] { applyHidden(grid); });
        QObject::connect(model, &QAbstractItemModel::headerDataChanged, grid, [grid] { applyHidden(grid); });
        QObject::connect(model, &QAbstractItemModel::columnsInserted, grid, [grid] { applyHidden(grid); });
    }
    applyHidden(grid);
}
