// SPDX-License-Identifier: GPL-3.0-or-later
// CHtmlEdit: the text control of a document window. A QScintilla control
// driven through Scintilla messages, seen by the editing logic as a
// CEditSurface. It owns the completion list and its popup window, and sends
// every key through the keystroke handler before doing its own handling.
#pragma once

#include <Qsci/qsciscintilla.h>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assist/completion_list.h"
#include "assist/keystroke_handler.h"
#include "assist/word_lists.h"
#include "editor/char_steps.h"
#include "editor/edit_surface.h"
#include "editor/style_runs.h"
#include "editor/typing_step.h"
#include "editor/ui/idle_checkpoints.h"
#include "insert/ui/color_dialog_picker.h"

namespace lumbrel {

class CompletionPopup;
class PreeditOverlay;

class CHtmlEdit : public QsciScintilla, public CEditSurface {
  Q_OBJECT

 public:
  explicit CHtmlEdit(QWidget* parent = nullptr, const std::string& dataDir = ProgramDirectory());
  ~CHtmlEdit() override;

  // The styles at once, the keystroke checks' checkpoints once painted.
  void RecolorAll();
  const IdleCheckpoints& idleCheckpoints() const { return m_idleCheckpoints; }
  void HidePopup();
  // Shows and edits other's text from now on, with its modified flag.
  void ShareTextOf(CHtmlEdit& other);
  PopupMode popupMode() const { return m_handler->popupMode(); }
  CCompletionListDlg& popup() { return *m_popup; }
  KeystrokeHandler& handler() { return *m_handler; }
  CompletionPopup& popupWindow() { return *m_popupWindow; }
  // The input method's composition at the caret; nullptr before the first.
  const PreeditOverlay* preeditWindow() const { return m_preedit; }
  // The colour pick the handler uses; nullptr restores the colour dialog.
  void SetColorPicker(ColorPicker* picker) { m_picker.target = picker; }

  // CEditSurface
  std::string_view TextView() const override;
  std::string_view TextBefore(Position end) const override;
  Selection GetSel() const override;
  void SetSel(Position start, Position end) override;
  void ReplaceSel(std::string_view text, bool undoable) override;
  std::string GetSelText() const override;
  Position GetTextLength() const override;
  std::string GetTextRange(Position start, Position end) const;
  void SetSelectionStyle(const CharStyle& style) override;
  CharStyle GetStyleAt(Position pos) const override;
  CharStyle GetInsertionStyle() const override { return m_insertionStyle; }
  void ApplyStyles(Position start, std::span<const StyleId> styles) override;
  // The style numbers of [start, end), handed to take a chunk at a time in
  // order until it returns false.
  void ReadStyles(Position start, Position end, const std::function<bool(std::span<const char>)>& take) const;
  // Puts back style numbers kept as runs, from start on.
  void PutStyles(Position start, const StyleRuns& styles);
  void HideSelection(bool hide, bool permanent) override;
  bool IsSelectionHidden() const override { return m_selectionHidden; }
  void DefaultKey() override;
  void PostChar(int code) override;
  std::optional<Match> FindText(std::string_view what, Position from, bool matchCase,
                                bool wholeWord) const override;
  void ReplaceRanges(std::span<const Match> ranges, std::string_view with) override;
  // Whether a text is being put in whole (a load), not entered.
  bool IsPuttingWholeText() const { return *m_puttingWholeText; }
  Line GetLineCount() const override;
  std::string GetLine(Line line) const override;
  void SetText(std::string_view text) override;
  using CEditSurface::TakeText;
  void TakeText(std::size_t size, const std::function<bool(std::string&)>& next) override;
  bool GetModify() const override;
  void SetModify(bool modified) override;
  bool CanUndo() const override;
  void Undo() override;
  void Cut() override;
  void Copy() override;
  void Paste() override;
  bool CanPaste() const override;
  ScreenPoint GetCaretScreenPos() const override;
  void ShowMessage(const std::string& text) override;
  void SetDefaultFormat(const std::string& face, int twips, COLORREF colour) override;
  void SetTextLimit(Position bytes) override { m_textLimit = bytes; }
  Position GetTextLimit() const override { return m_textLimit; }

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  bool focusNextPrevChild(bool next) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  // Forwards to the picker set for tests, else to the colour dialog.
  struct PickerSwitch : ColorPicker {
    ColorPicker* target = nullptr;
    ColorDialogPicker dialog;
    std::optional<COLORREF> PickColor() override {
      return target ? target->PickColor() : dialog.PickColor();
    }
  };
  // What DefaultKey acts on: the key-down or character now being handled.
  struct CurrentMessage {
    enum Kind { None, KeyDown, Char } kind = None;
    int code = 0;
    QKeyEvent* keyEvent = nullptr;
  };
  // The styles of bytes a recorded deletion removed; undo puts them back,
  // since the control's undo brings back bytes only.
  struct DeletedStyles {
    Position pos;
    StyleRuns styles;
  };

