// The characters the interface's atlas holds.
#include "platform/ui/Glyphs.h"

namespace kokoro::ui {

// Latin-1 (the yen sign of the money display), general punctuation, the euro sign, and the
// replacement character that stands for any glyph the fonts lack.
const uint16_t kBaseGlyphRanges[] = {0x0020, 0x00FF, 0x2010, 0x2027, 0x2030, 0x203A, 0x20AC, 0x20AC, 0xFFFD, 0xFFFD, 0};

bool InBaseRanges(char32_t c) {
    for (const uint16_t* r = kBaseGlyphRanges; r[0]; r += 2)
        if (c >= r[0] && c <= r[1]) return true;
    return false;
}

bool AddWantedGlyphs(std::string_view utf8, std::set<uint16_t>& wanted, size_t cap) {
    bool grew = false;
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    size_t n = utf8.size(), i = 0;
    while (i < n) {
        unsigned c = s[i];
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > n) {
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
        bool ok = true;
        for (size_t k = 1; k < len; ++k) {
            ok = ok && (s[i + k] & 0xC0) == 0x80;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        i += ok ? len : 1;
        if (!ok || cp > 0xFFFF || (cp >= 0xD800 && cp <= 0xDFFF) || InBaseRanges(cp) || cp < 0x20) continue;
        if (wanted.size() >= cap) continue;
        grew |= wanted.insert(uint16_t(cp)).second;
    }
    return grew;
}

}  // namespace kokoro::ui
