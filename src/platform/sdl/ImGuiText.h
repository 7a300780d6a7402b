// Text on its way into and out of ImGui's editor, whose characters are 16 bits wide: a name's
// emoji and other characters past U+FFFF would come out as U+FFFD. On the way in, each of them
// (and each private-use character, which the editor drops when typed) is given a stand-in, one
// of the 32 noncharacters U+FDD0..U+FDEF; on the way out, every stand-in is its character again.
#pragma once

#include <string>
#include <string_view>

namespace kokoro::sdl {
// UTF-8 as ImGui's editor may hold it. A stand-in keeps its character until the stand-ins are
// forgotten; past the 32 there are, another character becomes U+FFFD. Bytes that are not UTF-8
// pass as they are.
std::string ToImGuiText(std::string_view utf8);
// A new edit starts with every stand-in free again.
void ForgetImGuiStandIns();
// The text the player typed, from what the editor holds.
std::string FromImGuiText(std::string_view held);
}  // namespace kokoro::sdl
