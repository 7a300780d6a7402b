// The interface of one scene: its canvases, the widgets in drawing order, and the pointers
// (mouse and fingers) that press, drag and release them. Pointer events wait in a queue until
// the frame's input step, so that every click acts at the same point of the frame (the frame's
// start, like the headless script's clicks).
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/System.h"

namespace kokoro {

class Scene;
class Canvas;
class Widget;
class Dropdown;
class InputField;
class Modal;
struct Rect;

struct PointerEvent {
    enum Kind { Down, Move, Up, Cancel } kind = Down;
    int pointer = 0;   // 0: the mouse; fingers count from 1
    Vector2 position;  // screen pixels, y up from the bottom-left
};

class UiSystem : public System {
public:
    explicit UiSystem(Scene& scene) : scene_(scene) {}
    ~UiSystem() override;

    void Add(Canvas* c) { canvases_.push_back(c); }
    const std::vector<Canvas*>& canvases() const { return canvases_; }

    // Shown widgets, back to front: canvases by sortingOrder (then creation), each canvas's
    // objects in hierarchy order.
    std::vector<Widget*> DrawOrder() const;
    // The front-most shown widget that takes presses at this point, or nullptr.
    Widget* HitTest(Vector2 p) const;
    // The screen less the strips along its top and bottom edges that canvases reserving one (a
    // banner) cover: where every other canvas lays out. A strip that would leave less than half
    // the screen's height is not kept, so that something can always be laid out.
    Rect FreeArea() const;
    // A shown, opaque, square-cornered image fills the whole screen (a full-screen card):
    // nothing of the 3D world behind the interface can be seen, so none of it need be drawn.
    bool HidesTheWorld() const;
    // The front-most shown view, or nullptr: what the back key (Escape) closes next.
    Modal* FrontModal() const;

    // Pointer input, applied at once (tests and the queue use these).
    void PointerDown(int pointer, Vector2 p);
    void PointerMove(int pointer, Vector2 p);
    void PointerUp(int pointer, Vector2 p);
    void PointerCancel(int pointer);
    // Queued from the window's events; applied in the next PollInput. The observer (the
    // recorder) hears each as it is queued.
    static void Queue(const PointerEvent& e);
    static void SetQueueObserver(std::function<void(const PointerEvent&)> observer);

    // Applies the queued pointer events, drops captures of widgets that went away, and tells
    // Input whether the pointer is over the interface. Then the back key (Escape, the
    // gamepad's Start) goes one step back: an open list closes, else the front-most view; a
    // press used so reaches nothing else this frame (the pause menu does not also open).
    void PollInput() override;

    Dropdown* openDropdown() const { return openDropdown_; }
    void SetOpenDropdown(Dropdown* d);
    InputField* focusedField() const { return focused_; }
    void SetFocus(InputField* f);

private:
    void Refresh();
    // The shown canvases by sortingOrder (then creation), into a list kept between calls.
    const std::vector<Canvas*>& CanvasOrder() const;
    Scene& scene_;
    mutable std::vector<Canvas*> canvasOrder_;
    std::vector<Canvas*> canvases_;
    std::map<int, Widget*> captured_;
    Dropdown* openDropdown_ = nullptr;
    InputField* focused_ = nullptr;
};

}  // namespace kokoro
