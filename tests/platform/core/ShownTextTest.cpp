// What a message shows of outside text: printable, never a terminal escape, never longer than
// the limit, never cut inside a character.
#include "platform/core/ShownText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/Log.h"

using namespace kokoro;

TEST(ShownText, ControlCharactersAndStrangeBytesAreWrittenOut) {
    struct Case {
        std::string text, shown;
    } cases[] = {
        {"Money", "Money"},
        {"", ""},
        {"a\nb\tc\rd", "a\\nb\\tc\\rd"},
        {"\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},      // a window title
        {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},  // colours
        {std::string("a\0b", 3), "a\\x00b"},
        {"\x7f", "\\x7f"},
        {"\xc2\x9b"
         "2J",
         "\\u009b2J"},                        // C1: an escape in one character
        {"\xff\xfe", "\\xff\\xfe"},           // not UTF-8
        {"\xc0\xaf", "\\xc0\\xaf"},           // an overlong '/'
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // a lone surrogate
        {"\xe2\x80\xae"
         "txt.exe",
         "\\u202etxt.exe"},  // text turned round
        {"\xe2\x81\xa6x\xe2\x81\xa9", "\\u2066x\\u2069"},
        {"さくら 🌸 é\\", "さくら 🌸 é\\"},    // any script is text
        {"cut \xe3\x81", "cut \\xe3\\x81"},  // a character cut at the end of a file
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShownText(c.text), c.shown) << c.shown;
        EXPECT_EQ(ShownText(ShownText(c.text)), ShownText(c.text)) << "shown twice: " << c.shown;
    }
}

TEST(ShownText, LongTextIsCutAtTheLimitWithAMark) {
    const size_t most = kShownTextMost;
    const std::string cut(kShownTextCut);
    struct Case {
        size_t length;
        bool cut;
    } cases[] = {{most - 1, false}, {most, false}, {most + 1, true}, {40000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        // Counted in characters, not bytes: a name in kana is cut where one in letters is.
        for (const std::string unit : {"z", "ら", "🌸", "\x1b"}) {
            std::string text;
            for (size_t i = 0; i < c.length; ++i) text += unit;
            std::string shown = ShownText(text);
            std::string whole = ShownText(unit);
            std::string expect;
            for (size_t i = 0; i < (c.cut ? most : c.length); ++i) expect += whole;
            if (c.cut) expect += cut;
            EXPECT_EQ(shown, expect) << unit;
        }
    }
    // A message that must show all of a line (a scene file's) asks for no cut.
    EXPECT_EQ(ShownText(std::string(500, 'q'), std::string::npos), std::string(500, 'q'));
}

// The log's file (and stderr, and a crash report's last lines) gets outside text printable; the
// dump keeps the line as it was, so that a replay's log compares with its session's.
TEST(ShownText, TheLogFileGetsEveryLinePrintable) {
    std::string path = testing::TempDir() + "/shown-log.txt";
    Log::ClearGameLines();
    Log::Open(path);
    Log::Warn("controls: unknown action '\x1b]0;owned\x07'");
    Log::Close();
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "warn controls: unknown action '\\x1b]0;owned\\x07'\n");
    ASSERT_EQ(Log::dumpLines().size(), 1u);
    EXPECT_EQ(Log::dumpLines()[0], "warn: controls: unknown action '\x1b]0;owned\x07'");
    Log::ClearGameLines();
}
