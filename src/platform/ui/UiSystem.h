// The interface of one scene: its canvases, the widgets in drawing order, and the pointers
// (mouse and fingers) that press, drag and release them. Pointer events wait in a queue until
// the frame's input step, so that every click acts at the same point of the frame (the frame's
// start, like the headless script's clicks).
//
// The keys and a gamepad work the menu in front (the front-most view or KeyMenu) the same way
// for every panel: one of its controls is the chosen one; the arrows, the D-pad and the left
// stick move the choice to the nearest control that way by the rects on screen (round to the far
// end of the same row or column when there is none), Tab and Shift+Tab go through them in
// reading order (rows top to bottom, each left to right), and a hidden or non-interactable
// control is never chosen. Enter or A uses the chosen control: a button is pressed, a toggle
// flips, a dropdown opens (the arrows then go through its options and Enter takes one), a text
// field takes the keyboard. Left and Right move a slider. While a menu shows, the game's own keys
// read as released (Input::SetMenuOpen).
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
class Selectable;
class KeyMenu;
struct Rect;
struct MenuInput;

struct PointerEvent {
    enum Kind { Down, Move, Up, Cancel } kind = Down;
    int pointer = 0;   // 0: the mouse; fingers count from 1
    Vector2 position;  // screen pixels, y up from the bottom-left
};

class UiSystem : public System {
public:
    explicit UiSystem(Scene&) {}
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

    // The menu the keys work now: the front-most shown view or KeyMenu, or nullptr.
    Widget* FrontMenu() const;
    // Its controls that can be used now (shown and interactable), in the scene's order.
    std::vector<Selectable*> MenuControls(Widget* menu) const;
    // The chosen control, or nullptr; choosing a text field gives it the keyboard.
    Selectable* selected() const { return selected_; }
    void Select(Selectable* s);
    // Whether to draw the chosen control's ring: not on a touch screen, where nobody steers by keys.
    bool showsSelection() const;
    // The rect the chosen control's ring's outer edge follows: the control's own, the ring lying
    // inside it, so that it never covers a neighbour or a text above or below, nor runs off the
    // window.
    static Rect SelectionRing(const Rect& control);
    // The option of the open list the keys are on, or -1.
    int listItem() const { return listItem_; }

    // Among `controls`: the next in reading order (step 1, or -1 for the one before), round from
    // the last to the first; the first (or the last) when `from` is not among them.
    static Selectable* InOrder(const std::vector<Selectable*>& controls, Selectable* from, int step);
    // Among `controls`: the nearest one from `from` in a direction (dx, dy: y up), within a 45°
    // cone from its edges, preferring those in its row or column; round to the far end of the
    // same row or column when nothing lies that way. `from` itself when nothing fits.
    static Selectable* Toward(const std::vector<Selectable*>& controls, Selectable* from, int dx, int dy);

    Dropdown* openDropdown() const { return openDropdown_; }
    void SetOpenDropdown(Dropdown* d);
    InputField* focusedField() const { return focused_; }
    void SetFocus(InputField* f);

private:
    void Refresh();
    // The back key's step: an open list, else the front menu's (a view closes, a KeyMenu's onBack).
    void Back(const MenuInput& keys);
    // The keys' work on the front menu, once a frame.
    void Navigate(const MenuInput& keys);
    void Use(Selectable& s);
    // The shown canvases by sortingOrder (then creation), into a list kept between calls.
    const std::vector<Canvas*>& CanvasOrder() const;
    mutable std::vector<Canvas*> canvasOrder_;
    std::vector<Canvas*> canvases_;
    std::map<int, Widget*> captured_;
    Dropdown* openDropdown_ = nullptr;
    InputField* focused_ = nullptr;
    Widget* menu_ = nullptr;  // the menu the keys worked last frame
    Selectable* selected_ = nullptr;
    // The last choice of each menu covered by another, taken again when it is in front again
    // (back from the settings, the pause menu's Settings button is still chosen). Objects live
    // as long as the scene.
    std::map<Widget*, Selectable*> lastChoice_;
    int listItem_ = -1;
};

}  // namespace kokoro
