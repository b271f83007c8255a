/*
 * Builds the main window and routes its actions to each feature's windows and tabs. The
 * constructor creates the connection and queries, then builds the menu band, the filter bar, the
 * tabs, the find bar and the status bar, wires the handlers, and only then opens the connection.
 * Almost every change ends in RefreshFilters, which reloads the filter bar and the shown tab,
 * remembers the chosen books and updates the status bar. The company, year and period are kept in
 * QSettings per database and user, so a later login can choose them again. showEntry jumps from a
 * trial balance line to the journal entry behind it.
 */
#include "app/Main.h"

#include "context/BookSelection.h"
#include "context/BookStores.h"
#include "context/FilterBar.h"
#include "context/PeriodStore.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "history/ChangeHistory.h"
#include "import/Import.h"
#include "journal/JournalEntriesTab.h"
#include "journal/VerifyJournal.h"
#include "setup/Accounts.h"
#include "setup/Companies.h"
#include "setup/CostCentres.h"
#include "setup/FinancialYears.h"
#include "standard/ColumnChooser.h"
#include "standard/DataGrid.h"
#include "standard/LinkLabel.h"
#include "standard/Plural.h"
#include "standard/Standard.h"
#include "standard/StringGrid.h"
#include "standard/WaitCursor.h"
#include "trialbalance/TrialBalanceTab.h"
#include "users/Access.h"
#include "users/CreateUser.h"
#include "users/Login.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QSplitter>
#include <QSqlDatabase>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// Set by the constructor before the connection opens, and cleared by the destructor or by a failed
// construction, so it never points at a window that is gone.
TfrmMain* frmMain = nullptr;

void InitApplication()
{
    // QSettings without arguments takes its storage place from these two names, so they also
    // decide where keepSelection writes.
    QCoreApplication::setApplicationName(QStringLiteral("Veldra Accounting"));
    QCoreApplication::setOrganizationName(QStringLiteral("Veldra"));
    QGuiApplication::setApplicationDisplayName(QString());
    ShowWaitCursorWhileDatabaseBusy();
    // The windows are laid out in pixels for an 8-point interface font: a caption sits
    // 16 pixels above its edit box, so a larger font would run into the frame above it.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // Runs only under a QApplication; a plain QCoreApplication has no widget font or style
        // sheet to set.
        QFont font = QApplication::font();
        font.setPointSize(8);
        QApplication::setFont(font);
        // Group boxes as the layouts expect them: the frame runs through the middle of
        // the title, leaving the first caption inside clear of it.
        qApp->setStyleSheet(QStringLiteral(
            "QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 6px; }"
            "QGroupBox::title { subcontrol-origin: margin; left: 7px; top: 0px; padding: 0 2px; }"));
    }
}

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    frmMain = this;
    // Each query below is parented to the window and named after its member, so findChild can
    // reach it by that name.
    fdcMain = new Connection(this);
    // The journal list's query is its tab's own, made with the tab.
    for (auto [member, name] : {std::pair{&qrWP_Users, "qrWP_Users"}, {&qrWP_UserMeta, "qrWP_UserMeta"},
             {&qrAccess, "qrAccess"}, {&qrCompanies, "qrCompanies"}, {&qrFinancialYears, "qrFinancialYears"},
             {&qrFinancialPeriods, "qrFinancialPeriods"}, {&qrCostCentres, "qrCostCentres"},
             {&qrAccounts, "qrAccounts"}, {&qrObjects, "qrObjects"},
             {&qrTransactionDetails, "qrTransactionDetails"}})
        *member = new Query(this, QLatin1String(name));
    // The order matters: buildWindow adds the filter bar to the layout of cbMain, which buildMenu
    // creates, and connectHandlers needs the widgets of both.
    buildMenu();
    buildWindow();
    connectHandlers();
    // Building the window opens the connection; a server out of reach stops here, and
    // the half-built window must not stay reachable as frmMain.
    try {
        // FormCreate closes and reopens this connection itself; this first open is what throws
        // when the server cannot be reached.
        fdcMain->open();
        FormCreate();
    } catch (...) {
        frmMain = nullptr;
        throw;
    }
}

TfrmMain::~TfrmMain()
{
    // Clears the global only when it still points here, so a newer window that has taken it over
    // stays reachable.
    if (frmMain == this)
        frmMain = nullptr;
}

