// The third-person orbit rig that follows the player. The X axis is the yaw in degrees; the Y
// axis runs 0..1 from the bottom orbit through the middle one to the top one, each orbit a
// height above the target and a radius around it. Dragging on the world (not on a widget) or
// the gamepad's right stick turns it, on real time, so a paused or slowed game still looks
// around. It places the camera it drives (a Camera on its own object, else the main camera)
// late in the frame, after the player has moved, and pulls it in front of walls.
//
// In scene files and dumps the axes, orbits and lens are JSON objects named as in code:
//   "m_XAxis": { "Value": 0, "m_MaxSpeed": 300, "m_InvertInput": false },
//   "m_Orbits": [ { "m_Height": 4.5, "m_Radius": 1.75 }, ...top, middle, bottom ],
//   "m_Lens": { "FieldOfView": 40 }
// A scene may give only some keys of an object; the others keep their defaults.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/data/Registry.h"
#include "platform/data/StructCodec.h"

namespace kokoro {

class Camera;

struct AxisState {
    float Value = 0;
    // Degrees per second (X) or orbit span per second (Y) at full stick; a drag across the
    // screen's width turns it by the same measure, so 0 freezes the axis for every input.
    float m_MaxSpeed = 300;
    bool m_InvertInput = false;
    static void Describe(StructSchema<AxisState>& s) {
        s.Field("Value", &AxisState::Value)
            .Field("m_MaxSpeed", &AxisState::m_MaxSpeed)
            .Field("m_InvertInput", &AxisState::m_InvertInput);
    }
};

struct Orbit {
    float m_Height = 0;
    float m_Radius = 0;
    static void Describe(StructSchema<Orbit>& s) {
        s.Field("m_Height", &Orbit::m_Height).Field("m_Radius", &Orbit::m_Radius);
    }
};

struct LensSettings {
    float FieldOfView = 40;
    float NearClipPlane = 0.1f;
    float FarClipPlane = 500;
    static void Describe(StructSchema<LensSettings>& s) {
        s.Field("FieldOfView", &LensSettings::FieldOfView)
            .Field("NearClipPlane", &LensSettings::NearClipPlane)
            .Field("FarClipPlane", &LensSettings::FarClipPlane);
    }
};

using Orbits = std::array<Orbit, 3>;  // top, middle, bottom

class FreeLookCamera : public Component {
public:
    Ref<Transform> m_Follow;  // what the rig orbits
    Ref<Transform> m_LookAt;  // what the camera faces; the follow target when empty
    AxisState m_XAxis{0, 300, false};
    AxisState m_YAxis{0.5f, 2, true};
    Orbits m_Orbits{{{4.5f, 1.75f}, {2.5f, 3}, {0.4f, 1.3f}}};
    LensSettings m_Lens;
    // Layers whose colliders keep the camera out; empty means every layer.
    std::vector<std::string> m_CollideAgainst;
    // Colliders on objects with this tag (and the follow target's own) never push the camera.
    std::string m_IgnoreTag = "Player";
    float m_CameraRadius = 0.2f;  // kept between the camera and a wall

    // The screen width a drag must cover to turn an axis by one second of its maximum speed.
    static constexpr float kDragScreenFraction = 1.f;

    // Where the rig puts the camera for the current axis values, before wall avoidance.
    Vector3 DesiredPosition() const;
    // Height and radius for a Y value (0 bottom, 0.5 middle, 1 top).
    Orbit OrbitAt(float y) const;
    // The camera this rig drives this frame, or nullptr.
    Camera* DrivenCamera() const;
    // Moves and turns the camera (and applies the lens) for the current values.
    void Apply();

    void LateUpdate() override;
    static void Describe(Schema<FreeLookCamera>& s);

private:
    Vector3 KeepOutOfWalls(Vector3 from, Vector3 to) const;
    bool dragging_ = false;
};

}  // namespace kokoro
