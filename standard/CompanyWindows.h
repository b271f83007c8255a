#pragma once
// The windows that show a company's books (journal lines, statements, the change history,
// the import, entry windows): logout closes them all before it clears anything, so that no
// figure stays on screen, nor can be printed or exported, once nobody is logged in.
class QWidget;

// Makes `window` one of them for as long as it lives.
void markShowsCompanyData(QWidget* window);

// Closes every shown window so marked, the last opened first, each through its own close
// (an entry window asks its discard question there). False when one stays open because its
// user kept it; the windows opened before it are then left open too.
bool closeCompanyWindows();
