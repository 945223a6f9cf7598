// SPDX-License-Identifier: GPL-3.0-or-later
// Dialog template 100, the about box, as data: caption, font, and each
// element's kind, text and rectangle in dialog units. No Qt here.
#pragma once

#include <span>
#include <string_view>

namespace lumbrel {

struct DialogRect {
  int x, y, width, height;  // dialog units
};

enum class DialogItemKind { Icon, Static, DefaultButton };

struct DialogItem {
  DialogItemKind kind;
  int id;                 // IDOK for the button, -1 otherwise
  std::string_view text;  // the icon's resource number for an Icon
  DialogRect rect;
};

struct DialogTemplate {
  std::string_view caption;
  std::string_view fontFace;
  int fontPoints;
  DialogRect rect;
  std::span<const DialogItem> items;
};

inline constexpr int IDOK = 1;

const DialogTemplate& AboutBoxTemplate();

}  // namespace lumbrel
