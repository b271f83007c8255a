#pragma once
#include <QAbstractItemView>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QHeaderView;
class QTableView;

// Keeps chosen columns of a grid in sight at its left while the others scroll beside them.
// The fixed part is a second view over the same model and selection, laid over the grid's
// left edge; it shows the grid's headings over its columns and follows the grid's widths,
// row heights, vertical scrolling, selection and current row, so that the two parts read as
// one grid. The chosen columns come first in the grid; as many of them as fit in about two
// fifths of the grid's width are fixed, the others scroll with the rest. Clicks, heading clicks
// and width drags on the fixed part act on the grid.
class FrozenColumns : public QObject {
    Q_OBJECT
public:
    // `keptTitles`: the headings of the columns kept in sight until the user chooses others
    // (kept with the grid's layout, by its object name).
    FrozenColumns(QTableView* grid, const QStringList& keptTitles);
    // A part that fixes the columns `leader` fixes, in the leader's column order: the row of
    // totals under a grid, which follows the grid's widths and horizontal scrolling.
    FrozenColumns(QTableView* grid, FrozenColumns* leader);

    // The most of the grid's width the fixed part takes, in per cent.
    static constexpr int MostFixedPercent = 42;

    // The fixed part of a grid, if it has one.
    static FrozenColumns* of(const QTableView* grid);
    QTableView* view() const { return m_frozen; }
    // The fixed part's width: its columns' widths; 0 when nothing is fixed.
    int width() const;
    // The grid's (logical) columns shown in the fixed part, left to right.
    QList<int> fixedColumns() const { return m_fixed; }
    // Whether the user keeps the column in sight, and the choice (kept for the next start).
    bool isKept(int column) const;
    void setKept(int column, bool kept);
    // The grid's scrolling to a cell: for a cell of the fixed part only up or down, for
    // another one far enough to show it beside the fixed part, not under it.
    void scrollTo(const QModelIndex& index, QAbstractItemView::ScrollHint hint);

signals:
    // The fixed part has followed a change of the grid (its columns may be others).
    void followed();

private:
    FrozenColumns(QTableView* grid, FrozenColumns* leader, const QStringList& keptTitles);
    void follow();
    void followLater();
    QList<int> columnOrder() const;
    QList<int> columnsToFix(const QList<int>& order) const;
    void place();
    QStringList keptTitles() const;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QTableView* m_grid;
    QPointer<QTableView> m_frozen;
    QPointer<QWidget> m_edge; // the line between the fixed and the scrolling part
    // The grid's, kept: while the grid is destroyed they cannot be asked for.
    QWidget* m_viewport = nullptr;
    QHeaderView* m_header = nullptr;
    QPointer<FrozenColumns> m_leader;
    QStringList m_kept;
    QList<int> m_fixed;
    bool m_following = false;
    bool m_followPending = false;
};
