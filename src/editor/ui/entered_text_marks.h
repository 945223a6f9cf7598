// SPDX-License-Identifier: GPL-3.0-or-later
// Characters entered into a page kept as its bytes: what is typed, pasted
// as text or put in by an input method is UTF-8, and saved beside the
// page's own bytes it would make a file of two encodings. Each such
// character is marked in the text control (a hidden indicator, which moves
// with the text and goes with it on delete or undo), so a save can name
// the first one still there.
#pragma once

#include <QObject>
#include <optional>
#include <string>
#include <string_view>

#include "editor/edit_surface.h"


namespace lumbrel {

class CHtmlEdit;

class EnteredTextMarks : public QObject {
  Q_OBJECT

 public:
  explicit EnteredTextMarks(CHtmlEdit& edit);

  // Marks what is entered from now on (for a page kept as bytes), or stops;
  // stopping also forgets the marks. A text put in whole (a load) is never
  // marked.
  void SetMarking(bool on);
  bool IsMarking() const { return m_on; }

  struct Entered {
    Position pos = 0;
    std::string character;  // its UTF-8 bytes
  };
  // The first marked character still whole in `text`, the control's text.
  std::optional<Entered> First(std::string_view text) const;
  // The user chose to keep them: no mark is left.
  void Forget();

 private:
  void OnInserted(int pos, int type, const char* text, int length);

  CHtmlEdit& m_edit;
  bool m_on = false;
};

}  // namespace lumbrel