void TfrmMain::buildMenu()
{
    // The action list is a bare QObject: its actions are added to no widget and reach the menus
    // only through the entry items below.
    amMain = named(new QObject(this), "amMain");
    auto action = [this](const char* name, const QString& caption, const QString& category) {
        auto* a = named(new QAction(caption, amMain), name);
        a->setProperty("category", category);
        return a;
    };
    acLogin = action("acLogin", QStringLiteral("Login"), QStringLiteral("User"));
    acCreateUser = action("acCreateUser", QStringLiteral("Create user"), QStringLiteral("User"));
    acExit = action("acExit", QStringLiteral("Exit"), QStringLiteral("User"));
    acCompanies = action("acCompanies", QStringLiteral("Companies"), QStringLiteral("Setup"));
    acAccess = action("acAccess", QStringLiteral("Access"), QStringLiteral("Setup"));
    acCostCentres = action("acCostCentres", QStringLiteral("Cost Centres"), QStringLiteral("Setup"));
    acFinancialYears = action("acFinancialYears", QStringLiteral("Financial Years"), QStringLiteral("Setup"));
    acImportJournalEntries
        = action("acImportJournalEntries", QStringLiteral("Import Journal Entries…"), QStringLiteral("File"));
    acChangeHistory = action("acChangeHistory", QStringLiteral("Change History"), QStringLiteral("Setup"));
    acVerifyJournalEntries
        = action("acVerifyJournalEntries", QStringLiteral("Verify Journal Entries"), QStringLiteral("Setup"));

    cbMain = named(new QWidget(this), "cbMain");
    auto* bands = new QVBoxLayout(cbMain);
    bands->setContentsMargins(0, 0, 0, 0);
    bands->setSpacing(0);
    ammbMain = named(new QMenuBar(cbMain), "ammbMain");
    bands->addWidget(ammbMain);
    // Menu entries carry their access keys; the actions keep their plain captions,
    // which the program compares (acLogin reads "Login" or "Logout").
    auto entry = [](QMenu* menu, QAction* a, const QString& text) {
        // Each menu item is its own action that forwards triggered to the listed action and copies
        // its enabled state and caption on every change. Example: "C&ost Centres" gives the key
        // "o", and follow puts '&' before the first "o" of "Cost Centres". When acLogin reads
        // "Logout", its key "L" lands at index 0, giving "&Logout".
        QAction* item = menu->addAction(text);
        item->setObjectName(a->objectName() + QStringLiteral("Item"));
        QObject::connect(item, &QAction::triggered, a, &QAction::trigger);
        auto follow = [item, a] {
            item->setEnabled(a->isEnabled());
            QString caption = a->text();
            // The access key of the entry stays on the same letter when the caption changes.
            const QString key = item->property("key").toString();
            // indexOf is case sensitive. A caption without the key letter shows no access key
            // rather than a wrong one.
            const int at = key.isEmpty() ? -1 : int(caption.indexOf(key));
            if (at >= 0)
                caption.insert(at, QLatin1Char('&'));
            item->setText(caption);
        };
        // Must be set before follow runs below. A text without '&' gives indexOf -1, so the key
        // becomes its first letter.
        item->setProperty("key", text.mid(text.indexOf(QLatin1Char('&')) + 1, 1));
        // The item is the context, so the link ends when the item is destroyed.
        QObject::connect(a, &QAction::changed, item, follow);
        follow();
    };
    QMenu* file = ammbMain->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    entry(file, acImportJournalEntries, QStringLiteral("&Import Journal Entries…"));
    QMenu* user = ammbMain->addMenu(QStringLiteral("&User"));
    user->setObjectName(QStringLiteral("mnuUser"));
    entry(user, acLogin, QStringLiteral("&Login"));
    entry(user, acCreateUser, QStringLiteral("&Create user"));
    user->addSeparator();
    entry(user, acExit, QStringLiteral("&Exit"));
    QMenu* setup = ammbMain->addMenu(QStringLiteral("&Setup"));
    setup->setObjectName(QStringLiteral("mnuSetup"));
    entry(setup, acCompanies, QStringLiteral("&Companies"));
    entry(setup, acAccess, QStringLiteral("&Access"));
    entry(setup, acCostCentres, QStringLiteral("C&ost Centres"));
    entry(setup, acFinancialYears, QStringLiteral("&Financial Years"));
    setup->addSeparator();
    entry(setup, acChangeHistory, QStringLiteral("C&hange History"));
    entry(setup, acVerifyJournalEntries, QStringLiteral("&Verify Journal Entries"));

    // These actions belong to the window with WindowShortcut, so their keys work wherever the
    // focus is in it, whether or not the View menu is open.
    auto keyed = [this](const char* name, const QString& caption, const QKeySequence& key) {
        auto* a = named(new QAction(caption, this), name);
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        return a;
    };
    acRefresh = keyed("acRefresh", QStringLiteral("&Refresh"), QKeySequence(Qt::Key_F5));
    acFind = keyed("acFind", QStringLiteral("&Find..."), QKeySequence(Qt::CTRL | Qt::Key_F));
    acFindNext = keyed("acFindNext", QStringLiteral("Find &Next"), QKeySequence(Qt::Key_F3));
    acFindPrevious
        = keyed("acFindPrevious", QStringLiteral("Find &Previous"), QKeySequence(Qt::SHIFT | Qt::Key_F3));
    acNewJournalEntry = keyed(
        "acNewJournalEntry", QStringLiteral("&New Journal Entry"), QKeySequence(Qt::CTRL | Qt::Key_N));
    acExportTrialBalance = keyed(
        "acExportTrialBalance", QStringLiteral("&Export Trial Balance"), QKeySequence(Qt::CTRL | Qt::Key_E));
    acPrint = keyed("acPrint", QStringLiteral("&Print..."), QKeySequence(Qt::CTRL | Qt::Key_P));
    QMenu* view = ammbMain->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("mnuView"));
    // Unlike the entries above, View holds the actions themselves, so their own captions carry the
    // '&' and the menu shows their keys.
    view->addActions({acRefresh, acFind, acFindNext, acFindPrevious});
    view->addSeparator();
    view->addActions({acNewJournalEntry, acExportTrialBalance, acPrint});
}

