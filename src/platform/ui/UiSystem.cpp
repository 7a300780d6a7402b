// Pointer routing for one scene's interface. A press belongs to the front-most widget under it
// until its release, so a drag that starts on a slider never turns the camera, and a drag that
// starts on the world never moves a slider.
#include "platform/ui/UiSystem.h"

#include <algorithm>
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
    if (Input::BackPressed()) {
        if (openDropdown_) {
            SetOpenDropdown(nullptr);
            Input::ConsumeBack();
        } else if (Modal* m = FrontModal()) {
            Input::ConsumeBack();
            m->Close();
            Refresh();  // a field or a press on the view that went is let go now
        }
    }
    bool over = !captured_.empty() || openDropdown_ || HitTest(Input::mousePosition());
    Input::SetPointerOverUi(over);
}

}  // namespace kokoro
