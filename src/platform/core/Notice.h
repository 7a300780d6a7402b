// Notices to the player: a short line the engine shows over every scene for a few seconds (a
// save that cannot reach the disk, a crash report kept from the last run), so that no scene has
// to place it. Every notice is also logged; headless runs only log them, and the dump lists them.
#pragma once

#include <string>
#include <vector>

namespace kokoro {

class Notice {
public:
    // How long a notice stays on screen, the last second fading out, in real seconds from the
    // first frame that draws it.
    static constexpr double kShowSeconds = 6;
    static constexpr double kFadeSeconds = 1;

    static void Show(const std::string& text);
    // Every notice of this run, in order.
    static std::vector<std::string> All();
    struct Visible {
        std::string text;
        float alpha;
    };
    // The notices to draw at real time `now`, with their opacity.
    static std::vector<Visible> ToDraw(double now);
    static void Clear();
};

}  // namespace kokoro