void TfrmMain::buildWindow()
{
    resize(1046, 531);

    // The filter bar creates the three combo boxes that BookSelection needs. The selection must
    // exist before the tabs are built, because books() dereferences it.
    pnlFilters = new FilterBar(m_session, cbMain);
    cbMain->layout()->addWidget(pnlFilters);
    setMenuWidget(cbMain);
    // The members under their designed names refer to the filter bar's widgets, so both paths
    // reach the same objects.
    lblCompany = pnlFilters->lblCompany;
    cbCompany = pnlFilters->cbCompany;
    lblFinancialYear = pnlFilters->lblFinancialYear;
    cbFinancialYear = pnlFilters->cbFinancialYear;
    lblFinancialPeriod = pnlFilters->lblFinancialPeriod;
    cbFinancialPeriod = pnlFilters->cbFinancialPeriod;
    bDates = pnlFilters->bDates;
    lblPeriodStartDate = pnlFilters->lblPeriodStartDate;
    lblPeriodEndDate = pnlFilters->lblPeriodEndDate;
    lblPeriodOpen = pnlFilters->lblPeriodOpen;
    m_selection = new BookSelection(cbCompany, cbFinancialYear, cbFinancialPeriod, this);
    m_selection->setObjectName(QStringLiteral("bookSelection"));
    m_session.setSelection(m_selection);
    pnlFilters->setSelection(m_selection);

    pcMain = named(new QTabWidget(this), "pcMain");
    setCentralWidget(pcMain);

    tsWelcome = named(new QWidget, "tsWelcome");
    lblWelcome = named(new LinkLabel(QStringLiteral("Welcome to Veldra Accounting.  For instructions on how "
                                                    "to create your first company, please click here."),
                           tsWelcome),
        "lblWelcome");
    // Placed by hand without a layout; addTab makes the page its parent.
    lblWelcome->move(17, 16);
    pcMain->addTab(tsWelcome, QStringLiteral("Welcome"));

    // Each tab receives a BookContext made of the session and the selection, which must both exist
    // by now.
    tsTrialBalance = new TrialBalanceTab(books());
    btnAccounts = tsTrialBalance->btnAccounts;
    sgTB = tsTrialBalance->sgTB;
    btnExportTrialBalance = tsTrialBalance->btnExportTrialBalance;
    pcMain->addTab(tsTrialBalance, QStringLiteral("Trial Balance"));

    tsJournalEntries = new JournalEntriesTab(books());
    btnNewJournalEntry = tsJournalEntries->btnNewJournalEntry;
    lblJournalEntryInfo = tsJournalEntries->lblJournalEntryInfo;
    dbgJournalEntries = tsJournalEntries->dbgJournalEntries;
    qrTransactions = tsJournalEntries->qrTransactions;
    pcMain->addTab(tsJournalEntries, QStringLiteral("Journal Entries"));

    tbFind = named(new QToolBar(QStringLiteral("Find"), this), "tbFind");
    tbFind->setMovable(false);
    tbFind->addWidget(new QLabel(QStringLiteral(" Find: "), tbFind));
    edtFind = named(new QLineEdit(tbFind), "edtFind");
    edtFind->setMaximumWidth(260);
    edtFind->setPlaceholderText(QStringLiteral("Number or description"));
    tbFind->addWidget(edtFind);
    lblFindResult = named(new QLabel(tbFind), "lblFindResult");
    tbFind->addWidget(lblFindResult);
    // The close button is this action's tool button on the bar, so Escape and a click run the same
    // handler.
    acCloseFind = named(new QAction(style()->standardIcon(QStyle::SP_TitleBarCloseButton),
                            QStringLiteral("Close Find"), this),
        "acCloseFind");
    acCloseFind->setToolTip(QStringLiteral("Close the find bar (Esc)"));
    acCloseFind->setShortcut(QKeySequence(Qt::Key_Escape));
    acCloseFind->setShortcutContext(Qt::WindowShortcut);
    // Only while the bar shows, so that Escape means nothing else in the window otherwise.
    acCloseFind->setEnabled(false);
    addAction(acCloseFind);
    tbFind->addAction(acCloseFind);
    btnCloseFind = named(qobject_cast<QToolButton*>(tbFind->widgetForAction(acCloseFind)), "btnCloseFind");
    // The find bar stays hidden until acFind shows it; findInShownTab does nothing while it is
    // hidden.
    addToolBar(Qt::BottomToolBarArea, tbFind);
    tbFind->hide();

    lblStatusUser = named(new QLabel(this), "lblStatusUser");
    lblStatusServer = named(new QLabel(this), "lblStatusServer");
    lblStatusRefresh = named(new QLabel(this), "lblStatusRefresh");
    // Permanent widgets are added left to right, so the refresh time sits before the user and the
    // server.
    for (QLabel* part : {lblStatusRefresh, lblStatusUser, lblStatusServer})
        statusBar()->addPermanentWidget(part);

    // The window may not shrink past the whole filter bar, the whole tab captions and each
    // tab's buttons beside a grid of 50 pixels: the layouts make that its minimum size.
    pnlFilters->setMinimumWidth(std::max(pnlFilters->minimumWidth(), pcMain->tabBar()->sizeHint().width()));
    // For each tab, the union of its direct children's rectangles, with every grid or splitter
    // counted as 50 by 50 at its position. Example: a button at x 900 with width 75 has right()
    // 974, which gives a minimum width of 974 + 1 + 8 = 983.
    for (QWidget* tab : {static_cast<QWidget*>(tsTrialBalance), static_cast<QWidget*>(tsJournalEntries)}) {
        QRect used;
        for (QWidget* child : tab->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            // A part that follows a grid (its total row) takes the grid's room, not its own.
            if (!child->property("followsGrid").toBool())
                used |= qobject_cast<QAbstractItemView*>(child) || qobject_cast<QSplitter*>(child)
                    ? QRect(child->pos(), QSize(50, 50))
                    : child->geometry();
        // right() and bottom() are the last pixel inside the rectangle, so adding 1 turns them
        // into a size; 8 pixels are left as margin.
        tab->setMinimumSize(used.right() + 1 + 8, used.bottom() + 1 + 8);
    }
    // The main window's layout leaves its menu band's width out of its minimum.
    const QSize band = cbMain->minimumSizeHint(), pages = pcMain->minimumSizeHint();
    // The menu band and the pages are stacked, so their heights add while the wider of the two
    // sets the width.
    setMinimumSize(std::max(band.width(), pages.width()), band.height() + pages.height());
}

void TfrmMain::connectHandlers()
{
    // Every handler here goes through connectGuarded with the window as its context; only
    // statusMessage at the end uses a plain connect.
    auto on
        = [this](auto* sender, auto signal, auto handler) { connectGuarded(sender, signal, this, handler); };
    on(acLogin, &QAction::triggered, [this] { acLoginExecute(); });
    on(acCreateUser, &QAction::triggered, [this] { acCreateUserExecute(); });
    on(acAccess, &QAction::triggered, [this] { acAccessExecute(acAccess); });
    on(acExit, &QAction::triggered, [this] { acExitExecute(); });
    on(acCompanies, &QAction::triggered, [this] { acCompaniesExecute(acCompanies); });
    // The filter bar's links open the same windows as the menu; only the Sender passed on differs.
    on(lblCompany, &LinkLabel::clicked, [this] { acCompaniesExecute(lblCompany); });
    on(acCostCentres, &QAction::triggered, [this] { acCostCentresExecute(acCostCentres); });
    on(acFinancialYears, &QAction::triggered, [this] { acFinancialYearsExecute(acFinancialYears); });
    on(acImportJournalEntries, &QAction::triggered,
        [this] { acImportJournalEntriesExecute(acImportJournalEntries); });
    on(lblFinancialYear, &LinkLabel::clicked, [this] { acFinancialYearsExecute(lblFinancialYear); });
    on(acChangeHistory, &QAction::triggered, [this] { acChangeHistoryExecute(acChangeHistory); });
    on(acVerifyJournalEntries, &QAction::triggered,
        [this] { acVerifyJournalEntriesExecute(acVerifyJournalEntries); });
    on(lblFinancialPeriod, &LinkLabel::clicked, [this] { lblFinancialPeriodClick(lblFinancialPeriod); });
    on(lblWelcome, &LinkLabel::clicked, [this] { lblWelcomeClick(); });
    on(btnAccounts, &QPushButton::clicked, [this] { btnAccountsClick(btnAccounts); });
    on(sgTB, &QAbstractItemView::doubleClicked, [this] { btnAccountsClick(sgTB); });
    on(btnExportTrialBalance, &QPushButton::clicked,
        [this] { btnExportTrialBalanceClick(btnExportTrialBalance); });
    on(btnNewJournalEntry, &QPushButton::clicked, [this] { btnNewJournalEntryClick(btnNewJournalEntry); });
    // Reverse and copy refresh only when the tab reports that they made a change.
    on(tsJournalEntries->btnReverseJournalEntry, &QPushButton::clicked, [this] {
        if (tsJournalEntries->reverseJournalEntry())
            RefreshFilters(tsJournalEntries->btnReverseJournalEntry);
    });
    on(tsJournalEntries->btnCopyJournalEntry, &QPushButton::clicked, [this] {
        if (tsJournalEntries->copyJournalEntry())
            RefreshFilters(tsJournalEntries->btnCopyJournalEntry);
    });
    // activated fires only on a user's choice, so chooseBooks selecting ids in code does not
    // refresh once per box.
    for (QComboBox* box : {cbCompany, cbFinancialYear, cbFinancialPeriod})
        on(box, &QComboBox::activated, [this, box] { RefreshFilters(box); });
    // Programmatic switches through showTab and setTabShown block this signal, so only a user's
    // tab change refreshes here.
    on(pcMain, &QTabWidget::currentChanged, [this] { RefreshFilters(pcMain); });
    // Window shortcuts work before any login, so each keyed handler checks the session itself.
    on(acRefresh, &QAction::triggered, [this] {
        if (m_session.loggedIn())
            RefreshFilters(acRefresh);
    });
    on(acFind, &QAction::triggered, [this] {
        if (!m_session.loggedIn())
            return;
        tbFind->show();
        acCloseFind->setEnabled(true);
        edtFind->setFocus(Qt::ShortcutFocusReason);
        edtFind->selectAll();
    });
    on(acCloseFind, &QAction::triggered, [this] { closeFind(); });
    on(acFindNext, &QAction::triggered, [this] { findInShownTab(true, true); });
    on(acFindPrevious, &QAction::triggered, [this] { findInShownTab(false, true); });
    // Typing searches from the current row and does not move past it. Enter and F3 move on to the
    // next match.
    on(edtFind, &QLineEdit::textEdited, [this] { findInShownTab(true, false); });
    on(edtFind, &QLineEdit::returnPressed, [this] { findInShownTab(true, true); });
    // showTab does not refresh, so the explicit refresh loads the journal tab before the new entry
    // window opens.
    on(acNewJournalEntry, &QAction::triggered, [this] {
        if (!m_session.loggedIn())
            return;
        showTab(tsJournalEntries);
        RefreshFilters(acNewJournalEntry);
        btnNewJournalEntryClick(acNewJournalEntry);
    });
    // The export and print keys act only while the trial balance is the shown tab; elsewhere they
    // do nothing.
    on(acExportTrialBalance, &QAction::triggered, [this] {
        if (m_session.loggedIn() && pcMain->currentWidget() == tsTrialBalance)
            btnExportTrialBalanceClick(acExportTrialBalance);
    });
    on(tsTrialBalance, &TrialBalanceTab::entryChosen,
        [this](int companyId, const QString& companyName, qint64 number, const QDate& date) {
            showEntry(companyId, companyName, number, date);
        });
    on(acPrint, &QAction::triggered, [this] {
        if (m_session.loggedIn() && pcMain->currentWidget() == tsTrialBalance)
            tsTrialBalance->printTrialBalance();
    });
    connect(tsTrialBalance, &TrialBalanceTab::statusMessage, this,
        [this](const QString& message) { statusBar()->showMessage(message); });
}

void TfrmMain::FormCreate()
{
    // The column choosers are enabled only after LoadForm has applied the saved layout.
    LoadForm(this);
    // After the layout's widths: the columns the user hid stay hidden.
    enableColumnChooser(sgTB);
    enableColumnChooser(dbgJournalEntries);
    IniForm(this, false);
    fdcMain->close();
    fdcMain->open();
    Logout();
}

void TfrmMain::FormClose() { SaveForm(this); }

// Every close through the window saves its layout; acExitExecute leaves by a different path and
// saves nothing.
void TfrmMain::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
}

