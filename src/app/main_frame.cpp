// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <memory>

#include "app/lock_keys.h"

#include "app/child_frame.h"
#include "app/encoding_pane.h"
#include "app/line_end_pane.h"
#include "app/help_window.h"
#include "app/mdi_layout.h"
#include "app/menu_pane.h"
#include "app/res_qt.h"
#include "app/window_list_menu.h"
#include "res/document_window_menu.h"
#include "editor/ui/lumbrel_view.h"

namespace lumbrel {

namespace {

// Keeps a toolbar button from showing a tooltip its command has none of.
class NoToolTip : public QObject {
 public:
  using QObject::QObject;
  // Returning true ends the event here, so the button never gets to show its tip; other events
  // pass through.
  bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::ToolTip; }
};

// Web addresses are left out and null data gives an empty list, which eventFilter takes as a drag
// to leave to the widget under it.
QStringList LocalFiles(const QMimeData* mime) {
  QStringList files;
  if (!mime || !mime->hasUrls()) return files;
  for (const QUrl& url : mime->urls())
    if (url.isLocalFile()) files.append(url.toLocalFile());
  return files;
}

// Marks a document window made while the main window was hidden.
constexpr char kPlaceOnShow[] = "lumbrelPlaceOnShow";

// Opens the status bar's menu: a key the text and the menus leave free.
constexpr Qt::Key kStatusBarMenuKey = Qt::Key_F8;

// How often the update handlers run besides the events that prompt them.
constexpr int kIdleUpdateMs = 250;

}  // namespace

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent), m_mdiArea(new QMdiArea(this)) {
  setCentralWidget(m_mdiArea);
  // Scroll bars reach a document window moved partly out of sight.
  m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setWindowTitle(LoadQString(IDR_MAINFRAME));
  setWindowIcon(LoadIcon(IDR_MAINFRAME));
  // Three quarters of the free screen each way: 1920 by 1080 gives 1440 by 810. With no screen
  // Qt's own size stays.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect avail = screen->availableGeometry();
    resize(avail.width() * 3 / 4, avail.height() * 3 / 4);
  }
  // The order matters: CreateMenus looks its entries up in m_actions, and ShowMenu needs the bars
  // that CreateMenus stored.
  CreateActions();
  CreateMenus();
  CreateAccelerators();
  ShowMenu(IDR_MAINFRAME);

  connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this] { UpdateCommandUI(); });
  connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { UpdateCommandUI(); });
  // The lock keys are only polled, so without this timer their panes would stay stale until some
  // other event caused an update.
  m_updateTimer = new QTimer(this);
  m_updateTimer->setInterval(kIdleUpdateMs);
  connect(m_updateTimer, &QTimer::timeout, this, [this] { UpdateCommandUI(); });
  m_updateTimer->start();

  // Files dropped anywhere on the window, the text included, are opened.
  setAcceptDrops(true);
  // Installed on the application because drag events go to the widget under the pointer, and a
  // dialog's Hide goes to the dialog; a filter on the frame alone would see neither.
  qApp->installEventFilter(this);
}

// Done before the base class deletes the child widgets, whose events could otherwise still reach a
// frame whose members are gone.
CMainFrame::~CMainFrame() { qApp->removeEventFilter(this); }

// False when a toolbar button lacks its action or picture, or there is no status bar; InitInstance
// then ends the start-up.
bool CMainFrame::OnCreate() {
  if (!CreateToolBar()) return false;
  if (!CreateStatusBar()) return false;
  UpdateCommandUI();
  return true;
}

// Until this is called both handlers are empty, and RouteCommand passes over them.
void CMainFrame::SetCommandHandlers(CommandHandler document, CommandHandler application) {
  m_docHandler = std::move(document);
  m_appHandler = std::move(application);
}

