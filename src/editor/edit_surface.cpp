// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/edit_surface.h"

#include <algorithm>
#include <cstdio>

namespace lumbrel {

// Gives the surface shared behaviour on top of its virtual text operations: default text intake,
// style lookup, debug printing and the observer list. The default intake joins the pieces and
// makes one SetText call; the TextPieces overload feeds it by popping pieces from the front until
// none is left.
void CEditSurface::TakeText(std::size_t size, const std::function<bool(std::string&)>& next) {
  std::string text, piece;
  text.reserve(size);
  while (next(piece)) text += piece;
  SetText(text);
}

void CEditSurface::TakeText(TextPieces text) {
  TakeText(text.size(), [&](std::string& piece) {
    if (text.Pieces().empty()) return false;
    piece = text.PopFront();
    return true;
  });
}

// Compares colour and bold together; the index serves as the id because kStyles follows StyleId's
// order.
std::optional<StyleId> StyleIdOf(const CharStyle& s) {
  for (int i = 0; i < 4; ++i)
    if (kStyles[i] == s) return static_cast<StyleId>(i);
  return std::nullopt;
}

std::ostream& operator<<(std::ostream& os, const CharStyle& s) {
  if (s == STYLE_TEXT) return os << "TEXT";
  if (s == STYLE_TAG) return os << "TAG";
  if (s == STYLE_VALUE) return os << "VALUE";
  if (s == STYLE_COMMENT) return os << "COMMENT";
  char buf[32];
  std::snprintf(buf, sizeof buf, "{%06X%s}", static_cast<unsigned>(s.colour), s.bold ? " bold" : "");
  return os << buf;
}

std::ostream& operator<<(std::ostream& os, const TextChange& c) {
  return os << "{at " << c.from << ", -" << c.removed << " +" << c.inserted << "}";
}

std::ostream& operator<<(std::ostream& os, const Selection& s) {
  return os << "(" << s.start << ", " << s.end << ")";
}

void CEditSurface::AddObserver(TextChangeObserver* o) { m_observers.push_back(o); }

// Erases every entry equal to o; an unknown pointer changes nothing.
void CEditSurface::RemoveObserver(TextChangeObserver* o) {
  m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), o), m_observers.end());
}

// Observers must not be added or removed from within OnTextChanged, as that would invalidate this
// loop's iterators.
void CEditSurface::NotifyTextChanged(const TextChange& change) {
  for (auto* o : m_observers) o->OnTextChanged(change);
}

}  // namespace lumbrel
