// SPDX-License-Identifier: GPL-3.0-or-later
// CMainFrame: the main window. It holds the document windows (a QMdiArea),
// the menu bar (menu 128 with no document window, 129 with one), the
// toolbar, the status bar and the accelerators, all built from the command
// table, and routes every command: the active view first, then the
// document, then the frame itself, last the application.
#pragma once

#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <vector>

#include "app/help_window.h"
#include "res/command_table.h"

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
class QToolBar;

namespace lumbrel {

class CChildFrame;
class CEncodingPane;
class CLineEndPane;
class CLumbrelView;

class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  // Takes the command id; true when it was handled.
  using CommandHandler = std::function<bool(int)>;

  explicit CMainFrame(QWidget* parent = nullptr);
  ~CMainFrame() override;

  // Builds the toolbar and the status bar; false when either cannot be made.
  bool OnCreate();

  // The document's commands (close, save, new window) and the application's
  // (new, open, recent files, about, exit).
  void SetCommandHandlers(CommandHandler document, CommandHandler application);
  // Asked before the main window closes; false keeps it open.
  void SetCanClose(std::function<bool()> canClose) { m_canClose = std::move(canClose); }

  void RouteCommand(int id);
  bool IsEnabled(int id) const;
  // Refreshes every action's enabled and checked state, the menu bar and
  // the titles, as the update handlers say.
  void UpdateCommandUI();

  // The action the menus and the toolbar show for a command.
  QAction* CommandAction(int id) const;
  QMdiArea* MdiArea() const { return m_mdiArea; }
  CChildFrame* ActiveChild() const;
  CLumbrelView* ActiveView() const;
  void AddChild(CChildFrame* child);
  // 128 or 129: the menu the bar shows.
  int MenuResource() const { return m_menuResource; }
  QToolBar* ToolBar() const { return m_toolBar; }
  CEncodingPane* EncodingPane() const { return m_encodingPane; }
  CLineEndPane* LineEndPane() const { return m_lineEndPane; }
  QMenu* PopupMenu(int resource, int index) const;

  // The recent files, most recent first (at most four are shown).
  void SetRecentFiles(const QStringList& paths);

  void OnHelp();
  CHelpWindow* HelpWindow() const { return m_help; }
  void UpdateFrameTitle();

 signals:
  void filesDropped(const QStringList& paths);

 protected:
  void closeEvent(QCloseEvent* event) override;
  // None: the bars have no menu of their own to show or hide them.
  QMenu* createPopupMenu() override { return nullptr; }
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void CreateActions();
  void CreateMenus();
  void CreateAccelerators();
  bool CreateToolBar();
  bool CreateStatusBar();
  // Shows each lock indicator's text while its lock is on.
  void UpdateIndicators();
  void TakeBackActivation();
  QMenu* BuildPopup(int resource, const MenuItem& popup);
  void ShowMenu(int resource);
  // The menu panes' entries, for the keyboard.
  void ShowStatusBarMenu();
  bool OnFrameCommand(int id);
  // The document windows' area, and what is left of it above the bars of
  // minimised windows.
  QRect ClientArea() const;
  QRect AreaForWindows() const;
  int CascadeStep(const QMdiSubWindow* window) const;
  QList<QMdiSubWindow*> Minimised(QList<QSize>* bars) const;
  void Cascade();
  void TileHorizontally();
  void ArrangeIcons();

  QMdiArea* m_mdiArea = nullptr;
  QToolBar* m_toolBar = nullptr;
  CEncodingPane* m_encodingPane = nullptr;
  CLineEndPane* m_lineEndPane = nullptr;
  QMap<int, QAction*> m_actions;
  QList<QAction*> m_recentActions;
  QMap<int, QList<QAction*>> m_menuBars;
  QMap<int, QList<QMenu*>> m_popups;
  int m_menuResource = 0;
  QTimer* m_updateTimer = nullptr;
  QPointer<CHelpWindow> m_help;
  CommandHandler m_docHandler;
  CommandHandler m_appHandler;
  std::function<bool()> m_canClose;
};

}  // namespace lumbrel
