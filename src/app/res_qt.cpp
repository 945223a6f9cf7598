// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/res_qt.h"

#include <vector>

#include <QHash>
#include <QKeyEvent>
#include <QPixmap>

#include "editor/virtual_keys.h"
#include "res/command_table.h"

namespace lumbrel {

namespace {

// Translates between the command table's key codes and Qt's keys in both directions, and turns the
// program's strings and pictures into Qt objects. Menu shortcuts go from accelerator entries
// through QtKeysOf and QtModifiers to key sequences, while a key press goes back through
// VirtualKeyOf to a command lookup, both over the same kKeys table. Icons are painted pixel by
// pixel in PictureImage and then kept by resource number.
struct KeyMapping {
  int vk;
  Qt::Key key;
};

// VK_RETURN stands here twice: going to Qt it yields both Enter keys, and coming back either one
// gives VK_RETURN. A key that is neither a letter nor listed here gets no sequence and its presses
// match no accelerator.
constexpr KeyMapping kKeys[] = {
    {VK_BACK, Qt::Key_Backspace}, {VK_DELETE, Qt::Key_Delete}, {VK_INSERT, Qt::Key_Insert},
    {VK_RETURN, Qt::Key_Return},  {VK_RETURN, Qt::Key_Enter},  {kVkF1, Qt::Key_F1},
    {kVkF2, Qt::Key_F2},          {kVkF3, Qt::Key_F3},         {kVkF4, Qt::Key_F4},
    {kVkF5, Qt::Key_F5},          {kVkF6, Qt::Key_F6},
};

QList<Qt::Key> QtKeysOf(int vk) {
  QList<Qt::Key> keys;
  if (vk >= 'A' && vk <= 'Z') keys.append(static_cast<Qt::Key>(Qt::Key_A + (vk - 'A')));
  for (const KeyMapping& m : kKeys)
    if (m.vk == vk) keys.append(m.key);
  return keys;
}

std::optional<int> VirtualKeyOf(int qtKey) {
  // Letters run consecutively in both numberings, so the offset carries over: Qt::Key_C is 2 past
  // Qt::Key_A and gives 'A' + 2, 'C'.
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'A' + (qtKey - Qt::Key_A);
  for (const KeyMapping& m : kKeys)
    if (m.key == qtKey) return m.vk;
  return std::nullopt;
}

Qt::KeyboardModifiers QtModifiers(unsigned mods) {
  Qt::KeyboardModifiers m;
  if (mods & kShift) m |= Qt::ShiftModifier;
  if (mods & kCtrl) m |= Qt::ControlModifier;
  if (mods & kAlt) m |= Qt::AltModifier;
  return m;
}

}  // namespace

QString LoadQString(int id) {
  auto s = LoadString(id);
  return s ? Str(*s) : QString();
}

QImage PictureImage(const Picture& picture) {
  QImage image(picture.width, picture.height, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      // A pixel without a palette colour keeps the transparent fill. Red is in the lowest byte, so
      // 0x0000FF becomes qRgb(255, 0, 0), fully opaque.
      if (auto c = PaletteColour(picture.rows[y][x]))
        image.setPixel(x, y, qRgb(*c & 0xFF, (*c >> 8) & 0xFF, (*c >> 16) & 0xFF));
    }
  }
  return image;
}

QIcon LoadIcon(int resource) {
  // Built once: every fresh icon leaves its own scaled pictures in the
  // pixmap cache, a few KB for each document window ever opened. Never
  // destroyed, as pixmaps must not outlive the application object.
  static auto* const built = new QHash<int, QIcon>;
  if (auto it = built->constFind(resource); it != built->constEnd()) return *it;
  QIcon icon;
  for (int size : {32, 16}) {
    const Picture p = IconPicture(resource, size);
    if (p.width > 0) icon.addPixmap(QPixmap::fromImage(PictureImage(p)));
  }
  // A resource with no picture in either size is stored too, as an empty icon.
  built->insert(resource, icon);
  return icon;
}

QList<QKeySequence> AcceleratorKeys(int command, std::span<const Accelerator> table) {
  QList<QKeySequence> keys;
  for (const Accelerator& a : table) {
    if (a.command != command) continue;
    for (Qt::Key key : QtKeysOf(a.key)) {
      Qt::KeyboardModifiers mods = QtModifiers(a.modifiers);
      // Qt reports the keypad's Enter with KeypadModifier set, so a sequence without it would not
      // match that key.
      if (key == Qt::Key_Enter) mods |= Qt::KeypadModifier;
      keys.append(QKeySequence(QKeyCombination(mods, key)));
    }
  }
  return keys;
}

std::optional<int> AcceleratorForKeyEvent(const QKeyEvent& event) {
  auto vk = VirtualKeyOf(event.key());
  if (!vk) return std::nullopt;
  unsigned mods = 0;
  // Other modifiers are left out, so the keypad's Enter looks up the same command as the main one.
  if (event.modifiers() & Qt::ShiftModifier) mods |= kShift;
  if (event.modifiers() & Qt::ControlModifier) mods |= kCtrl;
  if (event.modifiers() & Qt::AltModifier) mods |= kAlt;
  return AcceleratorCommand(*vk, mods);
}

QString ProgramQText(ProgramText id, const QStringList& args) {
  std::vector<QByteArray> utf8;
  utf8.reserve(static_cast<std::size_t>(args.size()));
  for (const QString& a : args) utf8.push_back(a.toUtf8());
  std::vector<std::string_view> views;
  // The views point into the byte arrays in utf8, which must stay unchanged until FormatText
  // returns.
  for (const QByteArray& a : utf8) views.emplace_back(a.constData(), static_cast<std::size_t>(a.size()));
  const std::string text = FormatText(id, views);
  return QString::fromStdString(text);
}

}  // namespace lumbrel