void TfrmMain::acExitExecute()
{
    // Ends the event loop without closing the window, so no layout is saved.
    QCoreApplication::exit(0);
}

void TfrmMain::lblWelcomeClick() { Browse(helpUrl(QStringLiteral("/blog/welcome-to-veldra-accounting"))); }

void TfrmMain::showTab(QWidget* tab)
{
    // Without the blocker, currentChanged would run RefreshFilters. RefreshFilterstsTrialBalance
    // calls showTab(tsWelcome) from inside a refresh, so that would re-enter it. Callers that need
    // fresh data refresh afterwards, as acNewJournalEntry does.
    QSignalBlocker block(pcMain);
    pcMain->setCurrentWidget(tab);
}

void TfrmMain::setTabShown(QWidget* tab, bool shown)
{
    // Hiding the shown tab moves the current index; the blocker keeps that move from running a
    // refresh.
    QSignalBlocker block(pcMain);
    pcMain->setTabVisible(pcMain->indexOf(tab), shown);
}

// The members the design names, each handing over to its feature ----------------------

void TfrmMain::acLoginExecute()
{
    // The caption is the login state: any text other than "Login" logs out. The modal dialog calls
    // Login with the chosen user id through the callback.
    if (acLogin->text() == QLatin1String("Login")) {
        TfrmLogin frmLogin([this](int userId) { Login(userId); }, this);
        frmLogin.exec();
    } else {
        Logout();
    }
}

