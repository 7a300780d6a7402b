// Building the dump from the registry.
#include "runner/Dump.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioSource.h"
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

namespace kokoro {

using Json = nlohmann::json;

namespace {
Json Vec(Vector3 v) {
    Json j;
    FieldCodec<Vector3>::Write(v, j);
    return j;
}
double Tidy(double d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", d);
    return std::strtod(buf, nullptr);
}
}  // namespace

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
                if (!info) continue;
                Json fields = Registry::Instance().Dump(*c);
                if (!comps.contains(info->name)) {
                    comps[info->name] = std::move(fields);
                } else {
                    // A type carried twice becomes an array of field objects.
                    Json& slot = comps[info->name];
                    if (!slot.is_array()) slot = Json::array({slot});
                    slot.push_back(std::move(fields));
                }
            }
            o["components"] = std::move(comps);
            objects[go.Path()] = std::move(o);
        }
    }
    d["objects"] = std::move(objects);
    d["statics"] = Registry::Instance().DumpStatics();
    Json store = Json::object();
    for (auto& [k, v] : SettingsStore::Instance().values()) {
        if (auto* i = std::get_if<int>(&v)) store[k] = {{"type", "int"}, {"value", *i}};
        else if (auto* f = std::get_if<float>(&v)) {
            Json fv;
            FieldCodec<float>::Write(*f, fv);
            store[k] = {{"type", "float"}, {"value", fv}};
        } else store[k] = {{"type", "string"}, {"value", std::get<std::string>(v)}};
    }
    d["store"] = std::move(store);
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
        RenderSystem::BuildFrame(*scene, Screen::width(), Screen::height(), frame);
        for (const CameraPass& pass : frame.passes)
            for (const LabelDraw& l : pass.labels)
                labels.push_back({{"text", l.text}, {"anchor", Vec(l.anchor)}, {"alpha", Tidy(l.color[3])}});
    }
    d["labels"] = std::move(labels);
    d["volume"] = Tidy(AudioListener::volume);
    d["notices"] = Notice::All();
    return d.dump(1, ' ', false, Json::error_handler_t::replace) + "\n";
}

bool WriteDump(const std::string& path, std::string& error) {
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
