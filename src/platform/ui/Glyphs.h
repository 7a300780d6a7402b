// Which characters the interface's font atlas must hold beyond its base ranges: the atlas is
// built with Latin and the game's punctuation, and any other character a label is asked to draw
// (a name typed in any script) is added on demand, so the atlas stays small.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string_view>

namespace kokoro::ui {

// The base ranges as pairs of first and last code points, ending with 0 (ImGui's layout).
extern const uint16_t kBaseGlyphRanges[];
// At most this many characters are added; past it a new character draws as the placeholder.
inline constexpr size_t kMaxExtraGlyphs = 3000;

bool InBaseRanges(char32_t c);
// Adds to `wanted` every character of `utf8` that the base ranges lack and that fits the atlas's
// 16-bit table (others, such as emoji, draw as the placeholder, U+FFFD). Malformed sequences add
// nothing. Returns whether `wanted` grew.
bool AddWantedGlyphs(std::string_view utf8, std::set<uint16_t>& wanted, size_t cap = kMaxExtraGlyphs);

}  // namespace kokoro::ui
