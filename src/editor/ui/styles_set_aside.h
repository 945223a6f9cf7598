// SPDX-License-Identifier: GPL-3.0-or-later
// The styles of a control's whole text, their memory given back while a new
// text for it is made ready, and put back exactly as they were if the new
// text never comes. Styles that a full recolour of the text gives are not
// kept at all, since the recolour makes them again; any others are kept as
// runs. Nothing may change the text or its styles while they are set aside,
// but putting a whole new text in, after which Forget.
#pragma once

#include <optional>

#include "editor/style_runs.h"

namespace lumbrel {

class CHtmlEdit;

class StylesSetAside {
 public:
  explicit StylesSetAside(CHtmlEdit& edit);
  // Puts the styles back unless forgotten.
  ~StylesSetAside();
  StylesSetAside(const StylesSetAside&) = delete;
  StylesSetAside& operator=(const StylesSetAside&) = delete;

  // A whole new text went in: nothing of the old one is to come back.
  void Forget() { m_forgotten = true; }

 private:
  CHtmlEdit& m_edit;
  // Empty when the styles were those of a full recolour.
  std::optional<StyleRuns> m_runs;
  bool m_forgotten = false;
};

}  // namespace lumbrel