void TfrmMain::acCreateUserExecute()
{
    TfrmCreateUser frmCreateUser(this);
    frmCreateUser.exec();
}

void TfrmMain::acAccessExecute(QObject* Sender)
{
    // The administrator's own company list may have changed.
    if (openAccess(books(), qrAccess, this))
        RefreshFilters(Sender);
}

int TfrmMain::AccessToInt(const QString& Access) { return accessToInt(Access); }

bool TfrmMain::TestAccess(const QString& field, const QString& access)
{
    return m_session.TestAccess(field, access);
}

bool TfrmMain::TestSetupAccess() { return m_session.TestSetupAccess(); }

void TfrmMain::RefreshFilters(QObject* Sender)
{
    // A window that logout closed returns to its opener, which refreshes: with nobody
    // logged in there are no books to read.
    if (!m_session.loggedIn())
        return;
    // One wait cursor for the whole refresh, not a flicker between its statements.
    WaitCursor wait;
    QElapsedTimer took;
    took.start();
    // The filter bar is reloaded first, so the tab refresh below reads the current selection. Only
    // the shown tab is reloaded; on the welcome tab nothing further loads.
    pnlFilters->refresh();
    if (pcMain->currentWidget() == tsTrialBalance)
        RefreshFilterstsTrialBalance(Sender);
    else if (pcMain->currentWidget() == tsJournalEntries)
        RefreshFilterstsJournalEntries(Sender);
    m_selection->announceChange();
    // Each refresh stores the current books, so the last one before logout is what keptSelection
    // reads at the next login.
    keepSelection();
    showStatus(took.elapsed());
}

