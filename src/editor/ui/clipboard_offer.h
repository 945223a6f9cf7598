// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the clipboard offers text, asked without fetching the text: its
// owner may hold megabytes, or hang. Paste's state is asked many times a
// second, so the answer is kept until the clipboard changes.
#pragma once

namespace lumbrel {

bool ClipboardOffersText();

}  // namespace lumbrel
