// A sphere-shaped collider.
#pragma once

#include "platform/physics/Collider.h"

namespace kokoro {

// Adds a radius to Collider and overrides two of its hooks, which append the sphere's shape values
// and its surface triangles.
template <class T>
class Schema;

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    static void Describe(Schema<SphereCollider>& s);

protected:
    void AppendShapeValues(std::vector<float>& out) const override;
    void AppendLocalTriangles(std::vector<Vector3>& verts, std::vector<int>& indices) const override;
};

}  // namespace kokoro
