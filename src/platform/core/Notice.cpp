// The run's notices and their fading.
#include "platform/core/Notice.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace kokoro {

namespace {
struct Entry {
    std::string text;
    double firstDrawn = -1;  // not drawn yet: a notice from before the window opened waits for it
};
std::vector<Entry> gNotices;
}  // namespace

void Notice::Show(const std::string& text) {
    gNotices.push_back({text});
    Log::Warn("notice: " + text);
}

std::vector<std::string> Notice::All() {
    std::vector<std::string> out;
    for (const Entry& e : gNotices) out.push_back(e.text);
    return out;
}

std::vector<Notice::Visible> Notice::ToDraw(double now) {
    std::vector<Visible> out;
    for (Entry& e : gNotices) {
        if (e.firstDrawn < 0) e.firstDrawn = now;
        double left = kShowSeconds - (now - e.firstDrawn);
        if (left <= 0) continue;
        out.push_back({e.text, float(std::min(1.0, left / kFadeSeconds))});
    }
    return out;
}

void Notice::Clear() { gNotices.clear(); }

}  // namespace kokoro
