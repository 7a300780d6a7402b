// Playing headless scripts.
#include "runner/ScriptPlayer.h"

#include <algorithm>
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
// Plays the parsed script against the running game, one Poll per frame. Poll first lets go of the
// keys pressed for a single frame, works out which frame and game time come next, and hands each
// due command to Run, which picks the handler for the type the action holds. Handlers look objects
// up through Find and report trouble through Fail, so a failed command leaves a message in error_
// and the commands after it still run.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
// Spelled out for compilers that do not deduce an aggregate's arguments (clang 14, the fuzz build).
template <class... F>
Overloaded(F...) -> Overloaded<F...>;
}  // namespace

ScriptPlayer::ScriptPlayer(std::vector<ScriptCommand> commands, std::string file, double dt)
    : commands_(std::move(commands)), file_(std::move(file)), dt_(dt) {
    for (size_t i = 0; i < commands_.size(); ++i) (commands_[i].byFrame ? byFrame_ : byTime_).push_back(i);
    // Stable, so that commands of one moment keep the order of the file.
    std::stable_sort(byFrame_.begin(), byFrame_.end(),
                     [&](size_t a, size_t b) { return commands_[a].frame < commands_[b].frame; });
    std::stable_sort(byTime_.begin(), byTime_.end(),
                     [&](size_t a, size_t b) { return commands_[a].time < commands_[b].time; });
}

void ScriptPlayer::Fail(const ScriptCommand& c, const std::string& what) {
    if (error_.empty()) error_ = ShownText(file_) + ":" + std::to_string(c.line) + ": " + what;
}

void ScriptPlayer::Poll() {
    for (KeyCode k : releaseNext_) Input::SetKey(k, false);
    releaseNext_.clear();
    // The frame about to run: its number and the game time it will reach.
    const int frame = Time::frameCount() + 1;
    const double time = Time::timePrecise() + std::min(dt_, 1.0 / 3.0) * Time::timeScale();
    // A command is due once its frame or time is reached, so each list is due up to a point and a
    // frame looks only at what comes due: a long recording replays in time linear in its length.
    due_.clear();
    for (; nextByFrame_ < byFrame_.size() && frame >= commands_[byFrame_[nextByFrame_]].frame; ++nextByFrame_)
        due_.push_back(byFrame_[nextByFrame_]);
    for (; nextByTime_ < byTime_.size() && time >= commands_[byTime_[nextByTime_]].time - 1e-9; ++nextByTime_)
        due_.push_back(byTime_[nextByTime_]);
    // Every due command acts, in the order of the file.
    std::sort(due_.begin(), due_.end());
    for (size_t i : due_) Run(commands_[i]);
}

GameObject* ScriptPlayer::Find(const ScriptCommand& c, const std::string& path) {
    Scene* scene = Engine::Instance().activeScene();
    GameObject* go = scene ? scene->Find(path) : nullptr;
    if (!go) Fail(c, "no object '" + ShownText(path) + "' in scene '" + ShownText(scene ? scene->name() : "") + "'");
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
                           return Fail(c, ShownText(k.type) + "." + ShownText(k.operation) + " takes " +
                                              std::to_string(op->arity) + " argument(s)");
                       try {
                           op->invoke(*comp, k.arg.value_or(Arg{}));
                       } catch (const MissingReference&) {
                           Fail(c, ShownText(k.type) + "." + ShownText(k.operation) + " met a missing reference");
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
