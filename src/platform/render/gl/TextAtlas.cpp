// Glyph baking with stb_truetype (its implementation is in libstb).
#include "platform/render/gl/TextAtlas.h"

#include <stb/stb_truetype.h>

#include <fstream>
#include <iterator>

namespace kokoro::gl {

// The font's bytes live only for this call: stb reads them while baking, and Layout later needs
// just the baked table. pixelHeight_ is set last, so a failed call leaves it as it was.
bool TextAtlas::Load(const std::string& fontFile, float pixelHeight, std::string* error) {
    std::ifstream in(fontFile, std::ios::binary);
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (ttf.empty()) {
        if (error) *error = "cannot read the font " + fontFile;
        return false;
    }
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        if (error) *error = "not a TrueType font: " + fontFile;
        return false;
    }
    int asc, desc, gap;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    // stb's scale is pixelHeight over ascent minus descent in font units: ascent 1900, descent
    // -500 and 48 pixels give 48 / 2400 = 0.02, so ascent_ becomes 38.
    ascent_ = float(asc) * stbtt_ScaleForPixelHeight(&info, pixelHeight);
    bitmap_.assign(size_t(kW) * kH, 0);
    baked_.assign(sizeof(stbtt_bakedchar) * kCount, 0);
    int r = stbtt_BakeFontBitmap(ttf.data(), 0, pixelHeight, bitmap_.data(), kW, kH, kFirst, kCount,
                                 reinterpret_cast<stbtt_bakedchar*>(baked_.data()));
    if (r == 0) {
        if (error) *error = "font did not bake: " + fontFile;
        return false;
    }
    pixelHeight_ = pixelHeight;
    return true;
}

namespace {
// Next code point of UTF-8 text; malformed bytes come out as '?'.
unsigned NextCodePoint(const std::string& s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0) return '?';
    // A lead byte carries 5, 4 or 3 bits of the code point for 1, 2 or 3 followers. "¥" is C2 A5:
    // 0xC2 & 0x1F = 2, then 2 << 6 | 0x25 = 0xA5.
    unsigned cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // i stays on the byte that broke the sequence, so that byte is decoded next on its own.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return '?';
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}
}  // namespace

void TextAtlas::Layout(const std::string& utf8, std::vector<Quad>& out, float& width) const {
    out.clear();
    width = 0;
    if (baked_.empty()) return;
    const auto* chars = reinterpret_cast<const stbtt_bakedchar*>(baked_.data());
    float x = 0, y = 0;
    for (size_t i = 0; i < utf8.size();) {
        unsigned cp = NextCodePoint(utf8, i);
        // The table covers 32 to 255; a line break is outside it too and shows as '?'.
        if (cp < unsigned(kFirst) || cp >= unsigned(kFirst + kCount)) cp = '?';
        stbtt_aligned_quad q;
        stbtt_GetBakedQuad(chars, kW, kH, int(cp) - kFirst, &x, &y, &q, 1);
        // stb's y runs down from the baseline; ours runs up.
        out.push_back({q.x0, -q.y1, q.x1, -q.y0, q.s0, q.t1, q.s1, q.t0});
    }
    width = x;
}

}  // namespace kokoro::gl
