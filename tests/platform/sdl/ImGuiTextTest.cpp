// The editor's stand-ins: whatever is typed comes back out exactly, and what the editor holds
// has only characters its 16 bits hold and it takes as typed.
#include <gtest/gtest.h>

#include <string>

#include "platform/sdl/ImGuiText.h"

using namespace kokoro::sdl;

namespace {

// Every code point of UTF-8 text, for the checks; -1 for a byte that is not UTF-8.
std::vector<long> CodePoints(const std::string& s) {
    std::vector<long> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back(-1);
            ++i;
            continue;
        }
        long cp = len == 1 ? c : c & (0x7F >> len);
        for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += len;
    }
    return out;
}

TEST(ImGuiText, EveryCharacterTypedComesBackOutExactly) {
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"plain", "Sakura"},
        {"an emoji", "Sa\xF0\x9F\x8C\xB8kura"},
        {"emoji joined into one picture", "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB"},
        {"a flag of two regional letters", "\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5"},
        {"a CJK name", "\xE6\xA1\x9C\xE5\xAD\x90"},
        {"a CJK character past 16 bits", "\xF0\xA0\x80\x8B"},
        {"combining marks", "Ame\xCC\x81lie\xCC\x88\xCC\x81"},
        {"a private-use character", "a\xEE\x80\x80z"},
        {"a stand-in's own character", "a\xEF\xB7\x90z"},
        {"bytes that are not UTF-8", "a\xFF\x80z"},
        {"the last code point", "\xF4\x8F\xBF\xBF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ForgetImGuiStandIns();
        std::string held = ToImGuiText(c.text);
        EXPECT_EQ(FromImGuiText(held), c.text);
        EXPECT_EQ(CodePoints(held).size(), CodePoints(c.text).size()) << "one character held for each typed";
        for (long cp : CodePoints(held)) {
            EXPECT_LE(cp, 0xFFFF) << "the editor's characters are 16 bits";
            EXPECT_FALSE(cp >= 0xE000 && cp <= 0xF8FF) << "the editor drops typed private-use characters";
        }
    }
}

// Text typed in pieces (a key at a time, a paste) keeps one stand-in for each character for
// the whole edit; a new edit starts afresh.
TEST(ImGuiText, StandInsLastTheEditAndRunOutAfterThirtyTwo) {
    ForgetImGuiStandIns();
    const std::string blossom = "\xF0\x9F\x8C\xB8", star = "\xE2\xAD\x90", face = "\xF0\x9F\x98\x80";
    std::string held = ToImGuiText(blossom) + ToImGuiText("a") + ToImGuiText(blossom + face);
    EXPECT_EQ(FromImGuiText(held), blossom + "a" + blossom + face);
    EXPECT_EQ(ToImGuiText(blossom), ToImGuiText(blossom));
    EXPECT_EQ(ToImGuiText(star), star) << "a character the editor holds needs no stand-in";

    // 32 different characters past 16 bits fit; the 33rd is a replacement mark.
    ForgetImGuiStandIns();
    std::string many;
    for (char32_t c = 0x1F600; c < 0x1F600 + 33; ++c)
        many += {char(0xF0), char(0x80 | (c >> 12 & 0x3F)), char(0x80 | (c >> 6 & 0x3F)), char(0x80 | (c & 0x3F))};
    std::string back = FromImGuiText(ToImGuiText(many));
    EXPECT_EQ(back.substr(0, 32 * 4), many.substr(0, 32 * 4));
    EXPECT_EQ(back.substr(32 * 4), "\xEF\xBF\xBD");
    ForgetImGuiStandIns();
    EXPECT_EQ(FromImGuiText(ToImGuiText(many.substr(32 * 4))), many.substr(32 * 4));
}

}  // namespace
