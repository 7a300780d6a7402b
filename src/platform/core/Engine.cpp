// The frame loop.
#include "platform/core/Engine.h"

#include <algorithm>

#include "platform/core/CrashReport.h"
#include "platform/core/Log.h"
#include "platform/core/QuitSignal.h"
#include "platform/core/Time.h"

namespace kokoro {

Engine& Engine::Instance() {
    static Engine e;
    return e;
}

void Engine::AddSystem(System* s) {
    if (std::find(systems_.begin(), systems_.end(), s) == systems_.end()) systems_.push_back(s);
}

void Engine::RemoveSystem(System* s) { std::erase(systems_, s); }

void Engine::ForEachSystem(const std::function<void(System&)>& f) {
    for (size_t i = 0; i < systems_.size(); ++i) f(*systems_[i]);
    if (scene_)
        for (size_t i = 0; i < scene_->systems().size(); ++i) f(*scene_->systems()[i]);
}

void Engine::LoadSceneNow(const std::string& name) {
    if (!factory_) throw SceneLoadError("no scene factory is set");
    SwapScene(factory_(name));
}

void Engine::SetScene(std::unique_ptr<Scene> scene) { SwapScene(std::move(scene)); }

void Engine::SwapScene(std::unique_ptr<Scene> next) {
    if (scene_) {
        for (System* s : systems_) s->SceneUnloading(*scene_);
        scene_->Unload();
        scene_.reset();
    }
    scene_ = std::move(next);
    if (!scene_) return;
    CrashReport::SetScene(scene_->name());
    Log::Info("scene " + scene_->name() + " loaded");
    for (System* s : systems_) s->SceneLoaded(*scene_);
    // Scene systems made while the scene was read (physics, navigation) finish their setup
    // before anything wakes: the navigation mesh exists by the first Awake.
    for (size_t i = 0; i < scene_->systems().size(); ++i) scene_->systems()[i]->SceneLoaded(*scene_);
    scene_->Activate();
}

void Engine::Reset() {
    if (scene_) {
        for (System* s : systems_) s->SceneUnloading(*scene_);
        scene_->Unload();
        scene_.reset();
    }
    systems_.clear();
    pending_.reset();
    fixedAccumulator_ = 0;
    quitRequested = false;
    Time::Reset();
}

// One frame, in this order, which the game's rules rely on:
//  1. poll input (pressed/released flags hold for the whole frame);
//  2. advance time: deltaTime = min(real delta, 1/3 s) × timeScale;
//  3. Start for components that have not started;
//  4. fixed steps of 0.02 s of scaled time: FixedUpdate, then the systems' step (physics,
//     then trigger callbacks); none at time scale 0;
//  5. Update, in creation order, so that runs repeat;
//  6. navigation agents move, routines resume, animators evaluate (and fire their events);
//  7. LateUpdate;
//  8. a scene load asked for during the frame happens now (statics keep their values);
//  9. render and present.
void Engine::Frame(double realDelta) {
    ForEachSystem([](System& s) { s.PollInput(); });

    double unscaled = std::min(std::max(realDelta, 0.0), 1.0 / 3.0);
    double scaled = unscaled * Time::timeScale_;
    Time::frameCount_++;
    Time::unscaledDeltaTime_ = float(unscaled);
    Time::unscaledTimeD_ += unscaled;
    Time::unscaledTime_ = float(Time::unscaledTimeD_);
    Time::deltaTime_ = float(scaled);
    Time::timeD_ += scaled;
    Time::time_ = float(Time::timeD_);
    Time::smoothDeltaTime_ =
        Time::frameCount_ == 1 ? float(scaled) : Time::smoothDeltaTime_ * 0.8f + float(scaled) * 0.2f;
    Time::smoothUnscaledDeltaTime_ =
        Time::frameCount_ == 1 ? float(unscaled) : Time::smoothUnscaledDeltaTime_ * 0.8f + float(unscaled) * 0.2f;

    if (scene_) {
        scene_->RunStarts();

        fixedAccumulator_ += scaled;
        const double step = Time::fixedDeltaTime_;
        while (fixedAccumulator_ >= step - 1e-9) {
            fixedAccumulator_ -= step;
            Time::inFixed_ = true;
            scene_->RunFixedUpdates();
            ForEachSystem([&](System& s) { s.FixedStep(float(step)); });
            Time::inFixed_ = false;
        }

        scene_->RunUpdates();
        ForEachSystem([&](System& s) { s.MoveAgents(Time::deltaTime_); });
        scene_->ResumeRoutines();
        ForEachSystem([&](System& s) { s.Animate(Time::deltaTime_); });
        scene_->RunLateUpdates();
    }
    ForEachSystem([](System& s) { s.EndFrame(); });

    if (pending_) {
        std::string name = std::move(*pending_);
        pending_.reset();
        if (!factory_) {
            Log::Error("scene load asked for '" + name + "' but no scene factory is set");
        } else {
            try {
                // The new scene is built whole before the old one goes, so a bad file
                // leaves the game where it was.
                auto next = factory_(name);
                SwapScene(std::move(next));
            } catch (const SceneLoadError& e) {
                Log::Error(e.what());
            }
        }
    }

    ForEachSystem([](System& s) { s.Render(); });

    // SIGTERM or SIGINT: this frame was the last, and the way out has its own time limit.
    if (QuitSignal::received()) {
        QuitSignal::Notice();
        quitRequested = true;
    }
}

}  // namespace kokoro