// Menu and toolbar share the action of a command, so enabling or checking it once changes both.
// The first recent-file id is left out of the loop, as it needs a placeholder and a row of entries
// instead.
void CMainFrame::CreateActions() {
  for (const CommandInfo& c : Commands()) {
    if (c.id == ID_FILE_MRU_FILE1) continue;
    auto* action = new QAction(Str(c.menuText), this);
    if (auto p = CommandPrompt(c.id)) {
      action->setStatusTip(Str(p->prompt));
      action->setToolTip(p->tooltip ? Str(*p->tooltip) : QString());
    }
    const int id = c.id;
    connect(action, &QAction::triggered, this, [this, id] { RouteCommand(id); });
    m_actions.insert(id, action);
  }
  // Qt flips the check mark itself on a click; UpdateCommandUI then sets it again from whether the
  // bar is really hidden.
  for (int id : {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR}) {
    m_actions[id]->setCheckable(true);
    m_actions[id]->setChecked(true);
  }

  // The recent-files entry: a grayed placeholder while the list is empty,
  // otherwise one entry per file.
  auto* placeholder = new QAction(Str(FindCommand(ID_FILE_MRU_FILE1)->menuText), this);
  placeholder->setEnabled(false);
  placeholder->setStatusTip(LoadQString(ID_FILE_MRU_FILE1));
  m_actions.insert(ID_FILE_MRU_FILE1, placeholder);
  // Entry i always sends ID_FILE_MRU_FILE1 + i, so only its text and visibility change later, in
  // SetRecentFiles.
  for (int i = 0; i < kRecentFileCount; ++i) {
    auto* action = new QAction(this);
    action->setStatusTip(LoadQString(ID_FILE_MRU_FILE1 + i));
    action->setVisible(false);
    connect(action, &QAction::triggered, this, [this, i] { RouteCommand(ID_FILE_MRU_FILE1 + i); });
    m_recentActions.append(action);
  }
}

// Calls itself for nested popups. At the recent-files id it adds the placeholder and all the
// hidden entries, so a later change of the list needs no rebuilding of the menu.
QMenu* CMainFrame::BuildPopup(int resource, const MenuItem& popup) {
  auto* menu = new QMenu(Str(popup.text), this);
  for (const MenuItem& item : popup.items) {
    switch (item.kind) {
      case MenuKind::Separator:
        menu->addSeparator();
        break;
      case MenuKind::Popup:
        menu->addMenu(BuildPopup(resource, item));
        break;
      case MenuKind::Command:
        menu->addAction(m_actions.value(item.id));
        if (item.id == ID_FILE_MRU_FILE1) menu->addActions(m_recentActions);
        break;
    }
  }
  // Update handlers run as a menu opens, as they always have.
  connect(menu, &QMenu::aboutToShow, this, [this] { UpdateCommandUI(); });
  return menu;
}

void CMainFrame::CreateMenus() {
  for (int resource : {IDR_MAINFRAME, IDR_LUMBRELTYPE}) {
    QList<QAction*> bar;
    for (const MenuItem& item : Menu(resource)) {
      if (item.kind == MenuKind::Popup) {
        QMenu* popup = BuildPopup(resource, item);
        m_popups[resource].append(popup);
        bar.append(popup->menuAction());
      } else if (item.kind == MenuKind::Command) {
        bar.append(m_actions.value(item.id));
      }
    }
    m_menuBars.insert(resource, bar);
  }
  // The Window menu lists the open document windows after its commands.
  new CWindowListMenu(m_popups[IDR_LUMBRELTYPE].value(4), m_mdiArea);
}

// An unknown resource or an index out of range gives null.
QMenu* CMainFrame::PopupMenu(int resource, int index) const { return m_popups.value(resource).value(index); }

void CMainFrame::ShowMenu(int resource) {
  // UpdateCommandUI comes here on each timer tick; without this test the menu bar would be emptied
  // and refilled every time.
  if (m_menuResource == resource) return;
  m_menuResource = resource;
  menuBar()->clear();
  menuBar()->addActions(m_menuBars.value(resource));
}

