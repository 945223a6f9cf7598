// SPDX-License-Identifier: GPL-3.0-or-later
#include "res/pictures.h"

namespace lumbrel {

namespace {

// Keeps the toolbar pictures and the two icons as text drawings, one character per pixel and one
// string per row, and hands them out by number. A caller gets a picture from ToolbarPicture or
// IconPicture, then turns each character into a colour with PaletteColour. The character '.' has
// no palette entry and so no colour, and IsPaletteChar tells it apart from a character that does
// not belong in a drawing. The tables are constants, so calls may come in any order and share no
// changing state. Width and height are given separately from the rows, so a drawing's size and the
// numbers returned with it must be kept equal by hand.
struct PaletteEntry {
  // Case matters: 'g' is the middle grey and 'G' the dark green. A letter may stand in one entry
  // only, since the lookup stops at the first match.
  char pixel;
  // Black is stored as 0, so a zero here is a real colour and not a sign of a missing one.
  COLORREF colour;
};

// The 16 colours of the standard palette.
constexpr PaletteEntry kPalette[] = {
    {'k', RGB(0, 0, 0)},       {'m', RGB(128, 0, 0)},     {'G', RGB(0, 128, 0)},
    {'o', RGB(128, 128, 0)},   {'n', RGB(0, 0, 128)},     {'p', RGB(128, 0, 128)},
    {'t', RGB(0, 128, 128)},   {'g', RGB(128, 128, 128)}, {'s', RGB(192, 192, 192)},
    {'r', RGB(255, 0, 0)},     {'l', RGB(0, 255, 0)},     {'y', RGB(255, 255, 0)},
    {'b', RGB(0, 0, 255)},     {'f', RGB(255, 0, 255)},   {'c', RGB(0, 255, 255)},
    {'w', RGB(255, 255, 255)},
};

// a blank page
constexpr std::string_view kNew[] = {
    "................",
    "...kkkkkkkk.....",
    "...kwwwwwwkk....",
    "...kwwwwwwksk...",
    "...kwwwwwwkkkk..",
    "...kwwwwwwwwwk..",
    "...kwwwwwwwwwk..",
    "...kwwwwwwwwwk..",
    "...kwwwwwwwwwk..",
    "...kwwwwwwwwwk..",
    "...kwwwwwwwwwk..",
    "...kwwwwwwwwwk..",
    "...kwwwwwwwwwk..",
    "...kkkkkkkkkkk..",
    "................",
};
// an opening folder
constexpr std::string_view kOpen[] = {
    "................",
    "...........kkk..",
    "..........k...k.",
    "..............kk",
    "..kkk........kkk",
    ".kyoyk..........",
    ".koyoyokkkkkkk..",
    ".kyoyoyoyoyoyk..",
    ".koyoykkkkkkkkkk",
    ".kyoykgggggggggk",
    ".koykgggggggggk.",
    ".kykgggggggggk..",
    ".kkgggggggggk...",
    ".kkkkkkkkkkk....",
    "................",
};
// a diskette
constexpr std::string_view kSave[] = {
    "................",
    ".kkkkkkkkkkkkkk.",
    ".kgkwwwwwwwwkgk.",
    ".kgkwwwwwwwwkkk.",
    ".kgkwwwwwwwwkgk.",
    ".kgkwwwwwwwwkgk.",
    ".kgkwwwwwwwwkgk.",
    ".kggkkkkkkkkggk.",
    ".kggggggggggggk.",
    ".kggkkkkkkkkggk.",
    ".kggkkkkkkwkggk.",
    ".kggkkkkkkwkggk.",
    ".kggkkkkkkwkggk.",
    "..kkkkkkkkkkkkk.",
    "................",
};
// scissors
constexpr std::string_view kCut[] = {
    "................",
    "....k.....k.....",
    "....k.....k.....",
    "....k.....k.....",
    "....kk...kk.....",
    ".....k...k......",
    ".....kk.kk......",
    "......kkk.......",
    ".......k........",
    "......n.nnn.....",
    "....nnn.n..n....",
    "...n..n.n..n....",
    "...n..n.n..n....",
    "...n..n..nn.....",
    "....nn..........",
};
// two pages
constexpr std::string_view kCopy[] = {
    "................",
    "..kkkkkk........",
    "..kwwwwkk.......",
    "..kwkkwkwk......",
    "..kwwwwkkkkkkk..",
    "..kwkkkkwwwwkk..",
    "..kwwwwkwkkwkwk.",
    "..kwkkkkwwwwkkkk",
    "..kwwwwkwkkkkwwk",
    "..kkkkkkwwwwwwwk",
    ".......kwkkkkkwk",
    ".......kwwwwwwwk",
    ".......kwkkkkkwk",
    ".......kwwwwwwwk",
    ".......kkkkkkkkk",
};
// a clipboard with a page
constexpr std::string_view kPaste[] = {
    "................",
    ".....kkkk.......",
    ".kkkkyyyykkkk...",
    ".kookkkkkkook...",
    ".koooooooooook..",
    ".kooookkkkkkkk..",
    ".koooookwwwwwkk.",
    ".kooookwkkkwkwk.",
    ".kooookwwwwwkkkk",
    ".kooookwkkkkkwwk",
    ".kooookwwwwwwwwk",
    ".kooookwkkkkkkwk",
    ".kooookwwwwwwwwk",
    "..kkkkkkkkkkkkkk",
    "................",
};
// the letters BR
constexpr std::string_view kBr[] = {
    "................",
    "................",
    "................",
    "..kkkk...kkkk...",
    "..k...k..k...k..",
    "..k...k..k...k..",
    "..kkkk...kkkk...",
    "..k...k..k.k....",
    "..k...k..k..k...",
    "..kkkk...k...k..",
    "................",
    "................",
    "................",
    "................",
    "................",
};
// the letter P
constexpr std::string_view kP[] = {
    "................",
    "................",
    "................",
    ".....kkkk.......",
    ".....k...k......",
    ".....k...k......",
    ".....kkkk.......",
    ".....k..........",
    ".....k..........",
    ".....k..........",
    "................",
    "................",
    "................",
    "................",
    "................",
};
// the letters BO over DY
constexpr std::string_view kBody[] = {
    "................",
    "................",
    "..kk...kkk......",
    "..k.k..k.k......",
    "..kk...k.k......",
    "..k.k..k.k......",
    "..kk...kkk......",
    "................",
    "..kk...k.k......",
    "..k.k..k.k......",
    "..k.k...k.......",
    "..k.k...k.......",
    "..kk....k.......",
    "................",
    "................",
};
// the letter A
constexpr std::string_view kA[] = {
    "................",
    "................",
    "................",
    "......kk........",
    ".....k..k.......",
    ".....k..k.......",
    ".....kkkk.......",
    ".....k..k.......",
    ".....k..k.......",
    ".....k..k.......",
    "................",
    "................",
    "................",
    "................",
    "................",
};
// a grid of three by three cells
constexpr std::string_view kTable[] = {
    "................",
    ".kkkkkkkkkkkkk..",
    ".kwwwkwwwkwwwk..",
    ".kwwwkwwwkwwwk..",
    ".kwwwkwwwkwwwk..",
    ".kkkkkkkkkkkkk..",
    ".kwwwkwwwkwwwk..",
    ".kwwwkwwwkwwwk..",
    ".kwwwkwwwkwwwk..",
    ".kkkkkkkkkkkkk..",
    ".kwwwkwwwkwwwk..",
    ".kwwwkwwwkwwwk..",
    ".kwwwkwwwkwwwk..",
    ".kkkkkkkkkkkkk..",
    "................",
};
// a yellow question mark
constexpr std::string_view kAbout[] = {
    "................",
    ".....oooooo.....",
    "....oyyyyyyo....",
    "...oyyoooyyyo...",
    "...oyyo..oyyo...",
    "....oo...oyyo...",
    "........oyyo....",
    ".......oyyo.....",
    "......oyyo......",
    "......oyyo......",
    ".......oo.......",
    "......oooo......",
    "......oyyo......",
    "......oyyo......",
    ".......oo.......",
};

// The position in this list is the index ToolbarPicture takes, and it must follow the order of the
// toolbar's buttons in command_table.cpp with the separators left out. Index 0 is the blank page
// for ID_FILE_NEW, index 9 the letter A for ID_INSERT_LINK and index 11 the question mark for
// ID_APP_ABOUT. Inserting a picture in the middle shifts all later ones, so the button must be
// inserted at the same place. Each element is a span over one of the arrays above and takes its
// row count from that array, fifteen for each of the twelve.
constexpr std::span<const std::string_view> kToolbar[] = {
    kNew, kOpen, kSave, kCut, kCopy, kPaste, kBr, kP, kBody, kA, kTable, kAbout,
};

// Icon 128, the application: a page of tags.
constexpr std::string_view kApp32[] = {
    "................................",
    "....kkkkkkkkkkkkkkkkkk..........",
    "....kwwwwwwwwwwwwwwwwkk.........",
    "....kwwwwwwwwwwwwwwwwksk........",
    "....kwwwwwwwwwwwwwwwwkssk.......",
    "....kwwwwwwwwwwwwwwwwksssk......",
    "....kwwwwwwwwwwwwwwwwkssssk.....",
    "....kwwwwwwwwwwwwwwwwkkkkkkk....",
    "....kwwwwwwwwwwwwwwwwwwwwwwk....",
    "....kwwwwwwwwwwwwwwwwwwwwwwk....",
    "....kwwwwwwwwwwwwwwwwwwwwwwk....",
    "....kwwwwwwwwwwwwwwwwwwwwwwk....",
    "....kwwwwwbbwwwwwrrwbbwwwwwk....",
    "....kwwwwwbbwwwwwrrwbbwwwwwk....",
    "....kwwwbbwwwwwwwrrwwwbbwwwk....",
    "....kwwwbbwwwwwwwrrwwwbbwwwk....",
    "....kwbbwwwwwwwrrwwwwwwwbbwk....",
    "....kwbbwwwwwwwrrwwwwwwwbbwk....",
    "....kwwwbbwwwrrwwwwwwwbbwwwk....",
    "....kwwwbbwwwrrwwwwwwwbbwwwk....",
    "....kwwwwwbbwrrwwwwwbbwwwwwk....",
    "....kwwwwwbbwrrwwwwwbbwwwwwk....",
    "....kwwwwwwwwwwwwwwwwwwwwwwk....",
    "....kwwwwwwwwwwwwwwwwwwwwwwk....",
    "....kwwwwwwwwwwwwwwwwwwwwwwk....",
    "....kwwwwwwwwwwwwwwwwwwwwwwk....",
    "....kwwwwwwwwwwwwwwwwwwwwwwk....",
    "....kwwwwwwwwwwwwwwwwwwwwwwk....",
    "....kwwwwwwwwwwwwwwwwwwwwwwk....",
    "....kwwwwwwwwwwwwwwwwwwwwwwk....",
    "....kkkkkkkkkkkkkkkkkkkkkkkk....",
    "................................",
};
// Icon 128, the application: a page of tags.
constexpr std::string_view kApp16[] = {
    "................",
    "..kkkkkkkkk.....",
    "..kwwwwwwwkk....",
    "..kwwwwwwwksk...",
    "..kwwwwwwwkkkk..",
    "..kwwwwwwwwwwk..",
    "..kwwbwwrbwwwk..",
    "..kwbwwwrwbwwk..",
    "..kbwwwrwwwbwk..",
    "..kwbwrwwwbwwk..",
    "..kwwbrwwbwwwk..",
    "..kwwwwwwwwwwk..",
    "..kwwwwwwwwwwk..",
    "..kwwwwwwwwwwk..",
    "..kkkkkkkkkkkk..",
    "................",
};
// Icon 129, the document: a page of lines.
constexpr std::string_view kDoc32[] = {
    "................................",
    "....kkkkkkkkkkkkkkkkkk..........",
    "....kwwwwwwwwwwwwwwwwkk.........",
    "....kwwwwwwwwwwwwwwwwksk........",
    "....kwwwwwwwwwwwwwwwwkssk.......",
    "....kwwwwwwwwwwwwwwwwksssk......",
    "....kwwwwwwwwwwwwwwwwkssssk.....",
    "....kwwwwwwwwwwwwwwwwkkkkkkk....",
    "....kwwwwwwwwwwwwwwwwwwwwwwk....",
    "....kwwwwwwwwwwwwwwwwwwwwwwk....",
    "....kwwwwwwwwwwwwwwwwwwwwwwk....",
    "....kwwwwwwwwwwwwwwwwwwwwwwk....",
    "....kwwwbbbbbbggggggggggwwwk....",
    "....kwwwwwwwwwwwwwwwwwwwwwwk....",
    "....kwwwwwwwwwwwwwwwwwwwwwwk....",
    "....kwwwwwwwwwwwwwwwwwwwwwwk....",
    "....kwwwggggggggggggwwwwwwwk....",
    "....kwwwwwwwwwwwwwwwwwwwwwwk....",
    "....kwwwwwwwwwwwwwwwwwwwwwwk....",
    "....kwwwwwwwwwwwwwwwwwwwwwwk....",
    "....kwwwggggggggggggggggwwwk....",
    "....kwwwwwwwwwwwwwwwwwwwwwwk....",
    "....kwwwwwwwwwwwwwwwwwwwwwwk....",
    "....kwwwwwwwwwwwwwwwwwwwwwwk....",
    "....kwwwggggggggggggwwwwwwwk....",
    "....kwwwwwwwwwwwwwwwwwwwwwwk....",
    "....kwwwwwwwwwwwwwwwwwwwwwwk....",
    "....kwwwwwwwwwwwwwwwwwwwwwwk....",
    "....kwwwwwwwwwwwwwwwwwwwwwwk....",
    "....kwwwwwwwwwwwwwwwwwwwwwwk....",
    "....kkkkkkkkkkkkkkkkkkkkkkkk....",
    "................................",
};
// Icon 129, the document: a page of lines.
constexpr std::string_view kDoc16[] = {
    "................",
    "..kkkkkkkkk.....",
    "..kwwwwwwwkk....",
    "..kwwwwwwwksk...",
    "..kwwwwwwwkkkk..",
    "..kwwwwwwwwwwk..",
    "..kwbbbgggggwk..",
    "..kwwwwwwwwwwk..",
    "..kwggggggwwwk..",
    "..kwwwwwwwwwwk..",
    "..kwggggggggwk..",
    "..kwwwwwwwwwwk..",
    "..kwggggggwwwk..",
    "..kwwwwwwwwwwk..",
    "..kkkkkkkkkkkk..",
    "................",
};

}  // namespace

// Takes the zero-based position among the buttons, not a command id and not a position in the
// toolbar table, where separators count too. The paste button, for example, is entry 6 of that
// table but picture 5, because one separator comes before it.
Picture ToolbarPicture(int index) {
  // Both ends are tested because the index is signed. The upper test uses the declared count and
  // not the size of the list, so kToolbarPictureCount must not exceed the twelve entries of
  // kToolbar, or the subscript below would run past its end.
  if (index < 0 || index >= kToolbarPictureCount) return {};
  // One width and height serve all the toolbar pictures, so a new drawing must have the same shape
  // as the others, fifteen rows of sixteen characters, to agree with them.
  return {kToolbarPictureWidth, kToolbarPictureHeight, kToolbar[index]};
}

// The numbers 128 and 129 are the values of IDR_MAINFRAME and IDR_LUMBRELTYPE in command_table.h.
// Both parts of the request must match exactly: nothing is scaled and no nearest size is chosen,
// so asking for 128 at 24 pixels gives the empty picture. A caller that needs another size has to
// scale one of these itself. The 16-pixel drawings are separate pictures, so a change to an icon's
// design has to be made in both sizes.
Picture IconPicture(int resource, int size) {
  if (resource == 128 && size == 32) return {32, 32, kApp32};
  if (resource == 128 && size == 16) return {16, 16, kApp16};
  if (resource == 129 && size == 32) return {32, 32, kDoc32};
  if (resource == 129 && size == 16) return {16, 16, kDoc16};
  // Also the answer for a known icon in an undrawn size, so a caller cannot tell from it which of
  // the two arguments was wrong.
  return {};
}

// Looks a drawing's character up in the sixteen entries, with upper and lower case kept apart. The
// result must be tested as an optional and not by its number, because 'k' gives black, whose value
// is 0.
std::optional<COLORREF> PaletteColour(char pixel) {
  for (const PaletteEntry& e : kPalette)
    if (e.pixel == pixel) return e.colour;
  // Returned both for '.' and for a character that is in no drawing; a caller that has to tell
  // these apart asks IsPaletteChar.
  return std::nullopt;
}

// Accepts the sixteen letters and '.', which PaletteColour alone would reject. So 'k' and '.' give
// true, while a space or 'K' gives false. A letter added to kPalette is accepted here without a
// change.
bool IsPaletteChar(char pixel) { return pixel == '.' || PaletteColour(pixel).has_value(); }

}  // namespace lumbrel
