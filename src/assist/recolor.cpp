#include "assist/recolor.h"

#include <algorithm>

#include "assist/tag_scanner.h"

namespace lumbrel {

namespace {

constexpr auto npos = std::string_view::npos;

// The tag-context scan carried forward through the text: each quote asks the
// context at a later position than the one before it, so the state is
// advanced, never rescanned from the start.
class ForwardScan {
 public:
  explicit ForwardScan(std::string_view t) : m_t(t) {}
  TagContext At(Position c) {
    const Position target = std::max<Position>(c - 3, 0);
    if (target > m_pos) {
      AdvanceScan(m_state, m_t, m_pos, target);
      m_pos = target;
    }
    return FinishScan(m_state, m_t, c);
  }

 private:
  std::string_view m_t;
  ScanState m_state;
  Position m_pos = 0;
};

void Fill(std::vector<StyleId>& styles, std::size_t from, std::size_t to, StyleId id) {
  std::fill(styles.begin() + from, styles.begin() + to, id);
}

// From each "<" to the first ">" after it, both included.
void TagPass(std::string_view t, std::vector<StyleId>& styles) {
  for (std::size_t s = 0;;) {
    const std::size_t a = t.find('<', s);
    if (a == npos) return;
    const std::size_t b = t.find('>', a);
    if (b == npos) return;
    Fill(styles, a, b + 1, StyleId::Tag);
    s = b + 1;
  }
}

// The bytes between a + 4 and b, where b is the first "-->" from the "<" of
// "<!--": reversed when the two markers share hyphens.
void CommentPass(std::string_view t, std::vector<StyleId>& styles) {
  for (std::size_t s = 0;;) {
    const std::size_t a = t.find("<!--", s);
    if (a == npos) return;
    const std::size_t b = t.find("-->", a);
    if (b == npos) return;
    Fill(styles, std::min(a + 4, b), std::max(a + 4, b), StyleId::Comment);
    s = b + 1;
  }
}

// A value opens at a quote that stands inside a tag and closes at the next
// quote of its kind; the search goes on `resume` bytes after the closing one.
void ValuePass(std::string_view t, std::vector<StyleId>& styles, char quote, std::size_t resume) {
  ForwardScan scan(t);
  for (std::size_t s = 0;;) {
    const std::size_t q = t.find(quote, s);
    if (q == npos) return;
    if (scan.At(static_cast<Position>(q)) != TC_TAG) {
      s = q + 1;
      continue;
    }
    const std::size_t e = t.find(quote, q + 1);
    if (e == npos) return;
    Fill(styles, q, e + 1, StyleId::Value);
    s = e + resume;
  }
}

}  // namespace

std::vector<StyleId> ComputeRecolorStyles(std::string_view t) {
  std::vector<StyleId> styles(t.size(), StyleId::Text);
  TagPass(t, styles);
  CommentPass(t, styles);
  ValuePass(t, styles, '\'', 2);
  ValuePass(t, styles, '"', 1);
  return styles;
}

void RecolorAll(CEditSurface& s) {
  const Selection sel = s.GetSel();
  const std::vector<StyleId> styles = ComputeRecolorStyles(s.TextView());
  s.HideSelection(true, true);
  s.ApplyStyles(0, styles);
  s.HideSelection(false, true);
  // Selecting the saved range again gives the insertion style the passes'
  // last SetSel gives it.
  s.SetSel(sel.start, sel.end);
}

}  // namespace lumbrel
