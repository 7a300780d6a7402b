// The characters the interface's atlas is asked to add: beyond the base ranges, within its
// 16-bit table, malformed text adding nothing, and the cap.
#include <gtest/gtest.h>

#include "platform/ui/Glyphs.h"

using namespace kokoro::ui;

namespace {

TEST(Glyphs, OnlyCharactersBeyondTheBaseRangesAreWanted) {
    struct Case {
        const char* text;
        std::set<uint16_t> wanted;
    };
    std::vector<Case> cases = {
        {"Sakura 10 \xC2\xA5", {}},  // Latin and the yen sign: base
        {"Zo\xC3\xAB", {}},          // ë is Latin-1
        {"\xC5\x81\xC3\xB3"
         "d\xC5\xBA",
         {0x141, 0x17A}},                                                    // Łódź: Latin Extended-A
        {"\xE3\x81\x95\xE3\x81\x8F\xE3\x82\x89", {0x3055, 0x304F, 0x3089}},  // さくら
        {"\xD8\xB3\xD8\xA7", {0x633, 0x627}},                                // right to left
        {"\xF0\x9F\x8C\xB8", {}},  // an emoji does not fit the table: it draws as the placeholder
        {"\xEF\xBF\xBD", {}},      // the placeholder itself is base
        {"\xE3\x81", {}},          // cut short
        {"\xFF\xFE"
         "a",
         {}},                  // not UTF-8
        {"\xED\xA0\x80", {}},  // a surrogate
        {"\xE2\x80\x94", {}},  // the dash: base punctuation
    };
    for (const Case& c : cases) {
        std::set<uint16_t> wanted;
        bool grew = AddWantedGlyphs(c.text, wanted);
        EXPECT_EQ(wanted, c.wanted) << c.text;
        EXPECT_EQ(grew, !c.wanted.empty()) << c.text;
        EXPECT_FALSE(AddWantedGlyphs(c.text, wanted)) << "asked again, nothing new";
    }
}

TEST(Glyphs, TheAtlasStopsGrowingAtItsCap) {
    std::set<uint16_t> wanted;
    EXPECT_TRUE(AddWantedGlyphs("\xE3\x81\x95\xE3\x81\x8F", wanted, 1));  // two asked, one kept
    EXPECT_EQ(wanted.size(), 1u);
    EXPECT_FALSE(AddWantedGlyphs("\xE3\x82\x89", wanted, 1));
    EXPECT_EQ(wanted.size(), 1u);
}

}  // namespace
