// The screen's font data, converted at build time from Debian's font packages
// (platform/fonts.cmake): the 8 x 8 PC font and the stroked triplex font.
#pragma once

#include <cstdint>

namespace qv::fonts {

// One byte per row, top row first, leftmost pixel in the high bit; indexed by character code.
extern const std::uint8_t Default8x8[256][8];

// A stroked glyph is a polyline broken by PenUp points, in font units: x to the right, y
// downward; capitals run from y -12 (top) to 9 (baseline). left/right are the glyph's extent.
inline constexpr std::int8_t PenUp = -128;
struct StrokePoint {
  std::int8_t x, y;
};
struct StrokeGlyph {
  std::int8_t left, right;
  std::uint16_t first, count;  // a run of TriplexPoints
};
inline constexpr int StrokeFirstChar = 32;
inline constexpr int StrokeGlyphCount = 96;  // characters 32..127
extern const StrokeGlyph TriplexGlyphs[StrokeGlyphCount];
extern const StrokePoint TriplexPoints[];

}  // namespace qv::fonts
