// A camera: lens, clearing, which layers it draws and the projection of world points to the
// screen. Several may be active at once; they are drawn in order of `depth`.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace kokoro {

template <class T>
class Schema;

// Column-major, as OpenGL takes it.
struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.1f;
    float farClipPlane = 500;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    int cullingMask = -1;  // one bit per layer; -1 draws everything
    float depth = 0;       // lower depths are drawn first

    // Pixels, x to the right and y up from the bottom-left corner; z is the distance in front
    // of the camera. A point behind the camera gets the plain perspective division, so its x
    // and y come out mirrored through the screen's centre.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (uint32_t(cullingMask) >> layer) & 1u; }

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    // The first enabled camera on an active object tagged "MainCamera", in creation order.
    static Camera* main();
    // Enabled cameras on active objects of the active scene, in drawing order.
    static std::vector<Camera*> allCameras();

    void OnAttached() override;
    static void Describe(Schema<Camera>& s);
};

}  // namespace kokoro
