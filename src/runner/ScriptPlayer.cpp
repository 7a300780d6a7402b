// Playing headless scripts.
#include "runner/ScriptPlayer.h"

#include <cmath>

#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiScript.h"
#include "platform/ui/UiSystem.h"

namespace kokoro {

namespace {
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
// Spelled out for compilers that do not deduce an aggregate's arguments (clang 14, the fuzz build).
template <class... F>
Overloaded(F...) -> Overloaded<F...>;
}  // namespace

ScriptPlayer::ScriptPlayer(std::vector<ScriptCommand> commands, std::string file, double dt)
    : commands_(std::move(commands)), done_(commands_.size(), false), file_(std::move(file)), dt_(dt) {}

void ScriptPlayer::Fail(const ScriptCommand& c, const std::string& what) {
    if (error_.empty()) error_ = file_ + ":" + std::to_string(c.line) + ": " + what;
}

void ScriptPlayer::Poll() {
    for (KeyCode k : releaseNext_) Input::SetKey(k, false);
    releaseNext_.clear();
    // The frame about to run: its number and the game time it will reach.
    const int frame = Time::frameCount() + 1;
    const double time = Time::timePrecise() + std::min(dt_, 1.0 / 3.0) * Time::timeScale();
    // Every due command acts, in the order of the file.
    for (size_t i = 0; i < commands_.size(); ++i) {
        const ScriptCommand& c = commands_[i];
        if (done_[i]) continue;
        bool due = c.byFrame ? frame >= c.frame : time >= c.time - 1e-9;
        if (!due) continue;
        Run(c);
        done_[i] = true;
    }
}

GameObject* ScriptPlayer::Find(const ScriptCommand& c, const std::string& path) {
    Scene* scene = Engine::Instance().activeScene();
    GameObject* go = scene ? scene->Find(path) : nullptr;
    if (!go) Fail(c, "no object '" + ShownText(path) + "' in scene '" + (scene ? scene->name() : "") + "'");
    return go;
}

void ScriptPlayer::Run(const ScriptCommand& c) {
    std::visit(Overloaded{
                   [&](const KeyCommand& k) {
                       // While a field has the keyboard a key going down is typing, as on the
                       // window's keyboard; only its release reaches the game.
                       Scene* scene = Engine::Instance().activeScene();
                       if (k.kind != KeyCommand::Kind::Release && Input::typingText() && scene &&
                           ui::KeyIntoField(*scene, k.key))
                           return;
                       Input::SetKey(k.key, k.kind != KeyCommand::Kind::Release);
                       if (k.kind == KeyCommand::Kind::Press) releaseNext_.push_back(k.key);
                   },
                   [&](const JoystickCommand& j) { Joystick::Set(j.horizontal, j.vertical); },
                   [&](const WarpCommand& w) {
                       GameObject* go = Find(c, w.object);
                       if (!go) return;
                       Vector3 p = w.offset;
                       if (w.target) {
                           GameObject* target = Find(c, *w.target);
                           if (!target) return;
                           p = target->transform().position() + w.offset;
                       }
                       // Character controllers and agents read their place from the transform, so they follow.
                       go->transform().SetPosition(p);
                   },
                   [&](const FaceCommand& f) {
                       GameObject* go = Find(c, f.object);
                       GameObject* target = Find(c, f.target);
                       if (!go || !target) return;
                       Vector3 d = target->transform().position() - go->transform().position();
                       if (d.x * d.x + d.z * d.z > 1e-12f)
                           go->transform().SetEulerAngles({0, std::atan2(d.x, d.z) * kRad2Deg, 0});
                   },
                   [&](const ClickCommand& k) {
                       GameObject* go = Find(c, k.widget);
                       std::string err;
                       if (go && !ui::ScriptClick(*go, err)) Fail(c, err);
                   },
                   [&](const SetCommand& s) {
                       GameObject* go = Find(c, s.widget);
                       std::string err;
                       if (go && !ui::ScriptSet(*go, s.value, err)) Fail(c, err);
                   },
                   [&](const CallCommand& k) {
                       GameObject* go = Find(c, k.object);
                       if (!go) return;
                       Component* comp = codec::FindComponentByTypeName(*go, k.type);
                       if (!comp) return Fail(c, "'" + ShownText(k.object) + "' has no " + ShownText(k.type));
                       const OpInfo* op = Registry::Instance().Find(k.type)->FindOp(k.operation);
                       if (!op)
                           return Fail(c, ShownText(k.type) + " has no operation '" + ShownText(k.operation) + "'");
                       if (k.arg.has_value() != (op->arity == 1))
                           return Fail(
                               c, k.type + "." + k.operation + " takes " + std::to_string(op->arity) + " argument(s)");
                       try {
                           op->invoke(*comp, k.arg.value_or(Arg{}));
                       } catch (const MissingReference&) {
                           Fail(c, k.type + "." + k.operation + " met a missing reference");
                       }
                   },
                   [&](const DumpCommand& d) {
                       if (onDump) onDump(d.file);
                   },
                   [&](const FocusCommand& f) { Application::SetFocused(f.hasFocus); },
                   [&](const AdsCommand& a) { AdService::Instance().SetFailing(a.request, a.failing); },
                   [&](const InputCommand& i) { Input::Feed(i.event); },
                   [&](const PointerCommand& p) {
                       Scene* scene = Engine::Instance().activeScene();
                       if (scene && scene->FindSystem<UiSystem>())
                           UiSystem::Queue({PointerEvent::Kind(p.kind), p.pointer, p.position});
                   },
                   [&](const TypeCommand& t) {
                       GameObject* go = Find(c, t.widget);
                       std::string err;
                       if (go && !ui::ScriptType(*go, t.text, err)) Fail(c, err);
                   },
                   [&](const ScreenCommand& s) { Screen::SetHeadlessScreen(s.width, s.height, s.fullscreen); },
               },
               c.action);
}

}  // namespace kokoro