void TfrmMain::closeFind()
{
    // Disabling acCloseFind also frees Escape for the rest of the window.
    tbFind->hide();
    acCloseFind->setEnabled(false);
    lblFindResult->clear();
    if (pcMain->currentWidget() == tsTrialBalance)
        sgTB->setFocus(Qt::OtherFocusReason);
    else if (pcMain->currentWidget() == tsJournalEntries)
        dbgJournalEntries->setFocus(Qt::OtherFocusReason);
}

void TfrmMain::findInShownTab(bool forward, bool again)
{
    // Returns when the bar is hidden, so F3 does nothing until Ctrl+F has shown it. An empty text
    // only clears the result label.
    const QString text = edtFind->text();
    if (!tbFind->isVisible() || text.isEmpty()) {
        lblFindResult->clear();
        return;
    }
    bool found = false;
    if (pcMain->currentWidget() == tsTrialBalance)
        found = tsTrialBalance->findRow(text, forward, again);
    else if (pcMain->currentWidget() == tsJournalEntries)
        found = tsJournalEntries->findRow(text, forward, again);
    // The label is cleared on a match and names a miss; the leading spaces separate it from the
    // edit box.
    lblFindResult->setText(found ? QString() : QStringLiteral("  Not found"));
}

namespace {
// Example: database "books" and user 7 give "selection/books/7". Without a current connection the
// database part is empty.
QString selectionKey(int userId)
{
    const Connection* c = Connection::current();
    return QStringLiteral("selection/%1/%2").arg(c ? c->database().databaseName() : QString()).arg(userId);
}
}

