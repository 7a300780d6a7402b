// The root of a screen-space interface: everything under it lays out from its reference
// resolution and is drawn over the 3D picture, canvases in order of sortingOrder.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/data/Assets.h"
#include "platform/ui/RectTransform.h"

namespace kokoro {

template <class T>
class Schema;

enum class CanvasScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

class Canvas : public Component {
public:
    CanvasScaleMode uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1280, 720};
    // 0 follows the width, 1 the height, between blends the two (in log space, so that a
    // screen twice as wide and half as tall keeps the reference scale at 0.5).
    float matchWidthOrHeight = 0.5f;
    float scaleFactor = 1;  // for ConstantPixelSize
    int sortingOrder = 0;
    // Shows the on-screen joystick and buttons on a desktop too (they always show on a phone).
    bool showTouchControls = false;
    // What lies on this canvas along the screen's top or bottom edge (a banner) keeps that strip
    // for itself: every other canvas lays out in the rest of the screen, so no panel's button
    // sits under it.
    bool reservesScreenEdge = false;
    // Lays out over the whole screen, over such strips too (a full-screen card).
    bool wholeScreen = false;
    // Grows with the player's interface size; a banner keeps the size it was served at.
    bool followsInterfaceSize = true;
    // What its buttons sound like when they are used (none when empty), at the sound volume.
    Asset<AudioClip> clickSound;

    // A button of this canvas was used: its click is heard. It plays on through a paused game
    // and a scene that the button leaves, as a menu's answer should.
    void Click();
    // The last click still sounds.
    bool isClicking() const;

    // Pixels per canvas unit on a screen of this size: the canvas's own scale times the
    // player's interface size.
    float ScaleFor(Vector2 screen) const;
    float currentScale() const;
    // The canvas's own scale, before the interface size: the least a panel is cut down to when
    // the interface size would push it off the screen.
    float BaseScaleFor(Vector2 screen) const;

    // The player's interface size over every canvas (1 is 100 %); anything not positive and
    // finite counts as 1.
    static float interfaceScale();
    static void SetInterfaceScale(float scale);
    // The whole screen, in pixels.
    static Vector2 screenSize();
    // Where what lies on this canvas lays out, in pixels: the screen less the strips that other
    // canvases keep (the whole screen for a canvas that keeps one itself, or asks for it).
    Rect layoutArea() const;

    void OnAttached() override;
    static void Describe(Schema<Canvas>& s);

private:
    int clickVoice_ = 0;
};

}  // namespace kokoro
