// Internal to the GL backend: the prompt labels' glyphs, baked once from a TrueType font.
#pragma once

#include <string>
#include <vector>

namespace kokoro::gl {

class TextAtlas {
public:
    struct Quad {
        float x0, y0, x1, y1;  // pixels of the baked size, y up from the baseline
        float s0, t0, s1, t1;
    };
    bool Load(const std::string& fontFile, float pixelHeight, std::string* error);
    // Glyph quads for UTF-8 text on one line from x = 0; `width` is the advance of the line.
    void Layout(const std::string& utf8, std::vector<Quad>& out, float& width) const;
    float pixelHeight() const { return pixelHeight_; }
    float ascent() const { return ascent_; }
    int bitmapWidth() const { return kW; }
    int bitmapHeight() const { return kH; }
    const std::vector<unsigned char>& bitmap() const { return bitmap_; }

private:
    static constexpr int kW = 1024, kH = 512, kFirst = 32, kCount = 224;  // Latin-1, so "¥" too
    std::vector<unsigned char> bitmap_;
    std::vector<unsigned char> baked_;  // stbtt_bakedchar[kCount], kept opaque here
    float pixelHeight_ = 0, ascent_ = 0;
};

}  // namespace kokoro::gl