  long Send(unsigned msg, unsigned long w = 0, long l = 0) const { return SendScintilla(msg, w, l); }
  void BindEditingKeys();
  // The Scintilla style number for a style, allocating one when new.
  int StyleNumber(const CharStyle& style);
  void DefineStyle(int number, const CharStyle& style);
  void DefineSharedStyles();
  void StyleRange(Position start, Position length, int number);
  // Replaces [start, end) with text as one change; false when refused.
  // Typed text joins the undo step of the text typed just before it.
  bool Replace(Position start, Position end, std::string_view text, bool undoable,
               std::optional<CharStyle> style = std::nullopt, bool typed = false);
  // Replaces the whole text with `size` bytes that `put` adds at the end.
  void PutWholeText(std::size_t size, const std::function<void()>& put);
  // After a change made with the undo collection off: the history before it
  // no longer fits the text.
  void EndUnrecordedChange(bool changed);
  void InsertTyped(std::string_view text);
  void DeliverKeyDown(int vk, QKeyEvent* e);
  void DeliverChar(int code);
  void OnModified(int position, int type, int length);
  void OnStyleNeeded(int position);
  // textChanged, once an operation's changes are all made.
  void ReportTextChange();
  struct ChangeScope {
    explicit ChangeScope(CHtmlEdit& edit);
    ~ChangeScope();
    CHtmlEdit& m_edit;
  };
  void InsertionStyleFromSelection();
  // After the mouse moved the selection: on whole characters, and the
  // insertion style by the rule SetSel follows.
  void SelectionFromMouse();
  // The caret and anchor moved off the inside of characters and CR LF pairs.
  void KeepSelectionOnCharacters();
  // Selects the one step Backspace (backward) or Delete removes at the caret.
  void SelectStepToDelete(bool backward);
  Nearby NearbyOf(Position p) const;
  // The composition an input method event brings, shown at the caret.
  void ShowPreedit(const QInputMethodEvent& e);
  // Lays the composition out in the caret's line, the rest of it after.
  void PlacePreedit();
  // Hides the composition and gives back the caret and the completion list.
  void EndPreedit();
  // Scrolls sideways to keep the composition's cursor in view.
  void KeepPreeditCursorInView();
  QFont FontOfStyle(int number) const;

  std::unique_ptr<CCompletionListDlg> m_popup;
  std::unique_ptr<CompletionPopup> m_popupWindow;
  PickerSwitch m_picker;
  std::unique_ptr<KeystrokeHandler> m_handler;
  CurrentMessage m_current;
  int m_handling = 0;  // key messages being handled, nested ones included
  CharStyle m_insertionStyle = STYLE_TEXT;
  COLORREF m_defaultColour = 0;
  bool m_selectionHidden = false;
  // Set by changes the undo history cannot show; shared by the controls
  // that show one text (ShareTextOf).
  std::shared_ptr<bool> m_forcedModify = std::make_shared<bool>(false);
  // Set while a whole text is put in, by any control showing this text.
  std::shared_ptr<bool> m_puttingWholeText = std::make_shared<bool>(false);
  Position m_textLimit = kTextLimit;
  int m_definedStyles = 0;  // entries of the shared style table defined here
  std::optional<CharStyle> m_deletedStyle;  // first byte of the last deletion
  std::vector<DeletedStyles> m_deletedStyles;
  std::vector<DeletedStyles> m_restyleAfterUndo;  // styled once the undo is done
  TypingStep m_typing;
  int m_changeScopes = 0;
  bool m_textChanged = false;
  mutable std::string m_nearbyBytes;  // NearbyOf's read
  PreeditOverlay* m_preedit = nullptr;  // a child of the viewport
  int m_caretStyle = -1;                // the control's own while it composes
  bool m_popupAside = false;            // the completion list hidden for a composition
  IdleCheckpoints m_idleCheckpoints{*this};
};

}  // namespace lumbrel