void TfrmMain::keepSelection()
{
    // Nothing is stored when logged out or while the company box is empty (index -1). The company
    // box id is 0 under "All".
    if (!m_session.loggedIn() || cbCompany->currentIndex() < 0)
        return;
    QSettings settings;
    const QString key = selectionKey(m_session.userId());
    settings.setValue(key + QStringLiteral("/company"), m_selection->companyBoxId());
    settings.setValue(key + QStringLiteral("/year"), m_selection->yearId());
    settings.setValue(key + QStringLiteral("/period"), m_selection->periodId());
}

std::optional<TfrmMain::KeptSelection> TfrmMain::keptSelection() const
{
    QSettings settings;
    const QString key = selectionKey(m_session.userId());
    // The company key decides whether a selection was kept; year and period read as 0 when absent.
    if (!settings.contains(key + QStringLiteral("/company")))
        return std::nullopt;
    return KeptSelection{settings.value(key + QStringLiteral("/company")).toInt(),
        settings.value(key + QStringLiteral("/year")).toInt(),
        settings.value(key + QStringLiteral("/period")).toInt()};
}

void TfrmMain::restoreSelection(const std::optional<KeptSelection>& kept)
{
    if (!kept)
        return;
    // A login with nothing kept returns above, and the login's own choice stands.
    const auto [company, year, period] = *kept;
    // Most logins land where the user left off: the login's own refresh has done the work.
    if (company == m_selection->companyBoxId() && year == m_selection->yearId()
        && period == m_selection->periodId())
        return;
    // All three or nothing: a company no longer allowed, a year or period removed leave
    // the choice the login made.
    chooseBooks(company, year, period);
}

bool TfrmMain::chooseBooks(int company, int year, int period)
{
    // Every check runs before anything is selected, so a failure leaves the boxes as they were.
    if (cbCompany->findData(company) < 0)
        return false;
    // Company 0 is "All", so the years of every listed company count. Example: company 0 with
    // companies 3 and 5 listed checks the year against the years of both.
    const QList<int> companies = company == 0 ? m_selection->companyIds() : QList<int>{company};
    const QList<ComboItem> years = YearStore::listedFor(companies);
    if (std::none_of(years.begin(), years.end(), [year](const ComboItem& y) { return y.id == year; }))
        return false;
    const QList<StoredPeriod> periods = PeriodStore::ofYear(year);
    if (std::none_of(
            periods.begin(), periods.end(), [period](const StoredPeriod& p) { return p.id == period; }))
        return false;
    // Each box is refilled by the one above it before its id is chosen: the year box depends on
    // the company, and the period box on the year. One refresh follows at the end.
    selectId(cbCompany, company);
    pnlFilters->refreshYears();
    selectId(cbFinancialYear, year);
    pnlFilters->refreshPeriods();
    selectId(cbFinancialPeriod, period);
    RefreshFilters();
    return true;
}

void TfrmMain::showEntry(int companyId, const QString& companyName, qint64 number, const QDate& date)
{
    // Under "All" the entry is listed among the others; else its own company is chosen.
    const int company = m_selection->isAll() && m_selection->companyIds().contains(companyId) ? 0 : companyId;
    QList<int> yearIds;
    for (const ComboItem& y : YearStore::listedFor(QList<int>{companyId}))
        yearIds << y.id;
    // The period is searched only among the years listed for the entry's company, so a year that
    // cannot be chosen yields no period.
    const std::optional<StoredPeriod> period = PeriodStore::containing(date, yearIds);
    // The tab is shown before chooseBooks, so its refresh loads the journal list. On failure the
    // list is refreshed as it stands and a message names the entry.
    showTab(tsJournalEntries);
    if (!period || !chooseBooks(company, period->yearId, period->id)) {
        RefreshFilters();
        Boodskap(QStringLiteral("JE %1 of %2 lies in no financial period you can choose.")
                     .arg(number)
                     .arg(companyName));
        return;
    }
    // The window is brought forward because the request may come from another window.
    tsJournalEntries->selectEntry(companyName, number);
    activateWindow();
    raise();
}

