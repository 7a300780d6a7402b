// Reading what a dump's interface draws: where each control lies, and where each text's words
// fall on the screen (measured with the interface's own fonts, wrapped as the interface wraps
// them), so that a test can say a screen is laid out inside the window with nothing over a
// control or over another text.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace kokoro::test {

struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Meets(const Box& o) const {
        return x0 < o.x1 - 0.5f && o.x0 < x1 - 0.5f && y0 < o.y1 - 0.5f && o.y0 < y1 - 0.5f;
    }
    Box Union(const Box& o) const;
};

// One thing the player reads or works on the screen.
struct Drawn {
    std::string path, kind;
    Box box;  // a control's rect with its label's words and its ring when chosen; a text's words alone
    bool control = false;
};

// The width of one line of `text` at `px` pixels in the interface's regular or bold font.
float LineWidth(const std::string& text, float px, bool bold);

// What the front of the screen holds: the controls and the words of the dump's interface,
// beginning at the front-most view that shades what lies behind it (a view that leaves the
// screen behind it clear keeps that in). Markers put over the world are left out: they point at
// the 3D view, not at the interface.
std::vector<Drawn> FrontOfScreen(const nlohmann::json& dump);

// Every fault of the layout: something reaching off the screen or under the banner, a control
// or text over another. Empty when the screen is laid out.
std::vector<std::string> LayoutFaults(const nlohmann::json& dump);

}  // namespace kokoro::test
