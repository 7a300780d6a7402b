// The stand-ins for characters ImGui's 16-bit editor cannot hold.
#include "platform/sdl/ImGuiText.h"

#include <unordered_map>
#include <vector>

namespace kokoro::sdl {

namespace {
// The Unicode noncharacters U+FDD0..U+FDEF are set aside for a program's own use, no keyboard
// sends them, and the editor takes them as typed (it drops the private use area when typed).
constexpr char32_t kFirstStandIn = 0xFDD0, kLastStandIn = 0xFDEF;

struct StandIns {
    std::unordered_map<char32_t, char32_t> of;  // character -> its stand-in
    std::vector<char32_t> back;                 // stand-in - kFirstStandIn -> character
};
StandIns& Table() {
    static StandIns t;
    return t;
}

bool StandIn(char32_t c) { return c >= kFirstStandIn && c <= kLastStandIn; }
// What the editor cannot hold as it is: past 16 bits, the private use area (dropped when typed)
// and the stand-ins' own range.
bool NeedsStandIn(char32_t c) { return c > 0xFFFF || (c >= 0xE000 && c <= 0xF8FF) || StandIn(c); }

// The code point at s[i] and its length in bytes; length 0 when the bytes there are not UTF-8.
char32_t Decode(std::string_view s, size_t i, size_t& len) {
    const auto* b = reinterpret_cast<const unsigned char*>(s.data());
    unsigned c = b[i];
    len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) return len = 0, 0;
    char32_t cp = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
    for (size_t k = 1; k < len; ++k) {
        if ((b[i + k] & 0xC0) != 0x80) return len = 0, 0;
        cp = (cp << 6) | (b[i + k] & 0x3F);
    }
    static constexpr char32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return len = 0, 0;
    return cp;
}

void Encode(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}
}  // namespace

void ForgetImGuiStandIns() {
    Table().of.clear();
    Table().back.clear();
}

std::string ToImGuiText(std::string_view utf8) {
    StandIns& t = Table();
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        size_t len = 0;
        char32_t c = Decode(utf8, i, len);
        if (len == 0) {
            out += utf8[i++];
            continue;
        }
        if (NeedsStandIn(c)) {
            auto it = t.of.find(c);
            if (it == t.of.end() && t.back.size() <= kLastStandIn - kFirstStandIn) {
                it = t.of.emplace(c, kFirstStandIn + char32_t(t.back.size())).first;
                t.back.push_back(c);
            }
            c = it != t.of.end() ? it->second : 0xFFFD;
        }
        Encode(c, out);
        i += len;
    }
    return out;
}

std::string FromImGuiText(std::string_view held) {
    const StandIns& t = Table();
    std::string out;
    out.reserve(held.size());
    for (size_t i = 0; i < held.size();) {
        size_t len = 0;
        char32_t c = Decode(held, i, len);
        if (len == 0) {
            out += held[i++];
            continue;
        }
        if (StandIn(c) && c - kFirstStandIn < t.back.size()) c = t.back[c - kFirstStandIn];
        Encode(c, out);
        i += len;
    }
    return out;
}

}  // namespace kokoro::sdl
