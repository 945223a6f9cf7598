// SPDX-License-Identifier: GPL-3.0-or-later
// Times keys from the moment they are sent to the X server (XTest) until the
// server has drawn their effect into the window: a Damage event on it, then
// a look at the pixels of the caret's text row, which must differ from what
// they were before the key over more than a caret's width (the caret's blink
// alone changes a column or two). Driven by bench/key_to_screen.sh.
//
//   key_to_screen WINDOW keys N       N keys at the caret: "m", BackSpace, ...
//   key_to_screen WINDOW jumps N ctrl N times Ctrl+End, "m", BackSpace,
//                                     Ctrl+Home, "m", BackSpace
//   key_to_screen WINDOW jumps N line the same with End and Home
//
// Prints one line per kind of key: "kind count median_ms worst_ms over",
// "over" the keys that took longer than two frames at 60 Hz.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr double kGiveUpMs = 10000;
// Keys follow each other no faster than a quick typist's (start to start),
// and never before the last one has been shown and had a moment to settle.
constexpr double kKeyPeriodMs = 100;
constexpr double kSettleMs = 30;

Display* dpy;
Window win;
Damage damage;
int damageEvent;
int width, height;

double NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void SleepMs(double ms) {
  if (ms <= 0) return;
  timespec t{static_cast<time_t>(ms / 1e3), static_cast<long>((ms - static_cast<double>(static_cast<long>(ms / 1e3)) * 1e3) * 1e6)};
  nanosleep(&t, nullptr);
}

struct Band {
  int y = 0, h = 0;
};

// The pixels of rows [y, y + h) of the window, one 32-bit value each.
std::vector<unsigned> Grab(int y, int h) {
  std::vector<unsigned> px(static_cast<std::size_t>(width) * static_cast<std::size_t>(h));
  XImage* img = XGetImage(dpy, win, 0, y, static_cast<unsigned>(width), static_cast<unsigned>(h), AllPlanes, ZPixmap);
  if (!img) return px;
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < width; ++c) px[static_cast<std::size_t>(r * width + c)] = static_cast<unsigned>(XGetPixel(img, c, r));
  XDestroyImage(img);
  return px;
}

// Columns between the first and the last that differ, 0 when none does.
int ChangedSpan(const std::vector<unsigned>& a, const std::vector<unsigned>& b, int h) {
  int lo = width, hi = -1;
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < width; ++c)
      if (a[static_cast<std::size_t>(r * width + c)] != b[static_cast<std::size_t>(r * width + c)]) {
        lo = std::min(lo, c);
        hi = std::max(hi, c);
      }
  return hi < lo ? 0 : hi - lo + 1;
}

// The caret's row, found by watching the window blink for up to 5 s: the
// rows whose pixels change in a narrow column. A wider change (a late
// repaint, a dialog going away) starts the watch again from it.
Band FindCaret() {
  std::vector<unsigned> first = Grab(0, height);
  const double until = NowMs() + 5000;
  while (NowMs() < until) {
    SleepMs(60);
    const std::vector<unsigned> now = Grab(0, height);
    int top = height, bottom = -1, left = width, right = -1;
    for (int r = 0; r < height; ++r)
      for (int c = 0; c < width; ++c)
        if (first[static_cast<std::size_t>(r * width + c)] != now[static_cast<std::size_t>(r * width + c)]) {
          top = std::min(top, r);
          bottom = std::max(bottom, r);
          left = std::min(left, c);
          right = std::max(right, c);
        }
    if (bottom < 0) continue;
    if (right - left > 4 || bottom - top > 60) {
      first = now;
      continue;
    }
    return {top, bottom - top + 1};
  }
  std::fprintf(stderr, "key_to_screen: no caret blinks in the window\n");
  std::exit(2);
}

void Key(KeySym sym, bool down) {
  XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, sym), down ? True : False, 0);
}

void Send(const std::vector<KeySym>& chord) {
  for (KeySym s : chord) Key(s, true);
  for (auto it = chord.rbegin(); it != chord.rend(); ++it) Key(*it, false);
  XFlush(dpy);
}

void DropDamage() {
  XSync(dpy, False);
  while (XPending(dpy)) {
    XEvent e;
    XNextEvent(dpy, &e);
  }
  XDamageSubtract(dpy, damage, None, None);
  XSync(dpy, False);
}

