// The third-person orbit rig that follows the player. The X axis is the yaw in degrees; the Y
// axis runs 0..1 from the bottom orbit through the middle one to the top one, each orbit a
// height above the target and a radius around it. Dragging on the world (not on a widget) or
// the gamepad's right stick turns it, on real time, so a paused or slowed game still looks
// around. It places the camera it drives (a Camera on its own object, else the main camera)
// late in the frame, after the player has moved. Walls pull it in: a ball as wide as the lens's
// near plane is swept from the player out to the orbit, so scenery beside the line stays out of
// the picture too; once the way is clear it eases back out. Where a wall would bring it closer
// to her than m_MinDistance (her back to a corner, a fence, a door) it rises instead, up over
// her and looking down past her head, as far as walls and ceilings leave room, and settles back
// down onto its orbit once she steps away. People and bodies never push it: while they stand
// between the camera and the player they fade, and come back after.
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
class Collider;
class GameObject;
class Renderer;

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
    float m_CameraRadius = 0.2f;  // kept between the camera and a wall, at least
    float m_EaseOutTime = 0.35f;  // smoothing time (real seconds) of the way back out
    // What fades instead of pushing: these layers and tags, on the object or an ancestor.
    std::vector<std::string> m_FadeLayers{"Student", "Player"};
    std::vector<std::string> m_FadeTags{"Dead"};
    float m_FadedAlpha = 0.3f;  // how opaque something in the way is drawn
    // Someone the lens is about to pass into thins on to nothing: fully faded at her surface
    // (the lens's ball touching her), m_FadedAlpha from this far off it, so a student right at
    // the camera never fills the picture with her inside.
    float m_NearFadeSpan = 0.5f;
    float m_FadeTime = 0.25f;  // real seconds to fade out, and to come back
    // Pulled in closer than this to the point it looks at, the camera fades the follow target
    // too, so a wall at her back does not leave the view full of the back of her head; at half
    // this distance she is gone. With a minimum distance this happens only where even rising
    // leaves no room (a low ceiling over a wall at her back).
    float m_CloseFadeDistance = 1.f;
    // The nearest the camera comes to the point it looks at when a wall is in the way: closer
    // than this it rises over her instead (0: it only pulls in).
    float m_MinDistance = 0;
    // How steeply (degrees above the level) it may look down on her from above when it rises.
    float m_RiseLimit = 88;
    // Risen right up, it aims this far ahead of her rather than at her chest, so the floor she
    // walks onto shows above her head.
    float m_RiseLookAhead = 0.4f;

    // Read-outs, for dumps: how far the camera stands from the point it looks at, the lens's
    // radius, the nearest pushing surface around the camera (up to kSceneryReach) and how many
    // renderers are faded now.
    float currentDistance = 0;
    float lensRadius = 0;
    float nearestScenery = 0;
    int fadedRenderers = 0;
    float riseAngle = 0;  // degrees the camera stands above its orbit's line, rising over her
    static constexpr float kSceneryReach = 1.f;

    // The screen width a drag must cover to turn an axis by one second of its maximum speed.
    static constexpr float kDragScreenFraction = 1.f;

    // Where the rig puts the camera for the current axis values, before wall avoidance.
    Vector3 DesiredPosition() const;
    // Where the lens's way out starts: the follow target's own upright line at the height of
    // the point the camera looks at (that point may stand right against a wall she faces).
    Vector3 Pivot(Vector3 look) const;
    // Height and radius for a Y value (0 bottom, 0.5 middle, 1 top).
    Orbit OrbitAt(float y) const;
    // The camera this rig drives this frame, or nullptr.
    Camera* DrivenCamera() const;
    // The ball that keeps the lens clear: the near plane's half-diagonal at the lens's field of
    // view and the screen's aspect, never below m_CameraRadius.
    float LensRadius() const;
    // Whether a collider keeps the camera out, and whether an object fades when in the way.
    bool Pushes(const Collider& c) const;
    bool Fades(const GameObject& go) const;
    // Moves and turns the camera (and applies the lens) for the current values; `dt` (real
    // seconds) paces the way back out and the fades.
    void Apply(float dt);

    void LateUpdate() override;
    static void Describe(Schema<FreeLookCamera>& s);

private:
    // How far out along `dir` from `from` the lens may stand, up to `full`.
    float ClearDistance(Vector3 from, Vector3 dir, float full) const;
    // How far out along `dir` from `pivot` the camera must stand to be the minimum distance
    // from `look` (up to `full`; 0 with no minimum).
    float Needed(Vector3 pivot, Vector3 look, Vector3 dir, float full) const;
    // The lowest pitch from `orbitPitch` up to the rise limit at which the lens clears the
    // minimum (the way out from `pivot` leaning back along `flat`), or else the clearest one.
    float RisePitch(Vector3 pivot, Vector3 look, Vector3 flat, float orbitPitch, float full) const;
    void UpdateFades(Vector3 look, Vector3 camera, float dt);
    // How opaque a fading person hit through `c` is drawn with the camera at `camera`.
    float FadedAlphaNear(const Collider& c, Vector3 camera) const;
    int CollideMask() const;
    bool InFollow(const GameObject& go) const;
    bool dragging_ = false;
    bool placed_ = false;
    float reach_ = 0;  // how far out from the pivot the camera stands, along its way out
    float easeVelocity_ = 0;
    float riseVelocity_ = 0;
    std::vector<Renderer*> faded_;  // renderers this rig has made see-through
};

}  // namespace kokoro
