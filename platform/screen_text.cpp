// Text on the screen: the 8 x 8 PC font, drawn transparently, and the stroked triplex font
// at a user size for the title. Glyph data comes from fonts.h (generated at build time).
#include <cmath>

#include "platform/fonts.h"
#include "platform/screen.h"

namespace qv {

namespace {

// A Hershey font unit at user size 1:1 is 8/7 pixel, scaled by multX/divX across and
// multY/divY down. At the title's size (3/2 across, 2/3 down) the 21-unit capitals come out
// 16 pixels tall, a descender reaches about 21 pixels below the top, and "Quaverly" spans
// about 257 pixels: the size and squat proportions a stroked triplex title had on the
// 200-line screen.
constexpr double StrokeUnitPx = 8.0 / 7.0;
// Font y of the top of the capitals; (x, y) of OutTextXY is the top-left of the text.
constexpr int StrokeCapTop = -12;

}  // namespace

void Screen::SetTextStyle(TextFont font) {
  font_ = font;
}

void Screen::SetUserCharSize(int multX, int divX, int multY, int divY) {
  // A zero divisor or multiplier would make text vanish or divide by zero; keep 1:1 then.
  const bool usable = multX > 0 && divX > 0 && multY > 0 && divY > 0;
  multX_ = usable ? multX : 1;
  divX_ = usable ? divX : 1;
  multY_ = usable ? multY : 1;
  divY_ = usable ? divY : 1;
}

void Screen::OutTextXY(int x, int y, std::string_view text) {
  if (font_ == TextFont::Triplex) {
    DrawStrokedText(x, y, text);
  } else {
    DrawDefaultText(x, y, text);
  }
}

// Only the set pixels of each glyph are drawn, so text lies over what is already there.
void Screen::DrawDefaultText(int x, int y, std::string_view text) {
  for (unsigned char c : text) {
    const std::uint8_t* rows = fonts::Default8x8[c];
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col) {
        if (rows[row] & (0x80 >> col)) Plot(x + col, y + row, color_);
      }
    }
    x += 8;
  }
}

// Strokes are drawn as one-pixel lines in the current colour, whatever the line width.
void Screen::DrawStrokedText(int x, int y, std::string_view text) {
  const double scaleX = StrokeUnitPx * multX_ / divX_;
  const double scaleY = StrokeUnitPx * multY_ / divY_;
  const LineWidth savedWidth = lineWidth_;
  lineWidth_ = LineWidth::Normal;
  double penX = x;
  for (unsigned char c : text) {
    const int index = c - fonts::StrokeFirstChar;
    if (index < 0 || index >= fonts::StrokeGlyphCount) continue;
    const fonts::StrokeGlyph& glyph = fonts::TriplexGlyphs[index];
    bool penDown = false;
    int lastX = 0, lastY = 0;
    for (int i = glyph.first; i < glyph.first + glyph.count; ++i) {
      const fonts::StrokePoint& p = fonts::TriplexPoints[i];
      if (p.x == fonts::PenUp) {
        penDown = false;
        continue;
      }
      const int px = static_cast<int>(std::lround(penX + (p.x - glyph.left) * scaleX));
      const int py = static_cast<int>(std::lround(y + (p.y - StrokeCapTop) * scaleY));
      if (penDown) Line(lastX, lastY, px, py);
      lastX = px;
      lastY = py;
      penDown = true;
    }
    penX += (glyph.right - glyph.left) * scaleX;
  }
  lineWidth_ = savedWidth;
}

}  // namespace qv