void CMainFrame::CreateAccelerators() {
  // One action per command of the accelerator table, always enabled so the
  // key is taken even while its command is not: accelerators never reach
  // the text. The command runs only when enabled.
  QList<int> done;
  for (const Accelerator& a : Accelerators()) {
    // A command with several keys has several rows, but its one action takes them all. A second
    // action with the same keys would make them ambiguous, and Qt would trigger neither.
    if (done.contains(a.command)) continue;
    done.append(a.command);
    auto* action = new QAction(this);
    action->setShortcuts(AcceleratorKeys(a.command));
    action->setShortcutContext(Qt::WindowShortcut);
    action->setData(a.command);
    const int id = a.command;
    connect(action, &QAction::triggered, this, [this, id] {
      UpdateCommandUI();
      if (IsEnabled(id)) RouteCommand(id);
    });
    addAction(action);
  }
  // The document windows' keys, for the active one.
  for (const Accelerator& a : DocumentWindowKeys()) {
    auto* action = new QAction(this);
    action->setShortcuts(AcceleratorKeys(a.command, DocumentWindowKeys()));
    action->setShortcutContext(Qt::WindowShortcut);
    // The child is looked up at the key press, since no document window exists yet when the keys
    // are set up.
    connect(action, &QAction::triggered, this, [this, command = a.command] {
      if (CChildFrame* child = ActiveChild()) child->OnSysCommand(command);
    });
    addAction(action);
  }
}

bool CMainFrame::CreateToolBar() {
  m_toolBar = new QToolBar(this);
  m_toolBar->setObjectName(QStringLiteral("toolBar"));
  m_toolBar->setWindowTitle(ProgramQText(ProgramText::ToolBarTitle));
  m_toolBar->setIconSize(QSize(kToolbarPictureWidth, kToolbarPictureHeight));
  m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  m_toolBar->setMovable(true);
  m_toolBar->setFloatable(true);
  m_toolBar->setAllowedAreas(Qt::AllToolBarAreas);
  auto* noTip = new NoToolTip(m_toolBar);
  int picture = 0;
  for (int id : ToolbarButtons()) {
    if (id == ID_SEPARATOR) {
      m_toolBar->addSeparator();
      continue;
    }
    QAction* action = m_actions.value(id);
    if (!action) return false;
    const Picture p = ToolbarPicture(picture++);
    if (p.width == 0) return false;
    action->setIcon(QIcon(QPixmap::fromImage(PictureImage(p))));
    m_toolBar->addAction(action);
    // Qt would fall back to the menu text; the button has no tooltip.
    if (auto prompt = CommandPrompt(id); !prompt || !prompt->tooltip) {
      if (QWidget* button = m_toolBar->widgetForAction(action)) button->installEventFilter(noTip);
    }
  }
  addToolBar(Qt::TopToolBarArea, m_toolBar);
  connect(m_toolBar, &QToolBar::visibilityChanged, this, [this] { UpdateCommandUI(); });
  return true;
}

bool CMainFrame::CreateStatusBar() {
  QStatusBar* bar = statusBar();
  if (!bar) return false;
  // The line-end pane to the left of the encoding pane.
  m_lineEndPane = new CLineEndPane(bar);
  bar->addPermanentWidget(m_lineEndPane);
  m_encodingPane = new CEncodingPane(bar);
  bar->addPermanentWidget(m_encodingPane);
  // The panes' menus from the keyboard.
  auto* paneKey = new QAction(this);
  paneKey->setShortcut(kStatusBarMenuKey);
  paneKey->setShortcutContext(Qt::WindowShortcut);
  connect(paneKey, &QAction::triggered, this, [this] { ShowStatusBarMenu(); });
  addAction(paneKey);
  for (int id : StatusIndicators()) {
    if (id == ID_SEPARATOR) continue;
    auto* pane = new QLabel(bar);
    pane->setObjectName(QStringLiteral("indicator%1").arg(id));
    pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pane->setAlignment(Qt::AlignCenter);
    pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(LoadQString(id)) + 8);
    bar->addPermanentWidget(pane);
  }
  return true;
}

