// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lock_keys.h"

#include <QGuiApplication>

#include <X11/XKBlib.h>

namespace lumbrel {

namespace {

bool IndicatorOn(Display* display, const char* name) {
  // True means look up only: a name the server does not know gives None, read as off, and is not
  // created.
  const Atom atom = XInternAtom(display, name, True);
  if (atom == None) return false;
  Bool on = False;
  if (!XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr)) return false;
  return on;
}

}  // namespace

LockKeys ReadLockKeys() {
  LockKeys keys;
  // Null when there is no application object or Qt is not running on X11; the defaults, all off,
  // are then returned.
  auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  Display* display = x11 ? x11->display() : nullptr;
  if (!display) return keys;
  keys.kana = IndicatorOn(display, "Kana");
  keys.caps = IndicatorOn(display, "Caps Lock");
  keys.num = IndicatorOn(display, "Num Lock");
  keys.scroll = IndicatorOn(display, "Scroll Lock");
  return keys;
}

}  // namespace lumbrel
