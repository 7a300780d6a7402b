// Outside text in a message: whatever a file, a recording, the command line or the settings file
// says, quoted in an error, a warning or the log, goes through ShownText first. A line that names
// a bad word must not carry a terminal escape (a window title, colours, a cleared screen) onto the
// player's terminal, nor turn one bad 40 KB word into a 40 KB line.
//
//   Log::Warn("controls: unknown action '" + ShownText(name) + "'");
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kokoro {

// How many characters (Unicode code points) of a text a message shows before it cuts.
inline constexpr size_t kShownTextMost = 120;
// What follows a text that was cut.
inline constexpr std::string_view kShownTextCut = "...";

// The text as a message shows it: control characters written as \n, \t, \r or \xNN (C1 ones as
// \u009b), bytes that are not UTF-8 as \xNN, the marks that turn the direction of text (U+202A..E,
// U+2066..9) as \u202e; text longer than `most` characters is cut there and ends in "...".
// Applying it twice changes nothing more than once.
std::string ShownText(std::string_view text, size_t most = kShownTextMost);

}  // namespace kokoro
