#pragma once
#include <QList>
#include <QPair>
#include <QString>

class QTableView;

// A context menu on the grid's column headings that hides and shows columns, one
// checkable entry per column by its title, and, on a grid with a fixed part, keeps the
// column under the mouse in sight ("Keep in sight"). The choice of hidden columns is kept
// per grid (by its object name) with the user's layout and applied again whenever the
// grid's columns are rebuilt. The last visible column cannot be hidden.
void enableColumnChooser(QTableView* grid);

// The grid's columns as the user knows them, in the grid's own order: logical index and
// title. A data grid's are its defined columns, another grid's all its model's columns.
QList<QPair<int, QString>> gridColumnTitles(const QTableView* grid);
