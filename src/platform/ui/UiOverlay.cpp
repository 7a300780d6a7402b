// Drawing the interface with Dear ImGui. It is styled as the game's own interface, not a tool:
// no ImGui windows with title bars; each widget is drawn at its rect on the background draw
// list (rounded panels, soft colours, a large clear font), and ImGui's own text editing is used
// only inside the focused input field, in a borderless window over the field.
#include "platform/ui/UiOverlay.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <fstream>
#include <set>
#include <string>

#include <imgui.h>
#include <imgui_stdlib.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Notice.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdl/ImGuiPlatform.h"
#include "platform/sdl/ImGuiText.h"
#include "platform/sdl/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Glyphs.h"
#include "platform/ui/OnScreenControls.h"
#include "platform/ui/UiScript.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widgets.h"

namespace kokoro::ui {

namespace {
constexpr float kAtlasSize = 56;  // glyphs are rasterised once at this size and scaled
constexpr float IM_PI = 3.14159265358979f;

struct State {
    bool attached = false;
    int listener = -1, overlay = -1;
    ImFont* regular = nullptr;
    ImFont* bold = nullptr;
    InputField* editing = nullptr;
    bool focusRequested = false;
    int entry = 0;  // entries submitted, for the field's id
    // Characters beyond the base ranges that labels have asked for; the atlas is built again
    // with them before the next frame. The ranges must outlive the atlas that reads them.
    std::set<uint16_t> wanted;
    bool rebuild = false;
    ImVector<ImWchar> ranges;
    // The glyphs' size over kAtlasSize: built again when the interface size or the display's
    // density changes, so that large text is drawn from glyphs as large as it is.
    float atlasScale = 1;
};
State gState;

// Screen pixels (y up) <-> ImGui points (y down): ImGui works in the window's points.
float Fb() { return Window::pixelsPerPoint(); }
// The clamp bounds the atlas: an interface scale of 1.5 at 2 pixels per point asks for 3 and gets
// 2, which rasterises glyphs at 112 instead of 56.
float WantedAtlasScale() { return std::clamp(Canvas::interfaceScale() * Fb(), 1.f, 2.f); }
// Divides by the density and flips y. On a screen 1080 pixels high at 2 pixels per point, (100,
// 1000) becomes (50, 40).
ImVec2 ToIm(Vector2 p) {
    float k = Fb();
    return {p.x / k, (Canvas::screenSize().y - p.y) / k};
}
// The ImGui rect of a screen rect: top-left and bottom-right.
void ToIm(const Rect& r, ImVec2& a, ImVec2& b) {
    // With y pointing up, the top edge is y + height, so the top-left corner takes it and the
    // bottom-right corner takes plain y.
    a = ToIm({r.x, r.y + r.height});
    b = ToIm({r.x + r.width, r.y});
}
// The product is clamped because callers pass scales above 1 to strengthen a faint colour, as
// DrawJoystick does for its rim.
ImU32 Col(Color c, float alphaScale = 1) {
    return ImGui::ColorConvertFloat4ToU32({c.r, c.g, c.b, std::clamp(c.a * alphaScale, 0.f, 1.f)});
}
Color Shade(Color c, float k) { return {std::min(c.r * k, 1.f), std::min(c.g * k, 1.f), std::min(c.b * k, 1.f), c.a}; }

// Passes window input on to the scene's interface. Events are queued rather than handled here, and
// dropped when no active scene has a UiSystem to take them.
void OnPointer(const WindowPointer& p) {
    Scene* scene = Engine::Instance().activeScene();
    if (!scene || !scene->FindSystem<UiSystem>()) return;
    // Indexed by the window's own kind, so this order must match the numbering of WindowPointer's
    // kinds.
    static constexpr PointerEvent::Kind kKinds[] = {PointerEvent::Down, PointerEvent::Up, PointerEvent::Move,
                                                    PointerEvent::Cancel};
    UiSystem::Queue({kKinds[p.kind], p.id, p.position});
}

// --- drawing helpers --------------------------------------------------------------------------

void PanelShadow(ImDrawList* dl, ImVec2 a, ImVec2 b, float rounding, float alpha) {
    // The shadow drops by 6% of the panel's height, at least 2 points: 6 points under a panel 100
    // high. An alpha above 1 darkens it, so 1.5 gives 105 of 255.
    float off = std::max(2.f, (b.y - a.y) * 0.06f);
    dl->AddRectFilled({a.x, a.y + off}, {b.x, b.y + off}, IM_COL32(20, 10, 30, int(70 * alpha)), rounding);
}

float Rounding(ImVec2 a, ImVec2 b, float k = 0.3f) { return std::min(b.x - a.x, b.y - a.y) * k; }

// Breaks the text into lines, measures the block to place it by its anchor, then draws line by
// line. Sizes and corners are in ImGui points. Nothing clips the result, so text too long for the
// rect runs past it.
void DrawText(ImDrawList* dl, ImFont* font, float sizePx, ImVec2 a, ImVec2 b, const std::string& text, Color color,
              TextAnchor align, bool wrap, bool shadow) {
    if (text.empty() || sizePx <= 0.5f || color.a <= 0) return;
    // Characters new to the atlas are only noted here, because the atlas can't change in the
    // middle of an ImGui frame. DrawFrame rebuilds it before the next one, and until then they
    // draw as the placeholder.
    gState.rebuild |= AddWantedGlyphs(text, gState.wanted);
    float scale = sizePx / font->FontSize;
    float width = b.x - a.x;
    // Split into lines: explicit newlines, then word wrap within the rect's width.
    std::vector<std::pair<const char*, const char*>> lines;
    const char* s = text.c_str();
    const char* end = s + text.size();
    // The test includes the end so that a trailing newline still yields an empty last line: "a\n"
    // makes two lines, and "a\n\nb" makes three.
    while (s <= end) {
        const char* nl = std::find(s, end, '\n');
        const char* ls = s;
        while (true) {
            const char* le = nl;
            if (wrap && width > 0) {
                const char* w = font->CalcWordWrapPositionA(scale, ls, nl, width);
                if (w < nl) le = w == ls ? ls + 1 : w;
            }
            lines.emplace_back(ls, le);
            // Spaces at a wrap point are dropped so that the next line starts flush. Spaces that
            // open a line after a newline are kept.
            ls = le;
            while (ls < nl && *ls == ' ') ++ls;
            if (ls >= nl) break;
        }
        if (nl == end) break;
        s = nl + 1;
    }
    // The arithmetic relies on TextAnchor being listed row by row from the top, three to a row:
    // value 4 gives column 1 and row 1, the centre.
    int col = int(align) % 3, row = int(align) / 3;
    float lineH = sizePx * 1.12f;
    // The block's height sets where the first line goes: three lines at size 20 take 67.2 points,
    // and in a rect 100 high the middle row starts them 16.4 below the top.
    float total = lineH * float(lines.size());
    float y = row == 0 ? a.y : (row == 1 ? (a.y + b.y - total) * 0.5f : b.y - total);
    ImU32 c = Col(color);
    ImU32 sc = IM_COL32(0, 0, 0, int(110 * color.a));
    for (auto& [ls, le] : lines) {
        float w = font->CalcTextSizeA(sizePx, FLT_MAX, 0, ls, le).x;
        float x = col == 0 ? a.x : (col == 1 ? (a.x + b.x - w) * 0.5f : b.x - w);
        if (shadow) dl->AddText(font, sizePx, {x + sizePx * 0.05f, y + sizePx * 0.07f}, sc, ls, le);
        dl->AddText(font, sizePx, {x, y}, c, ls, le);
        y += lineH;
    }
}

// Falls back to the regular face when the bold file didn't load. BuildFonts leaves the regular
// face set even when its file is missing.
ImFont* FontOf(bool bold) { return bold && gState.bold ? gState.bold : gState.regular; }
// Turns canvas units into ImGui points: the rect's scale gives pixels, and the density divides
// them. 40 units at scale 1.5 on a display of 2 pixels per point come to 30 points.
float Px(const Widget& w, float units) {
    RectTransform* rt = w.rectTransform();
    return units * (rt ? rt->scaleFactor() : 1.f) / Fb();
}

// Takes its ends as fractions of a full turn. Angles grow clockwise because ImGui's y points down,
// so 0 to 0.25 runs from twelve to three o'clock. An empty span draws nothing.
void Arc(ImDrawList* dl, ImVec2 c, float r, float from01, float to01, ImU32 col, float thickness) {
    if (to01 <= from01) return;
    const float start = -IM_PI * 0.5f;  // twelve o'clock, clockwise on screen
    dl->PathArcTo(c, r, start + from01 * 2 * IM_PI, start + to01 * 2 * IM_PI, 48);
    dl->PathStroke(col, 0, thickness);
}

void DrawImage(ImDrawList* dl, const Image& img, ImVec2 a, ImVec2 b) {
    if (img.color.a <= 0) return;
    ImU32 c = Col(img.color);
    float fill = std::clamp(img.fillAmount, 0.f, 1.f);
    ImVec2 center{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
    float radius = std::min(b.x - a.x, b.y - a.y) * 0.5f;
    switch (img.fillMethod) {
        case FillMethod::Horizontal: b.x = a.x + (b.x - a.x) * fill; break;
        case FillMethod::Vertical: a.y = b.y - (b.y - a.y) * fill; break;
        case FillMethod::Radial360: {
            // A ring that fills clockwise: progress around a point.
            float t = std::max(2.f, radius * 0.2f);
            Arc(dl, center, radius - t * 0.5f, 0, fill, c, t);
            return;
        }
        case FillMethod::None: break;
    }
    if (b.x - a.x <= 0 || b.y - a.y <= 0) return;
    switch (img.shape) {
        case ImageShape::Rect: dl->AddRectFilled(a, b, c); break;
        case ImageShape::Rounded: dl->AddRectFilled(a, b, c, std::min(Rounding(a, b, 0.25f), 18.f)); break;
        case ImageShape::Circle: dl->AddCircleFilled(center, radius, c, 48); break;
        case ImageShape::Arrow: {
            // Up is toward smaller y on the draw list; the rotation turns it clockwise.
            float rad = img.rotation * IM_PI / 180.f;
            ImVec2 up{std::sin(rad), -std::cos(rad)}, side{-up.y, up.x};
            auto at = [&](float u, float s) {
                return ImVec2{center.x + (up.x * u + side.x * s) * radius, center.y + (up.y * u + side.y * s) * radius};
            };
            dl->AddTriangleFilled(at(1, 0), at(-0.7f, 0.85f), at(-0.7f, -0.85f), c);
            break;
        }
    }
}

void DrawButton(ImDrawList* dl, const Button& btn, ImVec2 a, ImVec2 b, bool hovered) {
    float dim = btn.IsInteractable() ? 1.f : 0.45f;
    float r = std::min(Rounding(a, b, 0.35f), 26.f);
    // A fully transparent button skips its face and shadow but still draws its label, which makes
    // a text-only button.
    if (btn.color.a > 0) {
        Color c = btn.color;
        if (btn.pressed()) c = Shade(c, 0.82f);
        else if (hovered && btn.IsInteractable()) c = Shade(c, 1.06f);
        // The shadow uses the unmoved corners while a pressed face drops 2 points, so the face
        // seems to sink into it.
        PanelShadow(dl, a, b, r, c.a * dim);
        ImVec2 off = btn.pressed() ? ImVec2{0, 2} : ImVec2{0, 0};
        dl->AddRectFilled({a.x + off.x, a.y + off.y}, {b.x + off.x, b.y + off.y}, Col(c, dim), r);
    }
    DrawText(dl, FontOf(true), Px(btn, btn.fontSize), a, b, btn.label, btn.labelColor, TextAnchor::MiddleCenter, true,
             false);
}

// Works out the knob's centre along the chosen axis, draws track and fill up to it, then the knob
// on top. With a fillImage set, the track and fill are skipped here, though the knob still follows
// the value.
void DrawSlider(ImDrawList* dl, const Slider& s, ImVec2 a, ImVec2 b) {
    float dim = s.IsInteractable() ? 1.f : 0.5f;
    float t = s.normalizedValue();
    bool vertical = s.direction == SliderDirection::BottomToTop || s.direction == SliderDirection::TopToBottom;
    bool reversed = s.direction == SliderDirection::RightToLeft || s.direction == SliderDirection::TopToBottom;
    ImVec2 knob;
    if (!vertical) {
        float h = (b.y - a.y), cy = (a.y + b.y) * 0.5f, th = std::max(4.f, h * 0.36f);
        ImVec2 ta{a.x, cy - th * 0.5f}, tb{b.x, cy + th * 0.5f};
        float x = reversed ? b.x - (b.x - a.x) * t : a.x + (b.x - a.x) * t;
        if (!s.fillImage) {
            dl->AddRectFilled(ta, tb, Col(s.backgroundColor, dim), th * 0.5f);
            if (t > 0)
                dl->AddRectFilled(reversed ? ImVec2{x, ta.y} : ta, reversed ? tb : ImVec2{x, tb.y},
                                  Col(s.fillColor, dim), th * 0.5f);
        }
        knob = {x, cy};
    } else {
        float w = (b.x - a.x), cx = (a.x + b.x) * 0.5f, th = std::max(4.f, w * 0.36f);
        ImVec2 ta{cx - th * 0.5f, a.y}, tb{cx + th * 0.5f, b.y};
        // Measured from the bottom because y grows downwards: between y 100 and 300, a value of
        // 0.25 sits at 250, or at 150 when the slider runs from top to bottom.
        float y = reversed ? a.y + (b.y - a.y) * t : b.y - (b.y - a.y) * t;
        if (!s.fillImage) {
            dl->AddRectFilled(ta, tb, Col(s.backgroundColor, dim), th * 0.5f);
            if (t > 0)
                dl->AddRectFilled(reversed ? ta : ImVec2{ta.x, y}, reversed ? ImVec2{tb.x, y} : tb,
                                  Col(s.fillColor, dim), th * 0.5f);
        }
        knob = {cx, y};
    }
    // A slider whose own interactable field is off shows no knob and reads as a progress bar.
    // IsInteractable() merely dims.
    if (s.handle && s.interactable) {
        float kr = std::max(6.f, (vertical ? b.x - a.x : b.y - a.y) * 0.5f);
        if (s.pressed()) kr *= 1.12f;
        dl->AddCircleFilled({knob.x, knob.y + 2}, kr, IM_COL32(20, 10, 30, 60), 32);
        dl->AddCircleFilled(knob, kr, Col(Color::white(), dim), 32);
        dl->AddCircleFilled(knob, kr * 0.45f, Col(s.fillColor, dim), 24);
    }
}

void DrawToggle(ImDrawList* dl, const Toggle& t, ImVec2 a, ImVec2 b) {
    float dim = t.IsInteractable() ? 1.f : 0.5f;
    float h = (b.y - a.y) * 0.8f, w = h * 1.8f;
    float cy = (a.y + b.y) * 0.5f;
    ImVec2 pa{a.x, cy - h * 0.5f}, pb{a.x + w, cy + h * 0.5f};
    Color off{0.45f, 0.42f, 0.5f, 0.8f};
    dl->AddRectFilled(pa, pb, Col(t.isOn ? t.onColor : off, dim), h * 0.5f);
    float kr = h * 0.5f - std::max(2.f, h * 0.08f);
    float kx = t.isOn ? pb.x - h * 0.5f : pa.x + h * 0.5f;
    dl->AddCircleFilled({kx, cy + 1.5f}, kr, IM_COL32(20, 10, 30, 50), 32);
    dl->AddCircleFilled({kx, cy}, kr, Col(Color::white(), dim), 32);
    DrawText(dl, FontOf(false), Px(t, t.fontSize), {pb.x + h * 0.4f, a.y}, b, t.caption(), Color::white(),
             TextAnchor::MiddleLeft, false, true);
}

const Color kFieldColor{1.f, 0.98f, 0.99f, 0.95f};
const Color kRing{1, 1, 1, 1};
const Color kRingRim{0.3f, 0.05f, 0.2f, 0.9f};
const Color kRingGlow{1.f, 0.45f, 0.66f, 1};
const Color kInk{0.22f, 0.18f, 0.28f, 1};

void DrawDropdown(ImDrawList* dl, const Dropdown& d, ImVec2 a, ImVec2 b) {
    float dim = d.IsInteractable() ? 1.f : 0.5f;
    float r = std::min(Rounding(a, b, 0.3f), 18.f);
    PanelShadow(dl, a, b, r, dim);
    dl->AddRectFilled(a, b, Col(kFieldColor, dim), r);
    float h = b.y - a.y, pad = h * 0.3f;
    // The caption's box stops one height short of the right edge, which leaves a square for the
    // chevron.
    DrawText(dl, FontOf(false), Px(d, d.fontSize), {a.x + pad, a.y}, {b.x - h, b.y}, d.captionText(), kInk,
             TextAnchor::MiddleLeft, false, false);
    // A chevron pointing the way the list opens.
    float cx = b.x - h * 0.5f, cy = (a.y + b.y) * 0.5f, s = h * 0.14f;
    dl->AddTriangleFilled({cx - s, cy - s * 0.5f}, {cx + s, cy - s * 0.5f}, {cx, cy + s * 0.7f}, Col(kInk, dim));
}

void DrawDropdownList(ImDrawList* dl, const Dropdown& d, Vector2 mouse, int keyItem) {
    if (d.options.empty()) return;
    ImVec2 a, b, la, lb;
    ToIm(d.ItemRect(0), a, b);
    ToIm(d.ItemRect(int(d.options.size()) - 1), la, lb);
    ImVec2 pa{a.x, std::min(a.y, la.y)}, pb{b.x, std::max(b.y, lb.y)};
    float r = std::min(Rounding(a, b, 0.3f), 18.f);
    PanelShadow(dl, pa, pb, r, 1.5f);
    dl->AddRectFilled(pa, pb, Col({kFieldColor.r, kFieldColor.g, kFieldColor.b, 1}), r);
    for (int i = 0; i < int(d.options.size()); ++i) {
        Rect ir = d.ItemRect(i);
        ImVec2 ia, ib;
        ToIm(ir, ia, ib);
        if (i == d.value) dl->AddRectFilled(ia, ib, IM_COL32(255, 143, 176, 90), r);
        else if (ir.Contains(mouse)) dl->AddRectFilled(ia, ib, IM_COL32(255, 143, 176, 45), r);
        // The option the keys are on: a ring in the chosen control's dark rim, inside the list.
        if (i == keyItem) dl->AddRect({ia.x + 2, ia.y + 2}, {ib.x - 2, ib.y - 2}, Col(kRingRim), r, 0, 3);
        float pad = (ib.y - ia.y) * 0.3f;
        DrawText(dl, FontOf(i == d.value), Px(d, d.fontSize), {ia.x + pad, ia.y}, ib, d.options[size_t(i)], kInk,
                 TextAnchor::MiddleLeft, false, false);
    }
}

void DrawInputField(ImDrawList* dl, const InputField& f, ImVec2 a, ImVec2 b) {
    float dim = f.IsInteractable() ? 1.f : 0.6f;
    float r = std::min(Rounding(a, b, 0.3f), 18.f);
    PanelShadow(dl, a, b, r, dim);
    dl->AddRectFilled(a, b, Col(kFieldColor, dim), r);
    if (f.isFocused()) {
        dl->AddRect(a, b, IM_COL32(255, 143, 176, 255), r, 0, 3);
        return;  // the editor window draws the text
    }
    float pad = (b.y - a.y) * 0.3f;
    bool empty = f.text.empty();
    DrawText(dl, FontOf(false), Px(f, f.fontSize), {a.x + pad, a.y}, {b.x - pad, b.y}, empty ? f.placeholder : f.text,
             empty ? Color{0.55f, 0.5f, 0.6f, 1} : kInk, TextAnchor::MiddleLeft, false, false);
}

void EditField(InputField& f, ImVec2 a, ImVec2 b) {
    float sizePx = Px(f, f.fontSize);
    float pad = (b.y - a.y) * 0.3f;
    ImGui::SetNextWindowPos({a.x + pad, a.y});
    ImGui::SetNextWindowSize({b.x - a.x - 2 * pad, b.y - a.y});
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, {0, std::max(0.f, ((b.y - a.y) - sizePx) * 0.5f)});
    ImGui::PushStyleColor(ImGuiCol_FrameBg, 0);
    ImGui::PushStyleColor(ImGuiCol_Text, Col(kInk));
    ImGui::PushStyleColor(ImGuiCol_TextSelectedBg, IM_COL32(255, 143, 176, 110));
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                             ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav;
    if (ImGui::Begin("##kokoro-edit", nullptr, flags)) {
        ImGui::PushFont(gState.regular);
        ImGui::SetWindowFontScale(sizePx / gState.regular->FontSize);
        ImGui::SetNextItemWidth(-1);
        if (gState.focusRequested) {
            ImGui::SetKeyboardFocusHere();
            gState.focusRequested = false;
        }
        // The editor holds stand-ins for characters past its 16 bits; the field keeps them all.
        std::string buf = sdl::ToImGuiText(f.text);
        auto filter = [](ImGuiInputTextCallbackData* data) -> int {
            return static_cast<InputField*>(data->UserData)->Accepts(data->EventChar) ? 0 : 1;
        };
        // A new id after each entry: ImGui keeps its own copy of the text while a field is active,
        // so the emptied field must be a fresh one to it.
        ImGui::PushID(gState.entry);
        bool changed = ImGui::InputText("##text", &buf, ImGuiInputTextFlags_CallbackCharFilter, filter, &f);
        ImGui::PopID();
        if (changed) {
            f.SetText(sdl::FromImGuiText(buf));
            ui::TellTyped(f.gameObject(), f.text);
        }
        gState.rebuild |= AddWantedGlyphs(f.text, gState.wanted);
        bool done = ImGui::IsItemDeactivated();
        ImGui::PopFont();
        ImGui::End();
        // Enter, as the window saw it: ImGui misses a tap that goes down and up within one frame.
        if (Input::enterTyped()) {
            ui::TellSubmitted(f.gameObject());
            f.Submit();
            ++gState.entry;
            // A field that stays focused for the next entry takes ImGui's keyboard again.
            if (f.isFocused()) gState.focusRequested = true;
        } else if (done) {
            f.EndEdit();
        }
    } else {
        ImGui::End();
    }
    ImGui::PopStyleColor(3);
    ImGui::PopStyleVar(3);
}

// The control the keys are on: a pink edge, a white ring and a dark rim inward, all inside its
// rect (so nothing beside it is covered and nothing runs off the window), which reads over light
// and dark panels and any picture behind.
void DrawSelection(ImDrawList* dl, const Selectable& s) {
    ImVec2 a, b;
    Rect ring = UiSystem::SelectionRing(s.screenRect());
    ToIm(ring, a, b);
    // Three bands take about a sixth of a button's height: the label in its middle stays clear.
    float t = std::clamp((b.y - a.y) * 0.06f, 2.f, 6.f);
    float r = std::min(Rounding(a, b, 0.35f), 28.f);
    auto band = [&](float in, Color c) {
        float k = in + t * 0.5f;  // ImGui strokes on the line: the band's middle
        dl->AddRect({a.x + k, a.y + k}, {b.x - k, b.y - k}, Col(c), std::max(0.f, r - k), 0, t);
    };
    band(0, kRingGlow);
    band(t, kRing);
    band(2 * t, kRingRim);
}

void DrawJoystick(ImDrawList* dl, const OnScreenJoystick& j, ImVec2 a, ImVec2 b) {
    ImVec2 c{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
    float r = std::min(b.x - a.x, b.y - a.y) * 0.5f;
    dl->AddCircleFilled(c, r, Col(j.color, 0.6f), 64);
    dl->AddCircle(c, r, Col(j.color, 1.4f), 64, std::max(2.f, r * 0.04f));
    // Draws the widget's own reading, not the shared Joystick, so a stick moved by a script leaves
    // the knob at rest.
    Vector2 v = j.value();
    float travel = r * std::clamp(j.handleRange, 0.f, 1.f) * 0.6f;
    // The reading has y up and ImGui has y down, hence the minus: pushing up moves the knob up.
    ImVec2 k{c.x + v.x * travel, c.y - v.y * travel};
    float kr = r * 0.42f;
    dl->AddCircleFilled({k.x, k.y + 2}, kr, IM_COL32(20, 10, 30, 60), 48);
    dl->AddCircleFilled(k, kr, Col(Color{1, 1, 1, std::min(1.f, j.color.a * 2.2f)}), 48);
}

void DrawOnScreenButton(ImDrawList* dl, const OnScreenButton& ob, ImVec2 a, ImVec2 b) {
    ImVec2 c{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
    float r = std::min(b.x - a.x, b.y - a.y) * 0.5f * (ob.pressed() ? 0.94f : 1.f);
    Color col = ob.pressed() ? Color{1.f, 0.56f, 0.69f, std::min(1.f, ob.color.a * 1.5f)} : ob.color;
    dl->AddCircleFilled({c.x, c.y + 2}, r, IM_COL32(20, 10, 30, 50), 48);
    dl->AddCircleFilled(c, r, Col(col), 48);
    std::string label = ob.label.empty() ? ob.key : ob.label;
    DrawText(dl, FontOf(true), Px(ob, ob.fontSize), a, b, label, Color::white(), TextAnchor::MiddleCenter, false, true);
}

void DrawInterface(UiSystem& ui) {
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    // ImGui keeps the mouse in window points, as the window reports it; off the window it is -FLT_MAX.
    ImVec2 m = ImGui::GetIO().MousePos;
    Vector2 mouse = m.x < -1e30f ? Vector2{-1, -1} : Window::PointToPixel({m.x, m.y});
    Widget* hovered = ui.HitTest(mouse);
    const Widget* chosen = ui.selected();
    InputField* editing = ui.focusedField();
    if (editing != gState.editing) {
        gState.editing = editing;
        gState.focusRequested = editing != nullptr;
        sdl::ForgetImGuiStandIns();
    }
    for (Widget* w : ui.DrawOrder()) {
        ImVec2 a, b;
        ToIm(w->screenRect(), a, b);
        switch (w->kind()) {
            case WidgetKind::Image: DrawImage(dl, *w->As<Image>(), a, b); break;
            case WidgetKind::Text: {
                const Text& t = *w->As<Text>();
                DrawText(dl, FontOf(t.bold), Px(t, t.fontSize), a, b, t.text, t.color, t.alignment, t.wrap, t.shadow);
                break;
            }
            case WidgetKind::Button:
                DrawButton(dl, *w->As<Button>(), a, b, hovered == w || (chosen == w && ui.showsSelection()));
                break;
            case WidgetKind::Slider: DrawSlider(dl, *w->As<Slider>(), a, b); break;
            case WidgetKind::Toggle: DrawToggle(dl, *w->As<Toggle>(), a, b); break;
            case WidgetKind::Dropdown: DrawDropdown(dl, *w->As<Dropdown>(), a, b); break;
            case WidgetKind::InputField: DrawInputField(dl, *w->As<InputField>(), a, b); break;
            case WidgetKind::Joystick: DrawJoystick(dl, *w->As<OnScreenJoystick>(), a, b); break;
            case WidgetKind::OnScreenButton: DrawOnScreenButton(dl, *w->As<OnScreenButton>(), a, b); break;
            case WidgetKind::Modal:    // a view's catch for presses: nothing to draw
            case WidgetKind::KeyMenu: break;
        }
    }
    if (ui.showsSelection() && ui.selected()->isShown()) DrawSelection(dl, *ui.selected());
    if (editing && editing->isShown()) {
        ImVec2 a, b;
        ToIm(editing->screenRect(), a, b);
        EditField(*editing, a, b);
    }
    if (Dropdown* d = ui.openDropdown()) DrawDropdownList(ImGui::GetForegroundDrawList(), *d, mouse, ui.listItem());
}

void BuildFonts();

// The engine's notices, over every scene and above its canvases: a soft panel at the top of the
// screen, one line each, fading out.
void DrawNotices() {
    auto notices = Notice::ToDraw(Time::realtimeSinceStartup());
    if (notices.empty()) return;
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    ImVec2 screen = ImGui::GetIO().DisplaySize;
    float sizePx = std::max(14.f, screen.y * 0.03f);
    float y = screen.y * 0.04f;
    for (const Notice::Visible& n : notices) {
        // Measured with the same wrap width that AddText uses below. If the two differed, the
        // panel wouldn't fit its lines.
        ImVec2 text = gState.regular->CalcTextSizeA(sizePx, screen.x * 0.9f, screen.x * 0.9f, n.text.c_str());
        float padX = sizePx * 0.9f, padY = sizePx * 0.45f;
        ImVec2 a{(screen.x - text.x) * 0.5f - padX, y};
        ImVec2 b{(screen.x + text.x) * 0.5f + padX, y + text.y + 2 * padY};
        PanelShadow(dl, a, b, sizePx * 0.6f, n.alpha);
        dl->AddRectFilled(a, b, Col(Color{0.16f, 0.1f, 0.14f, 0.9f}, n.alpha), sizePx * 0.6f);
        dl->AddText(gState.regular, sizePx, {a.x + padX, a.y + padY}, Col(Color{1, 1, 1, 1}, n.alpha), n.text.c_str(),
                    nullptr, screen.x * 0.9f);
        // Panels stack by their real height, so a notice wrapped onto several lines pushes the
        // next one down.
        y = b.y + sizePx * 0.4f;
    }
}

// The window calls this as its overlay. Fonts are settled first, then the backend, the platform
// and ImGui open the frame in that order, and the draw data goes to the backend after Render.
void DrawFrame() {
    RenderBackend* backend = RenderSystem::Instance().openBackend();
    if (!gState.attached || !backend) return;
    if (WantedAtlasScale() != gState.atlasScale) gState.rebuild = true;
    // Must come before NewFrame, which locks the font atlas until the frame ends. BuildFonts also
    // stores the new scale, so the comparison above settles after one rebuild.
    if (gState.rebuild) {
        gState.rebuild = false;
        BuildFonts();
        backend->RebuildInterfaceFonts();
    }
    backend->NewInterfaceFrame();
    sdl::ImGuiNewFrame();
    ImGui::NewFrame();
    Scene* scene = Engine::Instance().activeScene();
    // A scene without an interface still gets a frame, for the notices. Forgetting the field makes
    // the next focused one ask for the keyboard again.
    if (UiSystem* ui = scene ? scene->FindSystem<UiSystem>() : nullptr) DrawInterface(*ui);
    else gState.editing = nullptr;
    DrawNotices();
    ImGui::Render();
    backend->DrawInterface(ImGui::GetDrawData());
}

ImFont* LoadFont(const char* path, const ImWchar* ranges, bool merge = false) {
    // Tested first because ImGui asserts on a font file it can't open; here a missing file just
    // gives nullptr.
    if (!std::ifstream(path, std::ios::binary)) return nullptr;
    ImFontConfig cfg;
    // Large glyphs are sharp without oversampling, which would only quadruple the atlas.
    cfg.OversampleH = cfg.OversampleV = gState.atlasScale >= 1.5f ? 1 : 2;
    cfg.MergeMode = merge;  // merged glyphs fill only what the font before lacks
    return ImGui::GetIO().Fonts->AddFontFromFileTTF(path, kAtlasSize * gState.atlasScale, &cfg, ranges);
}

// The regular and bold faces over the base ranges and every wanted character; what DejaVu lacks
// comes from the wide fallback, and what both lack draws as U+FFFD.
void BuildFonts() {
    ImGuiIO& io = ImGui::GetIO();
    // Clearing the atlas destroys its fonts, so both face pointers are stale from here until they
    // are set again below.
    io.Fonts->Clear();
    gState.atlasScale = WantedAtlasScale();
    ImFontGlyphRangesBuilder builder;
    // The cast holds while ImWchar is 16 bits wide, ImGui's default; the table would be misread
    // with 32-bit characters.
    builder.AddRanges(reinterpret_cast<const ImWchar*>(kBaseGlyphRanges));
    for (uint16_t c : gState.wanted) builder.AddChar(ImWchar(c));
    gState.ranges.clear();
    builder.BuildRanges(&gState.ranges);
    const ImWchar* ranges = gState.ranges.Data;
    gState.regular = LoadFont(KOKORO_UI_FONT, ranges);
    // Merging adds to the font loaded just before, so it runs only when that load succeeded, and
    // must follow it directly.
    if (gState.regular) LoadFont(KOKORO_UI_FONT_WIDE, ranges, true);
    gState.bold = LoadFont(KOKORO_UI_FONT_BOLD, ranges);
    if (gState.bold) LoadFont(KOKORO_UI_FONT_WIDE, ranges, true);
    if (!gState.regular) {
        Log::Warn(std::string("ui: font ") + KOKORO_UI_FONT + " is missing; using ImGui's small built-in font");
        gState.regular = io.Fonts->AddFontDefault();
    }
}
}  // namespace

bool AttachToWindow() {
    if (gState.attached) return true;
    if (!Window::isOpen()) {
        Log::Warn("ui: no window to draw the interface on");
        return false;
    }
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    BuildFonts();
    ImGuiStyle& style = ImGui::GetStyle();
    style.FrameRounding = 12;
    style.WindowRounding = 16;
    style.WindowBorderSize = 0;
    RenderBackend* backend = RenderSystem::Instance().backend();
    if (!backend || !sdl::ImGuiAttach()) {
        Log::Error("ui: could not start the interface's drawing on this window");
        ImGui::DestroyContext();
        return false;
    }
    if (!backend->InitInterface()) {
        Log::Error("ui: could not start the interface's drawing on this window");
        sdl::ImGuiDetach();
        ImGui::DestroyContext();
        return false;
    }
    gState.listener = Window::AddPointerListener(OnPointer);
    gState.overlay = Window::AddOverlay(DrawFrame);
    // Under a full-screen card the world is not drawn at all: the card is all the frame costs.
    RenderSystem::Instance().worldHidden = [] {
        Scene* scene = Engine::Instance().activeScene();
        UiSystem* ui = scene ? scene->FindSystem<UiSystem>() : nullptr;
        return ui && ui->HidesTheWorld();
    };
    gState.attached = true;
    return true;
}

void ReloadFonts() {
    if (gState.attached) gState.rebuild = true;
}

void DetachFromWindow() {
    if (!gState.attached) return;
    Window::RemovePointerListener(gState.listener);
    Window::RemoveOverlay(gState.overlay);
    RenderSystem::Instance().worldHidden = nullptr;
    if (RenderBackend* backend = RenderSystem::Instance().openBackend()) backend->ShutdownInterface();
    sdl::ImGuiDetach();
    ImGui::DestroyContext();
    // Field by field: copying an empty ImVector hands memcpy a null pointer.
    gState.attached = false;
    gState.listener = gState.overlay = -1;
    gState.regular = gState.bold = nullptr;
    gState.editing = nullptr;
    gState.focusRequested = false;
    gState.wanted.clear();
    gState.rebuild = false;
    gState.ranges.clear();
}

}  // namespace kokoro::ui
