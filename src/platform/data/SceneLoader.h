// Scene and prefab files. A scene file is JSON:
//
//   { "layers": ["Default", "Player", "Student"],          layer table, index = layer number
//     "objects": [
//       { "name": "Floor", "tag": "Untagged", "layer": "Default", "active": true,
//         "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],   Euler degrees
//         "components": [ { "type": "BoxCollider", "size": [60, 0.2, 40] } ],
//         "children": [ ... ] },
//       { "prefab": "Student", "name": "Rival1", "position": [3, 0, 4],
//         "overrides": { "": { "NPC": { "_move": 2 } }, "Rig/Head": { "active": false } },
//         "components": [ ... ], "children": [ ... ] } ] }
//
// References: "@Path/From/Root" names an object or its transform, "@Path:Type" a component on
// it, "@./Path" a path from the root of the prefab instance being read. Event bindings:
// [ { "target": "@GameManager:GameManager", "op": "BackMenu" }, { ..., "arg": true } ].
// A prefab file (assets/prefabs/NAME.json) holds one object tree in the same form.
//
// Loading is all or nothing: any unknown type, unknown field, wrong type, duplicate sibling
// name or unresolved reference refuses the file with one line naming file, object path and field.
// "@Path:Type" must name an object carrying a Type, whatever the field holds.
//
// Limits, each refused with the same one line:
//   - numbers are finite and fit their field: a float within ±3.4e38 (1e39 is refused, not made
//     infinite), a whole number within a 32-bit int; a field that sizes an allocation states its
//     own range (ParticleSystem.burstCount: 0 to 1000);
//   - a key appears once in each JSON object; JSON nests at most kMaxJsonDepth levels;
//   - objects nest at most kMaxDepth levels of children (prefab instances count where they stand);
//   - a scene holds at most kMaxObjects objects once every prefab is expanded, counted as they
//     are made; prefabs nest inside prefabs at most 8 deep.
// Control characters quoted from a file are escaped in the error line (\n, \x1b).
#pragma once

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace kokoro {

class SceneLoader {
public:
    static constexpr int kMaxDepth = 64;
    static constexpr size_t kMaxObjects = 100000;
    static constexpr int kMaxJsonDepth = 512;

    // The folder holding scenes/, prefabs/, anim/, audio/ and ui/.
    static const std::string& AssetsDir();
    static void SetAssetsDir(std::string dir);

    // "School" reads assets/scenes/School.json; anything ending in ".json" is a file path.
    // Returns the scene built but not yet awake (the engine wakes it); throws SceneLoadError.
    static std::unique_ptr<Scene> Load(const std::string& nameOrFile);
    static std::unique_ptr<Scene> LoadFromString(const std::string& text, const std::string& fileLabel,
                                                 const std::string& sceneName);

    // Makes a prefab instance in a running scene (woken at once if the scene is); throws
    // SceneLoadError and then leaves nothing of it behind in the active set.
    static GameObject& Instantiate(Scene& scene, const std::string& prefab, GameObject* parent = nullptr);

    // The engine's scene factory: Load by name.
    static Engine::SceneFactory Factory();
};

}  // namespace kokoro
