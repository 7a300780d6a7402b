// A collider in the shape of a primitive mesh.
#pragma once

#include <string>

#include "platform/physics/Collider.h"

namespace kokoro {

template <class T>
class Schema;

// A collider shaped like one of the primitive meshes ("box", "plane", "cylinder", ...). On a
// simulated body it collides as the mesh's convex hull.
class MeshCollider : public Collider {
public:
    std::string mesh = "box";
    static void Describe(Schema<MeshCollider>& s);

protected:
    void AppendShapeValues(std::vector<float>& out) const override;
    void AppendLocalTriangles(std::vector<Vector3>& verts, std::vector<int>& indices) const override;
};

}  // namespace kokoro
