// SPDX-License-Identifier: GPL-3.0-or-later
// The document type's registration with a freedesktop shell, as text: the
// desktop entry that opens ".html" files in this program, and the merge of
// that entry into a mimeapps.list as an added handler of text/html, never
// the default. The Qt layer writes the results. No Qt here.
#pragma once

#include <string>
#include <string_view>

namespace lumbrel {

inline constexpr std::string_view kHtmlMimeType = "text/html";

// The desktop file's name: the registered type id plus ".desktop".
std::string DesktopFileId();
// The icon name the entry refers to (icon 129, the document's).
std::string DesktopIconName();

// One Exec argument, quoted and escaped as desktop entries require: always
// in double quotes, '"', '`', '$' and '\' escaped inside them, '%' doubled,
// then the value's own escapes (backslash, newline, tab, CR).
std::string QuoteExecArgument(std::string_view arg);

// The desktop entry's contents for the program at programPath.
std::string DesktopEntry(std::string_view programPath);

// An installed copy's entry in the application menus, under its own id so
// that the handler entry each start writes never hides it; it opens HTML
// files too.
inline constexpr std::string_view kInstalledDesktopFileId = "lumbrel.desktop";
inline constexpr std::string_view kInstalledIconName = "lumbrel";  // icon 128, the application's
std::string InstalledDesktopEntry(std::string_view programPath);

// mimeapps.list contents with desktopId added to mime's handlers under
// [Added Associations]. Everything else is kept as it was, the defaults
// included; unchanged when the id is listed already, or when the user has
// removed it for that type under [Removed Associations].
std::string AddMimeAssociation(std::string_view mimeapps, std::string_view mime,
                               std::string_view desktopId);

}  // namespace lumbrel
