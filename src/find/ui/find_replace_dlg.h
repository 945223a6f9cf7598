// SPDX-License-Identifier: GPL-3.0-or-later
// CFindReplaceDialog: the modeless find or find-and-replace dialog. It
// reports each press through notified() with the same flag values as the
// platform's dialog (FR_FINDNEXT, FR_REPLACE, FR_REPLACEALL, FR_DIALOGTERM,
// plus the option bits), and deletes itself after reporting FR_DIALOGTERM.
// Each text holds at most 127 bytes of UTF-8. Find Next, Replace and
// Replace All are disabled while the find text is empty.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "find/find_replace.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace lumbrel {

class CFindReplaceDialog : public QDialog, public FindReplaceDialog {
  Q_OBJECT

 public:
  CFindReplaceDialog(FindDialogKind kind, const std::string& findText, QWidget* parent = nullptr);

  std::string GetFindString() const override;
  std::string GetReplaceString() const override;
  unsigned GetFlags() const override { return m_flags; }

  QLineEdit* findField() const { return m_find; }
  QLineEdit* replaceField() const { return m_replace; }  // nullptr in the find-only dialog
  QCheckBox* wholeWordBox() const { return m_wholeWord; }
  QCheckBox* matchCaseBox() const { return m_matchCase; }
  QPushButton* findNextButton() const { return m_findNext; }
  QPushButton* replaceButton() const { return m_replaceOne; }
  QPushButton* replaceAllButton() const { return m_replaceAll; }
  QPushButton* cancelButton() const { return m_cancel; }

 signals:
  // A press; GetFlags tells which.
  void notified();

 protected:
  void done(int result) override;

 private:
  void Press(unsigned action);
  void Report(unsigned action);
  void LimitBytes(QLineEdit* edit, std::string& last);
  void UpdateButtons();

  unsigned m_flags = FR_HIDEUPDOWN;
  bool m_terminated = false;
  QLineEdit* m_find = nullptr;
  QLineEdit* m_replace = nullptr;
  QCheckBox* m_wholeWord = nullptr;
  QCheckBox* m_matchCase = nullptr;
  QPushButton* m_findNext = nullptr;
  QPushButton* m_replaceOne = nullptr;
  QPushButton* m_replaceAll = nullptr;
  QPushButton* m_cancel = nullptr;
  std::string m_lastFind, m_lastReplace;
};

// Makes the view's dialogs: owned by `owner` (so they close with it),
// shown modeless, every press passed to onNotify.
class QtFindDialogFactory : public FindDialogFactory {
 public:
  QtFindDialogFactory(QWidget* owner, std::function<void()> onNotify)
      : m_owner(owner), m_onNotify(std::move(onNotify)) {}
  FindReplaceDialog* CreateFindDialog(FindDialogKind kind, const std::string& findText) override;
  // The dialog last made, for the view to keep in a guarded pointer.
  CFindReplaceDialog* last() const { return m_last; }

 private:
  QWidget* m_owner;
  std::function<void()> m_onNotify;
  CFindReplaceDialog* m_last = nullptr;
};

}  // namespace lumbrel
