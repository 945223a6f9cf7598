// SPDX-License-Identifier: GPL-3.0-or-later
// Menus and dialog buttons as the program's platform shows them: text only.
// No pictures beside menu items (the toolbar's pictures stay on the
// toolbar) and no theme icons on OK, Yes, No and Cancel.
#pragma once

namespace lumbrel {

// For the whole application; once is enough, again is harmless.
void UseTextOnlyLook();

}  // namespace lumbrel
