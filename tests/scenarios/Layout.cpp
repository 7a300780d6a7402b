// The measuring behind Layout.h: the fonts' advances from the font files the interface draws
// with, the interface's word wrap and alignment, and the rules of a laid-out screen.
#include "scenarios/Layout.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>

#include <stb/stb_truetype.h>

namespace kokoro::test {

using nlohmann::json;

Box Box::Union(const Box& o) const {
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

namespace {

struct Font {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    bool ok = false;
    explicit Font(const char* path) {
        std::ifstream in(path, std::ios::binary);
        data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        ok = !data.empty() && stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0));
    }
};

const Font& FontOf(bool bold) {
    static const Font regular("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    static const Font heavy("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    return bold ? heavy : regular;
}

std::vector<char32_t> Decode(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        char32_t cp = n == 1 ? c : n == 2 ? c & 0x1f : n == 3 ? c & 0x0f : c & 0x07;
        for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3f);
        out.push_back(cp);
        i += n;
    }
    return out;
}

// The lines the interface draws `text` in within `width` pixels: its own line ends, then words
// carried to the next line when they would pass the width.
std::vector<std::string> Lines(const std::string& text, float px, bool bold, bool wrap, float width) {
    std::vector<std::string> out;
    size_t from = 0;
    while (true) {
        size_t nl = text.find('\n', from);
        std::string para = text.substr(from, nl == std::string::npos ? std::string::npos : nl - from);
        if (!wrap || width <= 0) {
            out.push_back(para);
        } else {
            std::string line;
            size_t at = 0;
            while (at <= para.size()) {
                size_t sp = para.find(' ', at);
                std::string word = para.substr(at, sp == std::string::npos ? std::string::npos : sp - at);
                std::string tried = line.empty() ? word : line + " " + word;
                if (!line.empty() && LineWidth(tried, px, bold) > width) {
                    out.push_back(line);
                    line = word;
                } else {
                    line = tried;
                }
                if (sp == std::string::npos) break;
                at = sp + 1;
            }
            out.push_back(line);
        }
        if (nl == std::string::npos) break;
        from = nl + 1;
    }
    return out;
}

// How far the glyphs of a line reach above and below its top, in pixels: the font's own boxes
// of each glyph, under a baseline one ascent below the line's top, as the interface draws.
struct Reach {
    float top = 0, bottom = 0;  // down from the line's top; bottom < top when nothing is drawn
};
Reach InkOf(const std::string& line, float px, bool bold) {
    const Font& f = FontOf(bold);
    if (!f.ok) return {0, px};
    float scale = stbtt_ScaleForPixelHeight(&f.info, px);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&f.info, &ascent, &descent, &gap);
    int hi = 0, lo = 0;
    bool any = false;
    for (char32_t c : Decode(line)) {
        int x0, y0, x1, y1;
        if (!stbtt_GetCodepointBox(&f.info, int(c), &x0, &y0, &x1, &y1)) continue;
        hi = any ? std::max(hi, y1) : y1;
        lo = any ? std::min(lo, y0) : y0;
        any = true;
    }
    if (!any) return {1, 0};
    return {float(ascent - hi) * scale, float(ascent - lo) * scale};
}

// Where the words of `text` fall in the rect `r`, aligned as the interface aligns them
// (0..8: upper, middle, lower rows of left, centre, right), y up.
Box Words(const std::string& text, float px, bool bold, bool wrap, int align, const Box& r) {
    std::vector<std::string> lines = Lines(text, px, bold, wrap, r.x1 - r.x0);
    float lineH = px * 1.12f, total = lineH * float(lines.size());
    int col = align % 3, row = align / 3;
    float top = row == 0 ? r.y1 : row == 1 ? (r.y0 + r.y1 + total) / 2 : r.y0 + total;
    Box ink{r.x1, r.y1, r.x0, r.y0};
    bool any = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        float w = LineWidth(lines[i], px, bold);
        Reach reach = InkOf(lines[i], px, bold);
        if (w <= 0 || reach.bottom < reach.top) continue;
        float x = col == 0 ? r.x0 : col == 1 ? (r.x0 + r.x1 - w) / 2 : r.x1 - w;
        float lineTop = top - lineH * float(i);
        Box line{x, lineTop - reach.bottom, x + w, lineTop - reach.top};
        ink = any ? ink.Union(line) : line;
        any = true;
    }
    return any ? ink : Box{r.x0, r.y0, r.x0, r.y0};
}

Box BoxOf(const json& e) {
    return {e["min"][0].get<float>(), e["min"][1].get<float>(), e["max"][0].get<float>(), e["max"][1].get<float>()};
}

bool IsControlKind(const std::string& k) {
    return k == "Button" || k == "Slider" || k == "Toggle" || k == "Dropdown" || k == "InputField" ||
           k == "Joystick" || k == "OnScreenButton";
}

