// Building the dump from the registry.
#include "runner/Dump.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Notice.h"
#include "platform/core/ShownText.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"
#include "platform/render/FramePacket.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widgets.h"

namespace kokoro {

using Json = nlohmann::json;

namespace {
// Vectors go through the field codec instead of being built by hand here, so a position, a
// rotation and a label's anchor all take the one shape the codec gives a Vector3.
Json Vec(Vector3 v) {
    Json j;
    FieldCodec<Vector3>::Write(v, j);
    return j;
}
// Rounds to seven significant digits by printing and reading back, about what a float holds. The
// float 0.1f widened to double is 0.100000001490116; it prints as "0.1" and comes back as the
// double 0.1, which the JSON writer shows as 0.1. An infinity or NaN passes through, and the JSON
// writer turns it into null.
double Tidy(double d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", d);
    return std::strtod(buf, nullptr);
}

// There is no default case, so a compiler with switch warnings on can point out a newly added
// kind. A value outside the cases gives an empty name.
const char* KindName(WidgetKind k) {
    switch (k) {
        case WidgetKind::Text: return "Text";
        case WidgetKind::Image: return "Image";
        case WidgetKind::Button: return "Button";
        case WidgetKind::Slider: return "Slider";
        case WidgetKind::Toggle: return "Toggle";
        case WidgetKind::Dropdown: return "Dropdown";
        case WidgetKind::InputField: return "InputField";
        case WidgetKind::Joystick: return "Joystick";
        case WidgetKind::OnScreenButton: return "OnScreenButton";
        case WidgetKind::Modal: return "Modal";
        case WidgetKind::KeyMenu: return "KeyMenu";
    }
    return "";
}

// Put over the world (a marker), or on something that is: its place is not the layout's.
bool Placed(const RectTransform* rt) {
    if (!rt) return false;
    // The walk starts at the widget's own transform and goes up to the root, so one placed
    // ancestor is enough to mark everything beneath it.
    for (const Transform* t = &rt->transform(); t; t = t->parent())
        if (auto* r = t->gameObject().GetComponent<RectTransform>(); r && r->placed()) return true;
    return false;
}

// The interface as the frame would draw it, back to front: each shown widget's kind and rect on
// screen, and the words it writes with their size in pixels, so that a test can tell where every
// control and text lies and what covers what.
Json Interface(Scene& scene) {
    Json out = Json::array();
    UiSystem* ui = scene.FindSystem<UiSystem>();
    // Without an interface system the answer is still an array, an empty one, so a reader can loop
    // over it unchecked.
    if (!ui) return out;
    for (Widget* w : ui->DrawOrder()) {
        Rect r = w->screenRect();
        RectTransform* rt = w->rectTransform();
        // Font sizes are multiplied by this factor to get screen pixels: a fontSize of 20 under a
        // factor of 1.5 is written as fontPx 30. A widget without a rect transform counts as
        // unscaled.
        float k = rt ? rt->scaleFactor() : 1.f;
        Json e = {{"path", w->gameObject().Path()},
                  {"kind", KindName(w->kind())},
                  {"min", {Tidy(r.x), Tidy(r.y)}},
                  {"max", {Tidy(r.x + r.width), Tidy(r.y + r.height)}},
                  {"placed", Placed(rt)}};
        // At most the selected widget carries a "ring", and only while the system shows its
        // selection. A missing key therefore means no ring is drawn around it.
        if (ui->showsSelection() && w == ui->selected()) {
            Rect ring = UiSystem::SelectionRing(r);
            e["ring"] = {{"min", {Tidy(ring.x), Tidy(ring.y)}}, {"max", {Tidy(ring.x + ring.width), Tidy(ring.y + ring.height)}}};
        }
        // Adds the text keys to the entry `e` of the current widget, scaling the size by `k`. It
        // captures both by reference, so it must run before `e` is moved into the array.
        auto words = [&](const std::string& s, float size, bool bold, bool wrap, int align, float alpha) {
            e["text"] = s;
            e["fontPx"] = Tidy(size * k);
            e["bold"] = bold;
            e["wrap"] = wrap;
            e["align"] = align;
            e["alpha"] = Tidy(alpha);
        };
        // A widget that is none of these three gets no text keys at all. Only Text carries its own
        // wrap and alignment; for Button and Toggle they are literals here, so a change in how
        // those labels are drawn has to be repeated in this chain.
        if (const Text* t = w->As<Text>()) words(t->text, t->fontSize, t->bold, t->wrap, int(t->alignment), t->color.a);
        else if (const Button* b = w->As<Button>())
            words(b->label, b->fontSize, true, true, int(TextAnchor::MiddleCenter), b->labelColor.a);
        else if (const Toggle* g = w->As<Toggle>())
            words(g->label, g->fontSize, false, false, int(TextAnchor::MiddleLeft), 1);
        out.push_back(std::move(e));
    }
    return out;
}
}  // namespace

// Gathers everything into one JSON object, whose map keeps the keys sorted whatever the order of
// assignment. With no active scene the scene name, objects, labels and interface are empty, while
// the statics, store, log, screen, volume and notices are still written.
std::string BuildDump() {
    Json d = Json::object();
    Scene* scene = Engine::Instance().activeScene();
    d["frame"] = Time::frameCount();
    d["time"] = Tidy(Time::timePrecise());
    d["timeScale"] = Tidy(Time::timeScale());
    d["scene"] = scene ? scene->name() : "";
    Json objects = Json::object();
    if (scene) {
        for (auto& up : scene->objects()) {
            GameObject& go = *up;
            // Objects already marked destroyed can still be in the scene's list and are left out.
            // Inactive ones stay in, told apart by their "active" flag.
            if (go.destroyed()) continue;
            Json o = Json::object();
            o["active"] = go.activeSelf();
            o["tag"] = go.tag.str();
            o["layer"] = scene->LayerToName(go.layer);
            o["position"] = Vec(go.transform().position());
            o["rotation"] = Vec(go.transform().eulerAngles());
            Json comps = Json::object();
            for (auto& c : go.components()) {
                const TypeInfo* info = Registry::Instance().Of(*c);
                // A component whose type the registry does not know is passed over without a word,
                // so its type has to be registered to show up here.
                if (!info) continue;
                Json fields = Registry::Instance().Dump(*c);
                if (!comps.contains(info->name)) {
                    comps[info->name] = std::move(fields);
                } else {
                    // A type carried twice becomes an array of field objects.
                    Json& slot = comps[info->name];
                    // The second component of a type turns the entry from {A} into [{A}], and the
                    // push makes it [{A}, {B}]; a third finds an array and is just appended. A
                    // single one stays a plain object, so readers must accept both forms.
                    if (!slot.is_array()) slot = Json::array({slot});
                    slot.push_back(std::move(fields));
                }
            }
            o["components"] = std::move(comps);
            // The path is the key, so it has to be unique among the live objects for each to keep
            // an entry of its own.
            objects[go.Path()] = std::move(o);
        }
    }
    d["objects"] = std::move(objects);
    d["statics"] = Registry::Instance().DumpStatics();
    Json store = Json::object();
    // The type is written beside the value because a bare JSON number does not say clearly whether
    // the store holds an int or a float. Whatever is neither is taken as a string.
    for (auto& [k, v] : SettingsStore::Instance().values()) {
        if (auto* i = std::get_if<int>(&v)) store[k] = {{"type", "int"}, {"value", *i}};
        else if (auto* f = std::get_if<float>(&v)) {
            Json fv;
            FieldCodec<float>::Write(*f, fv);
            store[k] = {{"type", "float"}, {"value", fv}};
        } else store[k] = {{"type", "string"}, {"value", std::get<std::string>(v)}};
    }
    d["store"] = std::move(store);
    // The lines are copied at this point, so anything logged while the labels and the interface
    // are gathered below is not among them.
    d["log"] = Log::dumpLines();
    // What the settings reach outside the scene: the screen's size and mode, the interface size
    // over every canvas, the master volume.
    d["screen"] = {{"width", Screen::width()},
                   {"height", Screen::height()},
                   {"fullScreen", Screen::fullScreen()},
                   {"keepsWindow", Screen::keepsWindow()},
                   {"uiScale", Tidy(Canvas::interfaceScale())}};
    // The world prompts the frame would draw now, through each camera, with their opacity: what
    // a player sees of them even in a headless run.
    Json labels = Json::array();
    if (scene) {
        FramePacket frame;
        // The frame is built into a local packet that is only read here. A prompt seen through two
        // cameras is in two passes and so is listed twice.
        RenderSystem::BuildFrame(*scene, Screen::width(), Screen::height(), frame);
        for (const CameraPass& pass : frame.passes)
            for (const LabelDraw& l : pass.labels)
                labels.push_back({{"text", l.text}, {"anchor", Vec(l.anchor)}, {"alpha", Tidy(l.color[3])}});
    }
    d["labels"] = std::move(labels);
    d["interface"] = scene ? Interface(*scene) : Json::array();
    d["volume"] = Tidy(AudioListener::volume);
    d["notices"] = Notice::All();
    // Text that is not valid UTF-8 gets replacement characters; with the default handler the JSON
    // library would throw and there would be no dump.
    return d.dump(1, ' ', false, Json::error_handler_t::replace) + "\n";
}

bool WriteDump(const std::string& path, std::string& error) {
    // The file is opened before the dump is built, so a bad path is reported without that work.
    // Opening also empties an existing file, so a later write failure does not leave the old
    // contents behind.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = ShownText(path) + ": cannot be written";
        return false;
    }
    out << BuildDump();
    if (!out) {
        error = ShownText(path) + ": write failed";
        return false;
    }
    return true;
}

}  // namespace kokoro
