// What the game asks of the browser when it runs in a page, and what the page asks of the game.
// The node runner is an emscripten build too: there every answer is the plain one.
#pragma once

#include <functional>
#include <string>

namespace kokoro::web {

// True in a page, false in the node runner.
bool InPage();

// Runs `frame` once per animation frame, handing the browser its thread back between frames.
// Never returns: the page keeps the program alive.
[[noreturn]] void RunFrames(std::function<void()> frame);

// A phone or tablet: a touch screen and no fine pointer (mouse or pen) as the main one.
bool TouchDevice();

// The GL driver behind WebGL (a GPU, or SwiftShader on a CPU), read through
// WEBGL_debug_renderer_info; "" when the browser does not say.
std::string UnmaskedRenderer();

// Writes the data folder through to the browser's storage; called after each saved file.
void Persist();

// Opens an address in a new tab (the page's own stays as it is).
void OpenInNewTab(const std::string& url);

// The page's question hook, Module.kokoroQuery(text): answered by `handler` on the frame loop's
// thread between frames.
void SetQueryHandler(std::function<std::string(const std::string&)> handler);

// The first frame is on the screen: the page takes its loading screen away and fetches what
// the menu did not need.
void FirstFrameDrawn();

// Files the page fetches after the first frame (the wide font): `handler` hears each one's
// path in the program's file system once it is there.
void SetLateFileHandler(std::function<void(const std::string& path)> handler);

// The page's title (the tab's name).
void SetTitle(const std::string& title);

}  // namespace kokoro::web