void CMainFrame::ShowStatusBarMenu() {
  std::unique_ptr<QMenu> menu(CreateStatusBarMenu(statusBar(), this));
  if (menu->isEmpty()) return;
  // Above the first pane shown, where a click on it opens its menu; above
  // the bar's place while the bar is hidden.
  const CMenuPane* first = nullptr;
  for (const CMenuPane* pane : statusBar()->findChildren<CMenuPane*>())
    if (pane->isVisible() && !pane->text().isEmpty() && (!first || pane->x() < first->x())) first = pane;
  menu->exec(first ? MenuPositionAbove(first, menu->sizeHint())
                   : m_mdiArea->mapToGlobal(m_mdiArea->rect().bottomLeft()) - QPoint(0, menu->sizeHint().height()));
}

// The current window, unlike the active one, stays set while a dialog or another program has the
// focus, so commands keep their target. Null when there is none.
CChildFrame* CMainFrame::ActiveChild() const {
  return qobject_cast<CChildFrame*>(m_mdiArea->currentSubWindow());
}

CLumbrelView* CMainFrame::ActiveView() const {
  CChildFrame* child = ActiveChild();
  return child ? child->GetView() : nullptr;
}

void CMainFrame::AddChild(CChildFrame* child) {
  // At the next cascade step, as large as the steps leave room for.
  const int n = static_cast<int>(m_mdiArea->subWindowList().size());
  m_mdiArea->addSubWindow(child);
  if (isVisible())
    child->setGeometry(CascadeRect(ClientArea().size(), CascadeStep(child), n));
  else
    child->setProperty(kPlaceOnShow, true);
  connect(child, &QMdiSubWindow::windowStateChanged, this,
          [this] { QTimer::singleShot(0, this, [this] { UpdateFrameTitle(); }); });
  // The signal comes while the child is still being destroyed; waiting one turn of the event loop
  // lets it leave the window list before the update looks there.
  connect(child, &QObject::destroyed, this, [this] { QTimer::singleShot(0, this, [this] { UpdateCommandUI(); }); });
}

QRect CMainFrame::ClientArea() const { return m_mdiArea->viewport()->rect(); }

void CMainFrame::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Windows made before the first show are placed now that the bars have
  // taken their room.
  for (QMdiSubWindow* w : m_mdiArea->subWindowList()) {
    if (!w->property(kPlaceOnShow).toBool()) continue;
    // Cleared so that a later hide and show of the frame leaves the windows where the user put
    // them.
    w->setProperty(kPlaceOnShow, QVariant());
    w->setGeometry(CascadeRect(ClientArea().size(), CascadeStep(w), m_mdiArea->subWindowList().indexOf(w)));
  }
}

int CMainFrame::CascadeStep(const QMdiSubWindow* window) const {
  // One title bar with the frame above it: each caption stays in sight.
  const QStyle* s = window->style();
  return s->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window) +
         s->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window);
}

bool CMainFrame::IsEnabled(int id) const {
  // A recent entry is enabled exactly when SetRecentFiles made it visible. Other commands are
  // decided from whether a view is active and from that view's own answer, if it has one.
  if (IsRecentFileCommand(id)) {
    const int i = id - ID_FILE_MRU_FILE1;
    return i < m_recentActions.size() && m_recentActions[i]->isVisible();
  }
  CLumbrelView* view = ActiveView();
  return IsCommandEnabled(id, view != nullptr, view ? view->IsCommandEnabled(id) : std::nullopt);
}

// The first one to return true ends the search. With no document open, ID_FILE_NEW skips view and
// document handler, is declined by OnFrameCommand and reaches the application's OnAppCommand.
void CMainFrame::RouteCommand(int id) {
  if (CLumbrelView* view = ActiveView()) {
    if (view->HandleCommand(id)) return;
    if (m_docHandler && m_docHandler(id)) return;
  }
  if (OnFrameCommand(id)) return;
  if (m_appHandler) m_appHandler(id);
}

bool CMainFrame::OnFrameCommand(int id) {
  switch (id) {
    case ID_VIEW_TOOLBAR:
      // isHidden tells whether the bar itself was hidden, not whether it is on screen, so the
      // toggle also works while the frame is not shown.
      if (m_toolBar) m_toolBar->setVisible(m_toolBar->isHidden());
      break;
    case ID_VIEW_STATUS_BAR:
      statusBar()->setVisible(statusBar()->isHidden());
      break;
    case ID_WINDOW_CASCADE:
      Cascade();
      break;
    case ID_WINDOW_TILE_HORZ:
      TileHorizontally();
      break;
    case ID_WINDOW_ARRANGE:
      ArrangeIcons();
      break;
    case ID_HELP:
      OnHelp();
      break;
    // Reported as handled although nothing happens, so these ids go no further along the route.
    case ID_NEXT_PANE:
    case ID_PREV_PANE:
      break;  // document windows are never split
    default:
      return false;
  }
  UpdateCommandUI();
  return true;
}

