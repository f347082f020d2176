// The framebuffer and its drawing operations: pixels, lines, bars, aspect-corrected ellipses
// and arcs, and the bounded flood fill. Text lives in screen_text.cpp.
#include "platform/screen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <utility>
#include <vector>

namespace qv {

namespace {

// A two-colour screen keeps only the lowest bit of a colour number, as the CGA hardware did;
// so -1 draws in colour 1 and -2 in colour 0.
int ScreenColor(int color) {
  return color & 1;
}

bool OnScreen(int x, int y) {
  return x >= 0 && x < Screen::Width && y >= 0 && y < Screen::Height;
}

struct Offset {
  int dx, dy;
};

// The pixels of an ellipse outline around the origin, one quadrant (dx >= 0, dy >= 0) at a
// time mirrored into all four. Integer error-stepping that advances x and y together, so the
// outline stays 8-connected even for very flat ellipses and a 4-connected flood cannot leak
// out of it.
std::vector<Offset> EllipseOutline(int rx, int ry) {
  std::vector<Offset> quadrant;
  long x = -rx, y = 0;
  const long a2 = static_cast<long>(rx) * rx, b2 = static_cast<long>(ry) * ry;
  long err = x * (2 * b2 + x) + b2;
  do {
    quadrant.push_back({static_cast<int>(-x), static_cast<int>(y)});
    const long e2 = 2 * err;
    if (e2 >= (x * 2 + 1) * b2) {
      ++x;
      err += (x * 2 + 1) * b2;
    }
    if (e2 <= (y * 2 + 1) * a2) {
      ++y;
      err += (y * 2 + 1) * a2;
    }
  } while (x <= 0);
  while (y++ < ry) quadrant.push_back({0, static_cast<int>(y)});

  std::vector<Offset> all;
  all.reserve(quadrant.size() * 4);
  for (const Offset& p : quadrant) {
    all.push_back({p.dx, p.dy});
    all.push_back({-p.dx, p.dy});
    all.push_back({p.dx, -p.dy});
    all.push_back({-p.dx, -p.dy});
  }
  return all;
}

// What an ellipse of x radius r draws. One whose y radius is 0 (r = 1, 2) is flat: its
// outline is the span along its major axis.
std::vector<Offset> EllipsePixels(int rx, int ry) {
  if (rx < 0) return {};
  if (ry > 0) return EllipseOutline(rx, ry);
  std::vector<Offset> span;
  for (int dx = -rx; dx <= rx; ++dx) span.push_back({dx, 0});
  return span;
}

// The angle of an ellipse pixel in degrees [0, 360), counter-clockwise from +x with 90 up,
// measured on the ellipse's own (round on the display) parameter.
double PixelAngle(Offset p, int rx, int ry) {
  const double ux = static_cast<double>(p.dx) / std::max(rx, 1);
  const double uy = -static_cast<double>(p.dy) / std::max(ry, 1);
  double degrees = std::atan2(uy, ux) * 180.0 / std::numbers::pi;
  if (degrees < 0) degrees += 360.0;
  return degrees;
}

}  // namespace

int Screen::EllipseYRadius(int radius) {
  // radius * 0.4167 truncated, in integers so that 24 gives exactly 10.
  return radius * 4167 / 10000;
}

Screen::Screen() = default;

void Screen::SetColor(int color) {
  color_ = ScreenColor(color);
}
void Screen::SetFillStyle(int color) {
  fillColor_ = ScreenColor(color);
}
void Screen::SetLineStyle(LineWidth width) {
  lineWidth_ = width;
}

void Screen::Plot(int x, int y, int color) {
  if (!OnScreen(x, y)) return;
  std::uint8_t& pixel = pixels_[y * Width + x];
  if (pixel != color) {
    pixel = static_cast<std::uint8_t>(color);
    ++generation_;
  }
}

void Screen::PlotSpan(int x1, int x2, int y, int color) {
  if (y < 0 || y >= Height) return;
  x1 = std::max(x1, 0);
  x2 = std::min(x2, Width - 1);
  for (int x = x1; x <= x2; ++x) Plot(x, y, color);
}

void Screen::PutPixel(int x, int y, int color) {
  Plot(x, y, ScreenColor(color));
}

int Screen::GetPixel(int x, int y) const {
  return OnScreen(x, y) ? pixels_[y * Width + x] : 0;
}

// Bresenham from the first point to the second. A thick line is three of them side by side,
// shifted across the line's major axis (up and down for flat lines, left and right for steep
// ones), as the BGI drew thick lines.
void Screen::Line(int x1, int y1, int x2, int y2) {
  const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  const bool thick = lineWidth_ == LineWidth::Thick;
  const bool flat = dx >= -dy;
  int err = dx + dy;
  int x = x1, y = y1;
  for (;;) {
    if (!thick) {
      Plot(x, y, color_);
    } else if (flat) {
      for (int k = -1; k <= 1; ++k) Plot(x, y + k, color_);
    } else {
      PlotSpan(x - 1, x + 1, y, color_);
    }
    if (x == x2 && y == y2) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

void Screen::MoveTo(int x, int y) {
  curX_ = x;
  curY_ = y;
}

void Screen::LineTo(int x, int y) {
  Line(curX_, curY_, x, y);
  MoveTo(x, y);
}

void Screen::Bar(int x1, int y1, int x2, int y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  for (int y = std::max(y1, 0); y <= std::min(y2, Height - 1); ++y) PlotSpan(x1, x2, y, fillColor_);
}

void Screen::Circle(int x, int y, int radius) {
  for (const Offset& p : EllipsePixels(radius, EllipseYRadius(radius))) {
    Plot(x + p.dx, y + p.dy, color_);
  }
}

void Screen::Arc(int x, int y, int startAngle, int endAngle, int radius) {
  const int rx = radius, ry = EllipseYRadius(radius);
  int span = endAngle - startAngle;
  const bool whole = span >= 360;
  while (span < 0) span += 360;
  const double start = ((startAngle % 360) + 360) % 360;
  for (const Offset& p : EllipsePixels(rx, ry)) {
    double fromStart = PixelAngle(p, rx, ry) - start;
    if (fromStart < 0) fromStart += 360.0;
    if (whole || fromStart <= span + 1e-9) Plot(x + p.dx, y + p.dy, color_);
  }
}

// Scanline fill with an explicit stack: each popped seed grows into the run of fillable
// pixels on its row, and one seed is pushed for each fillable run directly above and below.
// Filling with the border colour turns every filled pixel into border, which is what stops
// the fill; only a fill in another colour needs a map of visited pixels to end.
void Screen::FloodFill(int x, int y, int border) {
  border = ScreenColor(border);
  if (!OnScreen(x, y) || GetPixel(x, y) == border) return;
  std::vector<std::uint8_t> visited(fillColor_ == border ? 0 : Width * Height, 0);
  auto fillable = [&](int px, int py) {
    const int i = py * Width + px;
    return pixels_[i] != border && (visited.empty() || visited[i] == 0);
  };
  std::vector<std::pair<int, int>> stack{{x, y}};
  while (!stack.empty()) {
    const auto [sx, sy] = stack.back();
    stack.pop_back();
    if (!fillable(sx, sy)) continue;
    int left = sx, right = sx;
    while (left > 0 && fillable(left - 1, sy)) --left;
    while (right < Width - 1 && fillable(right + 1, sy)) ++right;
    for (int px = left; px <= right; ++px) {
      if (!visited.empty()) visited[sy * Width + px] = 1;
      Plot(px, sy, fillColor_);
    }
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= Height) continue;
      bool inRun = false;
      for (int px = left; px <= right; ++px) {
        const bool open = fillable(px, ny);
        if (open && !inRun) stack.push_back({px, ny});
        inRun = open;
      }
    }
  }
}

}  // namespace qv
