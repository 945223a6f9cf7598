// SPDX-License-Identifier: GPL-3.0-or-later
// Time from a key to the screen showing it, in a real program on an X
// display: the key goes in through XTest, as a keyboard's would, and the
// screen is read in a region (the text area) until it changes in more
// columns than the caret is wide, so that its blinking does not count. Letters
// are typed for the first half of the keys and taken back with BackSpace for
// the second, so that a tab after the caret moves a stop every eighth.
//
// Usage: key_to_screen X Y WIDTH HEIGHT KEYS
// Prints one line: keys, first_ms (the first key, after whatever moved the
// caret before), median_ms, worst_ms, missed (keys that showed nothing
// within 2 s).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The caret is at most this wide: a change no wider is its blinking.
constexpr int kCaretWidth = 3;

// The region's pixels, as the server gives them.
std::vector<std::uint32_t> Grab(Display* d, int x, int y, int w, int h) {
  XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, static_cast<unsigned>(w), static_cast<unsigned>(h),
                            AllPlanes, ZPixmap);
  std::vector<std::uint32_t> pixels;
  if (!image) return pixels;
  if (image->bits_per_pixel == 32)
    for (int r = 0; r < h; ++r) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(image->data + r * image->bytes_per_line);
      pixels.insert(pixels.end(), row, row + w);
    }
  XDestroyImage(image);
  return pixels;
}

// How wide the stretch of columns is in which the two differ.
int ChangedWidth(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, int w) {
  if (a.size() != b.size() || w <= 0) return 0;
  int left = w, right = -1;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) {
      const int column = static_cast<int>(i % static_cast<std::size_t>(w));
      left = std::min(left, column);
      right = std::max(right, column);
    }
  return right < left ? 0 : right - left + 1;
}

void Tap(Display* d, KeySym sym) {
  const KeyCode code = XKeysymToKeycode(d, sym);
  XTestFakeKeyEvent(d, code, True, 0);
  XTestFakeKeyEvent(d, code, False, 0);
  XFlush(d);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s X Y WIDTH HEIGHT KEYS\n", argv[0]);
    return 2;
  }
  const int x = std::atoi(argv[1]), y = std::atoi(argv[2]), w = std::atoi(argv[3]), h = std::atoi(argv[4]);
  const int keys = std::atoi(argv[5]);
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "no display\n");
    return 1;
  }
  int event, error, major, minor;
  if (!XTestQueryExtension(d, &event, &error, &major, &minor)) {
    std::fprintf(stderr, "no XTest\n");
    return 1;
  }
  std::vector<double> ms;
  double first = -1;
  int missed = 0;
  for (int i = 0; i < keys; ++i) {
    const std::vector<std::uint32_t> before = Grab(d, x, y, w, h);
    const Clock::time_point t0 = Clock::now();
    Tap(d, i < keys / 2 ? XK_x : XK_BackSpace);
    bool shown = false;
    while (Clock::now() - t0 < std::chrono::seconds(2)) {
      if (ChangedWidth(Grab(d, x, y, w, h), before, w) > kCaretWidth) {
        shown = true;
        break;
      }
    }
    if (shown) {
      ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      if (i == 0) first = ms.back();
    } else {
      ++missed;
    }
    if (std::getenv("KEY_TO_SCREEN_TRACE") && (!shown || ms.back() > 33))
      std::fprintf(stderr, "key %d: %s\n", i, shown ? std::to_string(ms.back()).c_str() : "nothing shown");
    // Apart from the next key, as a typist's are.
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
  }
  std::sort(ms.begin(), ms.end());
  std::printf("keys=%zu first_ms=%.1f median_ms=%.1f worst_ms=%.1f missed=%d\n", ms.size(), first,
              ms.empty() ? 0.0 : ms[ms.size() / 2], ms.empty() ? 0.0 : ms.back(), missed);
  XCloseDisplay(d);
  return missed == 0 ? 0 : 1;
}
