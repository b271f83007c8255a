#pragma once
#include <QDialog>
#include <QEvent>
#include <QHash>
#include <QRect>
#include <QWidget>
#include <algorithm>

// Lets a dialog laid out at a fixed size grow beyond it (never below): each child added
// keeps its laid-out place and moves the sides it is anchored by with the window's growth.
class GrowWithWindow : public QObject {
public:
    enum Side { Left = 1, Top = 2, Right = 4, Bottom = 8 };
    // Call once the dialog has its laid-out size (after IniForm, which fixes it).
    explicit GrowWithWindow(QDialog* window) : QObject(window), m_window(window), m_design(window->size())
    {
        window->setMinimumSize(m_design);
        window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        window->setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, false);
        window->setWindowFlag(Qt::WindowMaximizeButtonHint, true);
        window->installEventFilter(this);
    }
    // sides: the Side values whose edges follow the growth (Left | Right moves a child
    // across, Right alone widens it).
    void add(QWidget* child, int sides) { m_children.insert(child, {child->geometry(), sides}); }

    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::Resize)
            return false;
        const int dx = std::max(0, m_window->width() - m_design.width());
        const int dy = std::max(0, m_window->height() - m_design.height());
        for (auto it = m_children.cbegin(); it != m_children.cend(); ++it) {
            QRect r = it->design;
            r.adjust(it->sides & Left ? dx : 0, it->sides & Top ? dy : 0, it->sides & Right ? dx : 0,
                it->sides & Bottom ? dy : 0);
            it.key()->setGeometry(r);
        }
        return false;
    }

private:
    struct Anchored {
        QRect design;
        int sides = 0;
    };
    QDialog* m_window;
    QSize m_design;
    QHash<QWidget*, Anchored> m_children;
};
