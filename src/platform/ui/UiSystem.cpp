// Pointer routing for one scene's interface. A press belongs to the front-most widget under it
// until its release, so a drag that starts on a slider never turns the camera, and a drag that
// starts on the world never moves a slider.
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>
#include <utility>

#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Widgets.h"

namespace kokoro {

namespace {
std::vector<PointerEvent> gQueue;
std::function<void(const PointerEvent&)> gQueueObserver;
constexpr size_t kMaxQueued = 512;

// The component as a widget, or null: worked out once per component type, since every frame's
// hit test asks it of every component under every shown canvas. A type's answer never changes, so
// this is the dynamic_cast's own answer.
Widget* AsWidget(Component* c) {
    static std::vector<std::pair<const std::type_info*, bool>> known;
    const std::type_info* type = &typeid(*c);
    for (const auto& [t, isWidget] : known)
        if (t == type) return isWidget ? static_cast<Widget*>(c) : nullptr;
    Widget* w = dynamic_cast<Widget*>(c);
    known.push_back({type, w != nullptr});
    return w;
}

void Walk(const Transform& t, bool root, std::vector<Widget*>& out) {
    const GameObject& go = t.gameObject();
    if (!go.activeInHierarchy()) return;
    // A nested canvas draws in its own turn.
    if (!root && go.GetComponent<Canvas>()) return;
    for (auto& c : go.components())
        if (Widget* w = AsWidget(c.get()); w && w->isShown()) out.push_back(w);
    for (Transform* child : t.children()) Walk(*child, false, out);
}

// Walk's order backwards, stopping at the first widget that takes a press at `p`: the front-most
// one, found without listing every shown widget of every canvas each frame.
Widget* FrontAt(const Transform& t, bool root, Vector2 p) {
    const GameObject& go = t.gameObject();
    if (!go.activeInHierarchy()) return nullptr;
    if (!root && go.GetComponent<Canvas>()) return nullptr;
    const auto& children = t.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (Widget* w = FrontAt(**it, false, p)) return w;
    const auto& comps = go.components();
    for (auto it = comps.rbegin(); it != comps.rend(); ++it)
        if (Widget* w = AsWidget(it->get()); w && w->isShown() && w->BlocksPointer() && w->Hits(p)) return w;
    return nullptr;
}
}  // namespace

UiSystem::~UiSystem() {
    // Nothing may stay held once the scene goes: a finger on the E button must not keep E down
    // in the next scene.
    for (auto& [id, w] : captured_)
        if (w) w->OnPointerCancel(id);
    captured_.clear();
    Input::SetPointerOverUi(false);
    Input::SetTypingText(false);
    Input::SetTypingInMenu(false);
    Input::SetMenuOpen(false);
}

const std::vector<Canvas*>& UiSystem::CanvasOrder() const {
    canvasOrder_.clear();
    for (Canvas* c : canvases_)
        if (c->isActiveAndEnabled()) canvasOrder_.push_back(c);
    std::stable_sort(canvasOrder_.begin(), canvasOrder_.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return canvasOrder_;
}

std::vector<Widget*> UiSystem::DrawOrder() const {
    std::vector<Widget*> out;
    for (Canvas* c : CanvasOrder()) Walk(c->transform(), true, out);
    return out;
}

Widget* UiSystem::HitTest(Vector2 p) const {
    const auto& order = CanvasOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (Widget* w = FrontAt((*it)->transform(), true, p)) return w;
    return nullptr;
}

bool UiSystem::HidesTheWorld() const {
    Vector2 screen = Canvas::screenSize();
    for (Widget* w : DrawOrder()) {
        const Image* img = w->As<Image>();
        if (!img || img->color.a < 1 || img->shape != ImageShape::Rect ||
            (img->fillMethod != FillMethod::None && img->fillAmount < 1))
            continue;
        Rect r = w->screenRect();
        if (r.x <= 0 && r.y <= 0 && r.x + r.width >= screen.x && r.y + r.height >= screen.y) return true;
    }
    return false;
}

Rect UiSystem::FreeArea() const {
    Vector2 screen = Canvas::screenSize();
    float bottom = 0, top = screen.y;
    for (Canvas* c : canvases_) {
        if (!c->reservesScreenEdge || !c->isActiveAndEnabled()) continue;
        for (Transform* child : c->transform().children()) {
            const GameObject& go = child->gameObject();
            auto* rt = go.activeInHierarchy() ? go.GetComponent<RectTransform>() : nullptr;
            if (!rt) continue;
            Rect r = rt->screenRect();
            if (r.width <= 0 || r.height <= 0) continue;
            if (r.y <= 0.5f) bottom = std::max(bottom, r.y + r.height);
            else if (r.y + r.height >= screen.y - 0.5f) top = std::min(top, r.y);
        }
    }
    if (top - bottom < screen.y * 0.5f) return {0, 0, screen.x, screen.y};
    return {0, bottom, screen.x, top - bottom};
}

Modal* UiSystem::FrontModal() const {
    std::vector<Widget*> order = DrawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (Modal* m = (*it)->As<Modal>()) return m;
    return nullptr;
}

void UiSystem::SetFocus(InputField* f) {
    if (f == focused_) return;
    InputField* old = focused_;
    focused_ = f;
    Input::SetTypingText(f != nullptr);
    if (f) f->focused_ = true;
    if (old) {
        old->focused_ = false;
        old->onEndEdit.Invoke(old->text);
    }
}

void UiSystem::SetOpenDropdown(Dropdown* d) {
    if (d == openDropdown_) return;
    if (openDropdown_) openDropdown_->expanded_ = false;
    openDropdown_ = d;
    if (d) d->expanded_ = true;
}

void UiSystem::PointerDown(int pointer, Vector2 p) {
    if (captured_.count(pointer)) PointerCancel(pointer);
    if (openDropdown_) {
        // An open list takes the next press wherever it lands: a choice, or closing it.
        Dropdown* d = openDropdown_;
        int item = d->isShown() ? d->ItemAt(p) : -1;
        SetOpenDropdown(nullptr);
        if (item >= 0) d->SetValue(item);
        captured_[pointer] = nullptr;
        return;
    }
    Widget* w = HitTest(p);
    if (focused_ && w != focused_) SetFocus(nullptr);
    if (!w) return;
    // What the pointer presses is the chosen control from then on, for the keys too.
    if (Selectable* s = Selectable::Of(w)) selected_ = s;
    w->OnPointerDown(pointer, p);
    captured_[pointer] = w;
}

void UiSystem::PointerMove(int pointer, Vector2 p) {
    auto it = captured_.find(pointer);
    if (it != captured_.end() && it->second) it->second->OnDrag(pointer, p);
}

void UiSystem::PointerUp(int pointer, Vector2 p) {
    auto it = captured_.find(pointer);
    if (it == captured_.end()) return;
    Widget* w = it->second;
    captured_.erase(it);
    if (!w) return;
    w->OnPointerUp(pointer, p, w->screenRect().Contains(p));
}

void UiSystem::PointerCancel(int pointer) {
    auto it = captured_.find(pointer);
    if (it == captured_.end()) return;
    Widget* w = it->second;
    captured_.erase(it);
    if (w) w->OnPointerCancel(pointer);
}

void UiSystem::Queue(const PointerEvent& e) {
    if (gQueue.size() >= kMaxQueued) return;
    if (gQueueObserver) gQueueObserver(e);
    gQueue.push_back(e);
}
void UiSystem::SetQueueObserver(std::function<void(const PointerEvent&)> observer) {
    gQueueObserver = std::move(observer);
}

void UiSystem::Refresh() {
    for (auto it = captured_.begin(); it != captured_.end();) {
        if (it->second && !it->second->CanKeepPointer()) {
            Widget* w = it->second;
            int id = it->first;
            it = captured_.erase(it);
            w->OnPointerCancel(id);
        } else {
            ++it;
        }
    }
    if (openDropdown_ && !openDropdown_->IsInteractable()) SetOpenDropdown(nullptr);
    if (focused_ && !focused_->IsInteractable()) SetFocus(nullptr);
    // A field that keeps the keyboard lets it go while the pause panel or a card is over it, so
    // that their keys work; it takes it back when they close.
    if (focused_ && focused_->keepFocus && (Input::paused() || Input::blocked())) SetFocus(nullptr);
}

void UiSystem::PollInput() {
    std::vector<PointerEvent> events;
    events.swap(gQueue);
    for (const PointerEvent& e : events) {
        switch (e.kind) {
            case PointerEvent::Down: PointerDown(e.pointer, e.position); break;
            case PointerEvent::Move: PointerMove(e.pointer, e.position); break;
            case PointerEvent::Up: PointerUp(e.pointer, e.position); break;
            case PointerEvent::Cancel: PointerCancel(e.pointer); break;
        }
    }
    Refresh();
    const MenuInput& keys = Input::menu();
    Back(keys);
    Navigate(keys);
    bool over = !captured_.empty() || openDropdown_ || HitTest(Input::mousePosition());
    Input::SetPointerOverUi(over);
}

void UiSystem::Back(const MenuInput& keys) {
    Widget* menu = FrontMenu();
    // Escape (or the pause key) always; the gamepad's B where there is a menu or a list to leave.
    if (!Input::BackPressed() && !(keys.back && (menu || openDropdown_))) return;
    if (openDropdown_) {
        SetOpenDropdown(nullptr);
        Input::ConsumeBack();
    } else if (Modal* m = menu ? menu->As<Modal>() : nullptr) {
        Input::ConsumeBack();
        m->Close();
    } else if (KeyMenu* k = menu ? menu->As<KeyMenu>() : nullptr; k && !k->onBack.empty()) {
        Input::ConsumeBack();
        k->onBack.Invoke();
    } else {
        return;  // nothing to step back from here: the key is the game's
    }
    Refresh();  // a field or a press on the view that went is let go now
}

Widget* UiSystem::FrontMenu() const {
    std::vector<Widget*> order = DrawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if ((*it)->kind() == WidgetKind::Modal || (*it)->kind() == WidgetKind::KeyMenu) return *it;
    return nullptr;
}

std::vector<Selectable*> UiSystem::MenuControls(Widget* menu) const {
    std::vector<Selectable*> out;
    if (!menu) return out;
    std::vector<Widget*> shown;
    Walk(menu->transform(), true, shown);
    if (KeyMenu* k = menu->As<KeyMenu>())
        for (const Ref<GameObject>& extra : k->include)
            if (extra) Walk(extra->transform(), true, shown);
    for (Widget* w : shown)
        if (Selectable* s = Selectable::Of(w); s && s->IsInteractable()) out.push_back(s);
    return out;
}

void UiSystem::Select(Selectable* s) {
    if (s == selected_) return;
    if (selected_ && selected_ == focused_) SetFocus(nullptr);
    selected_ = s;
    // A text field chosen takes the keyboard at once: the name panel opens ready for typing.
    if (InputField* f = s ? s->As<InputField>() : nullptr) f->Focus();
}

bool UiSystem::showsSelection() const { return selected_ && Input::device() != InputDevice::Touch; }

Rect UiSystem::SelectionRing(const Rect& control) { return control; }

namespace {
Vector2 Centre(const Rect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }
// How far apart two rects lie across a direction: 0 when they share a row (moving sideways) or a
// column (moving up and down).
float GapAcross(const Rect& a, const Rect& b, bool sideways) {
    float lo = sideways ? std::max(a.y, b.y) : std::max(a.x, b.x);
    float hi = sideways ? std::min(a.y + a.height, b.y + b.height) : std::min(a.x + a.width, b.x + b.width);
    return std::max(0.f, lo - hi);
}
}  // namespace

Selectable* UiSystem::InOrder(const std::vector<Selectable*>& controls, Selectable* from, int step) {
    if (controls.empty()) return nullptr;
    // Rows from the top: a control joins the row of the one above it when its middle lies within
    // that one's height; each row then runs left to right.
    std::vector<Selectable*> order = controls;
    std::stable_sort(order.begin(), order.end(), [](Selectable* a, Selectable* b) {
        Rect ra = a->screenRect(), rb = b->screenRect();
        return ra.y + ra.height > rb.y + rb.height;
    });
    for (size_t start = 0; start < order.size();) {
        Rect first = order[start]->screenRect();
        size_t end = start + 1;
        while (end < order.size()) {
            float mid = Centre(order[end]->screenRect()).y;
            if (mid < first.y || mid > first.y + first.height) break;
            ++end;
        }
        std::stable_sort(order.begin() + long(start), order.begin() + long(end),
                         [](Selectable* a, Selectable* b) { return a->screenRect().x < b->screenRect().x; });
        start = end;
    }
    auto it = std::find(order.begin(), order.end(), from);
    long n = long(order.size());
    if (it == order.end()) return step >= 0 ? order.front() : order.back();
    long i = long(it - order.begin()) + (step >= 0 ? 1 : -1);
    return order[size_t(((i % n) + n) % n)];
}

Selectable* UiSystem::Toward(const std::vector<Selectable*>& controls, Selectable* from, int dx, int dy) {
    if (!from || (!dx && !dy)) return from;
    const bool sideways = dx != 0;
    const Rect a = from->screenRect();
    const Vector2 ca = Centre(a);
    // The rects' extent along the move, for going round: what lies behind counts as that far ahead.
    float lo = std::numeric_limits<float>::max(), hi = -lo;
    for (Selectable* c : controls) {
        Rect r = c->screenRect();
        lo = std::min(lo, sideways ? r.x : r.y);
        hi = std::max(hi, sideways ? r.x + r.width : r.y + r.height);
    }
    const float round = hi - lo + 1;
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    // First what lies ahead in its own row or column, then anything ahead within the cone, then
    // round: Right from the pause menu's Settings is Main menu beside it, not a switch above
    // that happens to lie nearer.
    enum Pass { InLine, InCone, Round };
    for (Pass pass : {InLine, InCone, Round}) {
        const bool wrap = pass == Round;
        for (Selectable* c : controls) {
            if (c == from) continue;
            Rect b = c->screenRect();
            Vector2 v = Centre(b) - ca;
            float along = v.x * float(dx) + v.y * float(dy);
            float across = std::fabs(sideways ? v.y : v.x);
            float gap = GapAcross(a, b, sideways);
            if (pass == InLine && gap > 0) continue;
            if (wrap) {
                // Round to the far end: only within the same row or column.
                if (gap > 0) continue;
                along += round;
            }
            if (along <= 1 || gap > along) continue;
            float score = along + 2 * gap + 0.1f * across;
            if (score < bestScore) {
                bestScore = score;
                best = c;
            }
        }
        if (best) return best;
    }
    return from;
}

void UiSystem::Use(Selectable& s) {
    switch (s.kind()) {
        case WidgetKind::Button: static_cast<Button&>(s).Press(); break;
        case WidgetKind::Toggle: {
            auto& t = static_cast<Toggle&>(s);
            t.SetIsOn(!t.isOn);
            break;
        }
        case WidgetKind::Dropdown: {
            auto& d = static_cast<Dropdown&>(s);
            SetOpenDropdown(&d);
            listItem_ = d.value;
            break;
        }
        case WidgetKind::InputField: static_cast<InputField&>(s).Focus(); break;
        default: break;  // a slider moves with Left and Right
    }
}

void UiSystem::Navigate(const MenuInput& keys) {
    Widget* menu = FrontMenu();
    if (menu != menu_) {
        // A menu covered by another keeps its choice for when it is in front again; one that
        // closed starts afresh next time (a new chat, a new pause).
        if (menu_ && selected_ && menu_->isShown()) lastChoice_[menu_] = selected_;
        else if (menu_) lastChoice_.erase(menu_);
        menu_ = menu;
        auto it = lastChoice_.find(menu);
        Select(it != lastChoice_.end() ? it->second : nullptr);
    }
    Input::SetMenuOpen(menu != nullptr);
    if (!menu) {
        selected_ = nullptr;  // a field outside any menu keeps the keyboard it took
        Input::SetTypingInMenu(false);
        return;
    }
    std::vector<Selectable*> controls = MenuControls(menu);
    // The chosen one hidden or locked, or never chosen: the menu's first control.
    if (std::find(controls.begin(), controls.end(), selected_) == controls.end())
        Select(controls.empty() ? nullptr : controls.front());
    if (openDropdown_) {
        Dropdown& d = *openDropdown_;
        int n = int(d.options.size());
        if (listItem_ < 0 || listItem_ >= n) listItem_ = std::clamp(d.value, 0, std::max(0, n - 1));
        // Down is the option drawn below, whichever way the list opened.
        int downStep = n > 1 && d.ItemRect(1).y > d.ItemRect(0).y ? -1 : 1;  // opened upward: reversed
        if (keys.dy && n > 0) listItem_ = std::clamp(listItem_ - keys.dy * downStep, 0, n - 1);
        if (keys.choose) {
            SetOpenDropdown(nullptr);
            if (n > 0) d.SetValue(listItem_);
        }
    } else if (selected_) {
        Slider* slider = selected_->As<Slider>();
        bool across = slider && (slider->direction == SliderDirection::LeftToRight ||
                                 slider->direction == SliderDirection::RightToLeft);
        if (keys.dx && across) {
            float step = slider->wholeNumbers ? 1.f : (slider->maxValue - slider->minValue) / 20.f;
            float sign = slider->direction == SliderDirection::RightToLeft ? -1.f : 1.f;
            slider->SetValue(slider->value + float(keys.dx) * sign * step);
        } else if (keys.dx || keys.dy) {
            Select(Toward(controls, selected_, keys.dx, keys.dy));
        } else if (keys.tab) {
            Select(InOrder(controls, selected_, keys.tab));
        }
        if (keys.choose && selected_) Use(*selected_);
    }
    if (!openDropdown_) listItem_ = -1;
    if (keys.any()) Input::SwallowMenuKeys();
    Input::SetTypingInMenu(focused_ && std::find(controls.begin(), controls.end(), focused_) != controls.end());
}

}  // namespace kokoro
