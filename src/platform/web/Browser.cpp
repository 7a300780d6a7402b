// The browser's side of the game: the frame loop on requestAnimationFrame, storage, the page's
// hooks. The JavaScript lives beside it in page/pre.js (Module.kokoro*).
#include "platform/web/Browser.h"

#include <emscripten.h>

#include <utility>

namespace kokoro::web {
namespace {
std::function<void()> gFrame;
std::function<std::string(const std::string&)> gQuery;
std::string gAnswer;
std::function<void(const std::string&)> gLateFile;

void OneFrame() { gFrame(); }
}  // namespace

// (JavaScript strings in double quotes: the preprocessor reads these bodies too.)
EM_JS(int, kokoro_web_in_page, (), { return typeof window !== "undefined" && typeof document !== "undefined"; });

EM_JS(int, kokoro_web_touch_device, (), {
    if (typeof window === "undefined" || !window.matchMedia) return 0;
    var touch = (navigator.maxTouchPoints || 0) > 0 || ("ontouchstart" in window);
    return touch && !window.matchMedia("(pointer: fine)").matches;
});

EM_JS(void, kokoro_web_renderer, (char* out, int size), {
    var name = "";
    if (typeof GLctx !== "undefined" && GLctx) {
        var ext = GLctx.getExtension("WEBGL_debug_renderer_info");
        if (ext) name = String(GLctx.getParameter(ext.UNMASKED_RENDERER_WEBGL) || "");
    }
    stringToUTF8(name, out, size);
});

EM_JS(void, kokoro_web_persist, (), { if (Module.kokoroPersist) Module.kokoroPersist(); });

EM_JS(void, kokoro_web_open, (const char* url), {
    if (typeof window !== "undefined") window.open(UTF8ToString(url), "_blank", "noopener");
});

EM_JS(void, kokoro_web_first_frame, (), { if (Module.kokoroFirstFrame) Module.kokoroFirstFrame(); });

EM_JS(void, kokoro_web_title, (const char* title), {
    if (typeof document !== "undefined") document.title = UTF8ToString(title);
});

bool InPage() { return kokoro_web_in_page() != 0; }

void RunFrames(std::function<void()> frame) {
    gFrame = std::move(frame);
    // 0: the browser's own pace (requestAnimationFrame); 1: main ends here, the page lives on.
    emscripten_set_main_loop(OneFrame, 0, 1);
    __builtin_unreachable();
}

bool TouchDevice() { return kokoro_web_touch_device() != 0; }

std::string UnmaskedRenderer() {
    char name[256] = {};
    kokoro_web_renderer(name, sizeof name);
    return name;
}

void Persist() { kokoro_web_persist(); }
void OpenInNewTab(const std::string& url) { kokoro_web_open(url.c_str()); }
void SetQueryHandler(std::function<std::string(const std::string&)> handler) { gQuery = std::move(handler); }
void FirstFrameDrawn() { kokoro_web_first_frame(); }
void SetLateFileHandler(std::function<void(const std::string&)> handler) { gLateFile = std::move(handler); }
void SetTitle(const std::string& title) { kokoro_web_title(title.c_str()); }

}  // namespace kokoro::web

// Called by the page (Module.kokoroQuery); the answer stays valid until the next question.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kokoro_query(const char* question) {
    using namespace kokoro::web;
    gAnswer = gQuery ? gQuery(question ? question : "") : std::string("{}");
    return gAnswer.c_str();
}

// Called by the page when a file it fetched after the first frame is in place.
extern "C" EMSCRIPTEN_KEEPALIVE void kokoro_late_file(const char* path) {
    using namespace kokoro::web;
    if (gLateFile && path) gLateFile(path);
}
