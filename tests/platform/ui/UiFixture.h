// A tiny interface world: a canvas over a headless screen, and widgets placed on it by rect.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widgets.h"

namespace kokoro::testing {

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Instance().Reset();
        Input::Reset();
        Application::Reset();
        Screen::SetHeadlessSize(1280, 720);
        Canvas::SetInterfaceScale(1);
        auto s = std::make_unique<Scene>("UiTest");
        scene = s.get();
        canvasObject = &scene->CreateGameObject("Canvas");
        canvas = &canvasObject->AddComponent<Canvas>();
        canvasObject->AddComponent<RectTransform>();
        Engine::Instance().SetScene(std::move(s));
    }
    void TearDown() override {
        Engine::Instance().Reset();
        Input::Reset();
        Application::Reset();
        Screen::SetHeadlessSize(1280, 720);
        Canvas::SetInterfaceScale(1);
    }

    // A widget object under `parent` (the canvas by default), anchored at the bottom-left
    // corner, so that its rect in reference units is (x, y, w, h).
    template <class W>
    W& Add(const std::string& name, float x, float y, float w, float h, GameObject* parent = nullptr) {
        GameObject& go = scene->CreateGameObject(name, parent ? parent : canvasObject);
        auto& rt = go.AddComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.anchoredPosition = {x, y};
        rt.sizeDelta = {w, h};
        return go.AddComponent<W>();
    }
    UiSystem& ui() { return scene->GetSystem<UiSystem>(); }
    void Frame() { Engine::Instance().Frame(1.0 / 60); }

    Scene* scene = nullptr;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace kokoro::testing