// The minimised windows, left to right, and the sizes of their bars.
QList<QMdiSubWindow*> CMainFrame::Minimised(QList<QSize>* bars) const {
  QList<QMdiSubWindow*> windows;
  for (QMdiSubWindow* w : m_mdiArea->subWindowList()) {
    if (!w->isMinimized()) continue;
    windows.append(w);
    // Sizes are added in step with the windows; ArrangeIcons relies on this to pair rects[i] with
    // windows[i].
    if (bars) bars->append(w->size());
  }
  return windows;
}

// The area the other windows share: above the rows of minimised bars, so
// that none covers a scroll bar.
QRect CMainFrame::AreaForWindows() const {
  QList<QSize> bars;
  Minimised(&bars);
  return AreaAboveIcons(ClientArea(), bars);
}

void CMainFrame::Cascade() {
  ArrangeIcons();
  const QRect area = AreaForWindows();
  int n = 0;
  // Bottom to top, so the active window ends in front at the last step.
  for (QMdiSubWindow* w : m_mdiArea->subWindowList(QMdiArea::StackingOrder)) {
    // Minimised windows use up no step: with the middle one of three minimised, the others get
    // steps 0 and 1.
    if (w->isMinimized()) continue;
    // A maximised window has to be restored before it can take its place in the cascade.
    w->showNormal();
    w->setGeometry(CascadeRect(area.size(), CascadeStep(w), n++).translated(area.topLeft()));
  }
}

void CMainFrame::TileHorizontally() {
  ArrangeIcons();
  QList<QMdiSubWindow*> windows;
  for (QMdiSubWindow* w : m_mdiArea->subWindowList())
    if (!w->isMinimized()) windows.append(w);
  // One rectangle per window is needed, as rects[i] is read unchecked below. With every window
  // minimised the count is 0 and the loop does nothing.
  const QList<QRect> rects = TileRects(AreaForWindows(), static_cast<int>(windows.size()));
  for (int i = 0; i < windows.size(); ++i) {
    windows[i]->showNormal();
    windows[i]->setGeometry(rects[i]);
  }
}

void CMainFrame::ArrangeIcons() {
  QList<QSize> bars;
  const QList<QMdiSubWindow*> windows = Minimised(&bars);
  const QList<QRect> rects = IconRects(ClientArea(), bars);
  for (int i = 0; i < windows.size(); ++i) windows[i]->move(rects[i].topLeft());
}

void CMainFrame::UpdateCommandUI() {
  ShowMenu(ActiveChild() ? IDR_LUMBRELTYPE : IDR_MAINFRAME);
  for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
    if (it.key() == ID_FILE_MRU_FILE1) continue;
    it.value()->setEnabled(IsEnabled(it.key()));
  }
  if (m_toolBar) m_actions[ID_VIEW_TOOLBAR]->setChecked(!m_toolBar->isHidden());
  m_actions[ID_VIEW_STATUS_BAR]->setChecked(!statusBar()->isHidden());
  UpdateFrameTitle();
  UpdateIndicators();
  CLumbrelDoc* doc = ActiveView() ? ActiveView()->GetDocument() : nullptr;
  if (m_encodingPane) m_encodingPane->ShowDocument(doc);
  if (m_lineEndPane) m_lineEndPane->ShowDocument(doc);
}