void TfrmMain::showStatus(qint64 milliseconds)
{
    lblStatusUser->setText(m_session.loggedIn() ? QStringLiteral("User: ") + m_session.loginName()
                                                : QStringLiteral("Not logged in"));
    const QSqlDatabase db = fdcMain->database();
    // QSqlDatabase gives port -1 when none is set, which shows as "host:-1".
    lblStatusServer->setText(QStringLiteral("Server: %1:%2").arg(db.hostName()).arg(db.port()));
    int rows = 0;
    if (pcMain->currentWidget() == tsTrialBalance)
        rows = sgTB->rowCount() - 1;
    else if (pcMain->currentWidget() == tsJournalEntries)
        rows = qrTransactions->recordCount();
    // The welcome tab loads nothing, so it shows no count.
    lblStatusRefresh->setText(pcMain->currentWidget() == tsWelcome
            ? QString()
            : QStringLiteral("%1 %2 in %3 s")
                  .arg(rows)
                  .arg(nounFor(rows, QStringLiteral("row"), QStringLiteral("rows")),
                      QString::number(milliseconds / 1000.0, 'f', 2)));
}

// These members keep the designed names and forward to the filter bar and the selection, which
// hold the work.
void TfrmMain::RefreshFilterscbCompanies() { pnlFilters->refreshCompanies(); }

void TfrmMain::RefreshFilterscbFinancialYear() { pnlFilters->refreshYears(); }

int TfrmMain::RefreshFiltersSelectFinancialYear() { return pnlFilters->selectYearOfToday(); }

void TfrmMain::RefreshFilterscbFinancialPeriod() { pnlFilters->refreshPeriods(); }

void TfrmMain::RefreshFiltersFinancialPeriodInformation() { pnlFilters->refreshPeriodInformation(); }

QString TfrmMain::SelCompany() { return QString::number(m_selection->companyBoxId()); }

std::optional<int> TfrmMain::selectedCompanyId() const { return m_selection->companyId(); }

QList<int> TfrmMain::selectedCompanyIds() const { return m_selection->companyIds(); }

QStringList TfrmMain::companyCondition(const QString& column, bool leadingBlank) const
{
    return m_selection->companyCondition(column, leadingBlank);
}

void TfrmMain::RefreshFilterstsTrialBalance(QObject*)
{
    // A tab that cannot load shows the welcome tab instead. showTab keeps that switch from
    // starting another refresh.
    if (!tsTrialBalance->refresh())
        showTab(tsWelcome);
}

void TfrmMain::MaakTotaleOpNaBo(int RowCounter, int Col, const Money& NewValue)
{
    tsTrialBalance->MaakTotaleOpNaBo(RowCounter, Col, NewValue);
}

void TfrmMain::btnExportTrialBalanceClick(QObject*) { tsTrialBalance->exportTrialBalance(); }

void TfrmMain::RefreshFilterstsJournalEntries(QObject*)
{
    if (!tsJournalEntries->refresh())
        showTab(tsWelcome);
}

void TfrmMain::btnNewJournalEntryClick(QObject* Sender)
{
    if (tsJournalEntries->newJournalEntry())
        RefreshFilters(Sender);
}

void TfrmMain::acImportJournalEntriesExecute(QObject* Sender)
{
    // The journal list and the trial balance show what was imported.
    if (openImport(books(), this))
        RefreshFilters(Sender);
}

void TfrmMain::acCompaniesExecute(QObject* Sender)
{
    // Refreshes whatever the companies window returns, because the company list feeds the filter
    // bar itself.
    openCompanies(books(), qrCompanies, this);
    RefreshFilters(Sender);
}

void TfrmMain::acCostCentresExecute(QObject* Sender)
{
    if (openCostCentres(books(), qrCostCentres, this))
        RefreshFilters(Sender);
}

void TfrmMain::btnAccountsClick(QObject* Sender)
{
    // The accounts window also receives the trial balance grid.
    if (openAccounts(books(), qrAccounts, *sgTB, this))
        RefreshFilters(Sender);
}

void TfrmMain::acFinancialYearsExecute(QObject* Sender)
{
    if (openFinancialYears(books(), qrFinancialYears, this))
        RefreshFilters(Sender);
}

// Reading the history and verifying the entries change nothing: no refresh follows.
void TfrmMain::acChangeHistoryExecute(QObject*) { openChangeHistory(books(), this); }

void TfrmMain::acVerifyJournalEntriesExecute(QObject*) { verifyJournalEntries(books(), this); }

void TfrmMain::lblFinancialPeriodClick(QObject* Sender)
{
    // Refreshes only when the year was edited, so the period dates and open state in the filter
    // bar follow.
    if (editSelectedYear(books(), this))
        RefreshFilters(Sender);
}