// Sends `chord` and returns the milliseconds until `band` shows a change
// wider than a caret, or kGiveUpMs.
double Time(const std::vector<KeySym>& chord, const Band& band) {
  DropDamage();
  const std::vector<unsigned> before = Grab(band.y, band.h);
  const double t0 = NowMs();
  Send(chord);
  for (;;) {
    const double left = t0 + kGiveUpMs - NowMs();
    if (left <= 0) return kGiveUpMs;
    if (!XPending(dpy)) {
      pollfd p{ConnectionNumber(dpy), POLLIN, 0};
      poll(&p, 1, static_cast<int>(left) + 1);
      if (!XPending(dpy)) continue;
    }
    XEvent e;
    XNextEvent(dpy, &e);
    if (e.type != damageEvent + XDamageNotify) continue;
    const double seen = NowMs();
    XDamageSubtract(dpy, damage, None, None);
    if (ChangedSpan(before, Grab(band.y, band.h), band.h) > 4) return seen - t0;
  }
}

struct Figures {
  std::vector<double> ms;
};
std::map<std::string, Figures> figures;
std::vector<std::string> order;

void Record(const std::string& kind, double ms) {
  if (!figures.count(kind)) order.push_back(kind);
  figures[kind].ms.push_back(ms);
}

// Times a key, then keeps to the typing pace.
void Press(const std::string& kind, const std::vector<KeySym>& chord, const Band& band) {
  const double start = NowMs();
  const double ms = Time(chord, band);
  Record(kind, ms);
  SleepMs(std::max(kSettleMs, start + kKeyPeriodMs - NowMs()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s WINDOW keys N | jumps N ctrl|line\n", argv[0]);
    return 2;
  }
  win = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
  const std::string mode = argv[2];
  const int n = std::atoi(argv[3]);
  dpy = XOpenDisplay(nullptr);
  int error = 0, major = 0, minor = 0;
  if (!dpy || !XDamageQueryExtension(dpy, &damageEvent, &error) || !XTestQueryExtension(dpy, &error, &error, &major, &minor)) {
    std::fprintf(stderr, "key_to_screen: no display with the Damage and XTest extensions\n");
    return 2;
  }
  XWindowAttributes a{};
  XGetWindowAttributes(dpy, win, &a);
  width = a.width;
  height = a.height;
  damage = XDamageCreate(dpy, win, XDamageReportNonEmpty);

  const std::vector<KeySym> letter{XK_m}, back{XK_BackSpace};
  if (mode == "keys") {
    const Band caret = FindCaret();
    for (int i = 0; i < n; ++i) Press(i == 0 ? "first" : "key", i % 2 ? back : letter, caret);
  } else if (mode == "jumps") {
    const bool ctrl = argc < 5 || std::string(argv[4]) != "line";
    const std::string endName = ctrl ? "ctrl+End" : "End", homeName = ctrl ? "ctrl+Home" : "Home";
    std::vector<KeySym> toEnd{XK_End}, toHome{XK_Home};
    if (ctrl) {
      toEnd.insert(toEnd.begin(), XK_Control_L);
      toHome.insert(toHome.begin(), XK_Control_L);
    }
    Send(toEnd);
    SleepMs(1500);
    const Band end = FindCaret();
    Send(toHome);
    SleepMs(1500);
    const Band home = FindCaret();
    for (int i = 0; i < n; ++i) {
      const bool toTheEnd = i % 2 == 0;
      const Band& at = toTheEnd ? end : home;
      const std::string& jump = toTheEnd ? endName : homeName;
      Press(jump, toTheEnd ? toEnd : toHome, at);
      Press("key after " + jump, letter, at);
      Press("key", back, at);
    }
  } else {
    std::fprintf(stderr, "key_to_screen: unknown mode %s\n", mode.c_str());
    return 2;
  }
  for (const std::string& kind : order) {
    std::vector<double>& ms = figures[kind].ms;
    std::sort(ms.begin(), ms.end());
    const auto over = std::count_if(ms.begin(), ms.end(), [](double m) { return m > 33.4; });
    std::printf("%s\t%zu\t%.1f\t%.1f\t%td\n", kind.c_str(), ms.size(), ms[ms.size() / 2], ms.back(), over);
  }
  XDamageDestroy(dpy, damage);
  XCloseDisplay(dpy);
  return 0;
}