// A lock that is off empties its pane rather than hiding it; a pane absent from the status bar is
// passed over.
void CMainFrame::UpdateIndicators() {
  const LockKeys keys = ReadLockKeys();
  const std::pair<int, bool> panes[] = {{ID_INDICATOR_KANA, keys.kana},
                                        {ID_INDICATOR_CAPS, keys.caps},
                                        {ID_INDICATOR_NUM, keys.num},
                                        {ID_INDICATOR_SCRL, keys.scroll}};
  for (const auto& [id, on] : panes)
    if (auto* pane = statusBar()->findChild<QLabel*>(QStringLiteral("indicator%1").arg(id)))
      pane->setText(on ? LoadQString(id) : QString());
}

void CMainFrame::UpdateFrameTitle() {
  const QString name = LoadQString(IDR_MAINFRAME);
  CChildFrame* child = ActiveChild();
  QString title = name;
  // With "a.html" active the title ends in " - a.html", or " - [a.html]" when that window is
  // maximised.
  if (child && child->isMaximized())
    title = QStringLiteral("%1 - [%2]").arg(name, child->windowTitle());
  else if (child)
    title = QStringLiteral("%1 - %2").arg(name, child->windowTitle());
  if (windowTitle() != title) setWindowTitle(title);
}

void CMainFrame::SetRecentFiles(const QStringList& paths) {
  for (int i = 0; i < m_recentActions.size(); ++i) {
    QAction* a = m_recentActions[i];
    const bool used = i < paths.size();
    a->setVisible(used);
    if (used) a->setText(Str(NumberedEntryText(i + 1, QDir::toNativeSeparators(paths[i]).toStdString())));
  }
  m_actions[ID_FILE_MRU_FILE1]->setVisible(paths.isEmpty());
}

// The first recent-file id gives the first entry, not the placeholder; an unknown id gives null.
QAction* CMainFrame::CommandAction(int id) const {
  if (IsRecentFileCommand(id)) return m_recentActions.value(id - ID_FILE_MRU_FILE1);
  return m_actions.value(id);
}

void CMainFrame::OnHelp() {
  if (!m_help) m_help = new CHelpWindow(this);
  m_help->ShowTopic(kHelpContext);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // Asked before anything closes, so a refusal leaves both this window and the help window open.
  if (m_canClose && !m_canClose()) {
    event->ignore();
    return;
  }
  if (m_help) m_help->close();
  QMainWindow::closeEvent(event);
}

// A dialog has gone. With no window manager nobody hands the keyboard back,
// and the keys would go nowhere until the window was clicked: the dialog
// still open below it, or else this window, takes it.
void CMainFrame::TakeBackActivation() {
  const QWidget* active = QApplication::activeWindow();
  // Nothing to do while a visible window has the keyboard, and a hidden or minimised frame must
  // not claim it. An active window already hidden counts as none.
  if ((active && active->isVisible()) || !isVisible() || isMinimized()) return;
  QWidget* modal = QApplication::activeModalWidget();
  (modal ? modal : this)->activateWindow();
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
  const auto type = event->type();
  if (type == QEvent::Hide) {
    auto* w = qobject_cast<QWidget*>(watched);
    // Only true dialogs count, not popups or tooltips. The check waits one turn of the event loop,
    // so that whoever takes the activation next has had the chance.
    if (w && w != this && w->isWindow() && w->windowType() == Qt::Dialog)
      QTimer::singleShot(0, this, [this] { TakeBackActivation(); });
    return QMainWindow::eventFilter(watched, event);
  }
  if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
    return QMainWindow::eventFilter(watched, event);
  auto* widget = qobject_cast<QWidget*>(watched);
  // Drags over dialogs and other windows stay theirs.
  if (!widget || widget->window() != this) return QMainWindow::eventFilter(watched, event);
  // Qt derives the drag-enter and drag-move events from QDropEvent, so the cast holds for all
  // three types let through above.
  auto* drop = static_cast<QDropEvent*>(event);
  const QStringList files = LocalFiles(drop->mimeData());
  if (files.isEmpty()) return QMainWindow::eventFilter(watched, event);
  // Enter and move are accepted too, or the drop would not follow. Copy tells the source to keep
  // its files, and returning true keeps the text view from inserting the names itself.
  drop->setDropAction(Qt::CopyAction);
  drop->accept();
  if (type == QEvent::Drop) emit filesDropped(files);
  return true;
}

}  // namespace lumbrel