bool Under(const std::string& path, const std::string& above) {
    return path.size() > above.size() && path.compare(0, above.size(), above) == 0 && path[above.size()] == '/';
}

std::string Describe(const Box& b) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.0f,%.0f)-(%.0f,%.0f)", b.x0, b.y0, b.x1, b.y1);
    return buf;
}

}  // namespace

float LineWidth(const std::string& text, float px, bool bold) {
    const Font& f = FontOf(bold);
    if (!f.ok) return float(text.size()) * px * 0.6f;
    float scale = stbtt_ScaleForPixelHeight(&f.info, px);
    float w = 0;
    for (char32_t c : Decode(text)) {
        int advance = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&f.info, int(c), &advance, &lsb);
        w += float(advance) * scale;
    }
    return w;
}

std::vector<Drawn> FrontOfScreen(const json& dump) {
    const json& ui = dump["interface"];
    const json& objects = dump["objects"];
    float w = dump["screen"]["width"].get<float>(), h = dump["screen"]["height"].get<float>();
    // The front-most view that shades the whole screen (or a screen that hides it): what was
    // drawn before it lies behind it, dimmed, and answers no press.
    size_t from = 0;
    for (size_t i = 0; i < ui.size(); ++i) {
        const json& e = ui[i];
        const json& comps = objects[e["path"].get<std::string>()]["components"];
        if (e["kind"] == "Modal" && !comps["Modal"].value("closeOnPressOutside", false)) from = i;
        Box b = BoxOf(e);
        if (e["kind"] == "Image" && comps["Image"]["color"][3].get<float>() >= 0.5f && b.x0 <= 0.5f &&
            b.x1 >= w - 0.5f && b.y1 - b.y0 >= h * 0.75f)  // the screen, or all of it but a banner's strip
            from = i;
    }
    std::vector<Drawn> out;
    for (size_t i = from; i < ui.size(); ++i) {
        const json& e = ui[i];
        const json& comps = objects[e["path"].get<std::string>()]["components"];
        std::string kind = e["kind"];
        if (e["placed"].get<bool>()) continue;
        bool control = IsControlKind(kind);
        // A bar that is empty and has no ground draws nothing (the fill of a hold of E).
        if (kind == "Slider") {
            const json& bar = comps["Slider"];
            if (bar["value"].get<float>() <= bar["minValue"].get<float>() &&
                bar["backgroundColor"][3].get<float>() <= 0)
                continue;
        }
        bool words = e.contains("text") && !e["text"].get<std::string>().empty() && e["alpha"].get<float>() > 0.05f;
        if (!control && !(kind == "Text" && words)) continue;
        Box rect = BoxOf(e);
        Drawn d{e["path"], kind, rect, control};
        if (words) {
            std::string s = e["text"];
            float px = e["fontPx"];
            bool bold = e["bold"], wrap = e["wrap"];
            int align = e["align"];
            Box area = rect;
            if (kind == "Toggle") {
                // The caption starts right of the switch, which is as tall as 0.8 of the rect.
                float h = (rect.y1 - rect.y0) * 0.8f;
                area.x0 = rect.x0 + h * 2.2f;
                area.x1 = std::max(area.x1, area.x0);
            }
            Box ink = Words(s, px, bold, wrap, align, area);
            d.box = kind == "Text" ? ink : rect.Union(ink);
        }
        // The chosen control's ring is drawn with it: it too must keep off the others and the edges.
        if (e.contains("ring")) d.box = d.box.Union(BoxOf(e["ring"]));
        out.push_back(d);
    }
    return out;
}

std::vector<std::string> LayoutFaults(const json& dump) {
    std::vector<std::string> faults;
    float w = dump["screen"]["width"].get<float>(), h = dump["screen"]["height"].get<float>();
    std::vector<Drawn> items = FrontOfScreen(dump);
    const Drawn* strip = nullptr;
    for (const Drawn& d : items)
        if (d.path == "HouseBanner/Strip") strip = &d;
    for (const Drawn& d : items) {
        const Box& b = d.box;
        if (b.x0 < -0.5f || b.y0 < -0.5f || b.x1 > w + 0.5f || b.y1 > h + 0.5f)
            faults.push_back(d.path + " reaches off the screen: " + Describe(b));
        if (strip && &d != strip && d.path.rfind("House", 0) != 0 && b.Meets(strip->box))
            faults.push_back(d.path + " is under the banner");
    }
    for (size_t i = 0; i < items.size(); ++i)
        for (size_t j = i + 1; j < items.size(); ++j) {
            const Drawn &a = items[i], &b = items[j];
            if (a.path == b.path || Under(a.path, b.path) || Under(b.path, a.path)) continue;
            if (a.path.rfind("House", 0) == 0 || b.path.rfind("House", 0) == 0) continue;  // the banner: above
            if (a.box.Meets(b.box))
                faults.push_back(b.path + " " + Describe(b.box) + " over " + a.path + " " + Describe(a.box));
        }
    return faults;
}

}  // namespace kokoro::test
