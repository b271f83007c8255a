#include "standard/CompanyWindows.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace {
// In the order they were made: the last one made is the one on top.
QList<QPointer<QWidget>>& marked()
{
    static QList<QPointer<QWidget>> windows;
    return windows;
}
}

void markShowsCompanyData(QWidget* window)
{
    marked().removeAll(nullptr);
    marked().append(window);
}

bool closeCompanyWindows()
{
    // A copy: closing a window may delete it, or open or close others.
    const QList<QPointer<QWidget>> windows = marked();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        const QPointer<QWidget> window = *it;
        if (!window || !window->isVisible())
            continue;
        if (!window->close() && window && window->isVisible())
            return false;
    }
    marked().removeAll(nullptr);
    return true;
}
