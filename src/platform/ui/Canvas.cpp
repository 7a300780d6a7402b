// Canvas scaling: a layout made for the reference resolution keeps its proportions on any screen.
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Scene.h"
#include "platform/data/Registry.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiSystem.h"

namespace kokoro {

// Works out how many pixels a canvas unit takes and where a canvas lays out, and plays the click
// of its buttons. The scale is the canvas's own, from its mode and reference resolution, times one
// interface size shared by the canvases that follow it. The layout area comes from the scene's
// UiSystem, which a canvas joins when it is attached.
Vector2 Canvas::screenSize() { return {float(Screen::width()), float(Screen::height())}; }

namespace {
float gInterfaceScale = 1;
}  // namespace

float Canvas::interfaceScale() { return gInterfaceScale; }

void Canvas::SetInterfaceScale(float scale) { gInterfaceScale = std::isfinite(scale) && scale > 0 ? scale : 1.f; }

float Canvas::ScaleFor(Vector2 screen) const {
    return BaseScaleFor(screen) * (followsInterfaceSize ? gInterfaceScale : 1.f);
}

float Canvas::BaseScaleFor(Vector2 screen) const {
    if (uiScaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.f;
    // Guards the divisions and logarithms below: a zero or negative size has no usable ratio, so
    // the scale falls back to 1.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.f;
    float m = std::clamp(matchWidthOrHeight, 0.f, 1.f);
    float lw = std::log2(screen.x / referenceResolution.x);
    float lh = std::log2(screen.y / referenceResolution.y);
    // Blends the two ratios as powers of two. With a 1280x720 reference, a 2560x720 screen and m =
    // 0.5, lw is 1 and lh is 0, so the scale is 2^0.5, about 1.41.
    return std::exp2(lw + (lh - lw) * m);
}

float Canvas::currentScale() const { return ScaleFor(screenSize()); }

Rect Canvas::layoutArea() const {
    Vector2 screen = screenSize();
    if (reservesScreenEdge || wholeScreen) return {0, 0, screen.x, screen.y};
    const UiSystem* ui = scene().FindSystem<UiSystem>();
    // The system is only looked up here, not required: a scene without one lays out over the whole
    // screen.
    return ui ? ui->FreeArea() : Rect{0, 0, screen.x, screen.y};
}

void Canvas::Click() {
    auto clip = clickSound.get();
    if (!clip) return;
    AudioBackend& b = Audio::Backend();
    // Each canvas keeps one click voice, so a quick second click cuts off the first instead of
    // sounding over it.
    if (clickVoice_) b.Stop(clickVoice_);
    // Not a source of the scene: a button that loads another scene or pauses the game is
    // still heard. "Music" to the backend means just that, it plays on while time stands.
    clickVoice_ = b.Play(*clip, std::clamp(AudioListener::volume, 0.f, 1.f), false, true);
}

// The voice number stays set after the sound ends, so the backend is asked; 0 means no voice to
// ask about.
bool Canvas::isClicking() const { return clickVoice_ && Audio::Backend().IsPlaying(clickVoice_); }

void Canvas::OnAttached() { scene().GetSystem<UiSystem>().Add(this); }

void Canvas::Describe(Schema<Canvas>& s) {
    s.Enum("uiScaleMode", &Canvas::uiScaleMode,
           {{"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
            {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}})
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("scaleFactor", &Canvas::scaleFactor)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("showTouchControls", &Canvas::showTouchControls)
        .Field("reservesScreenEdge", &Canvas::reservesScreenEdge)
        .Field("wholeScreen", &Canvas::wholeScreen)
        .Field("followsInterfaceSize", &Canvas::followsInterfaceSize)
        .Field("clickSound", &Canvas::clickSound)
        .Computed("isClicking", &Canvas::isClicking);
}

}  // namespace kokoro
