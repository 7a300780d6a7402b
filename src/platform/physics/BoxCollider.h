// A box-shaped collider.
#pragma once

#include "platform/physics/Collider.h"

namespace kokoro {

// A collider whose shape is one size vector, a unit cube until set, which its two overrides append
// as numbers or triangles.
template <class T>
class Schema;

class BoxCollider : public Collider {
public:
    Vector3 size = Vector3::one();
    static void Describe(Schema<BoxCollider>& s);

protected:
    void AppendShapeValues(std::vector<float>& out) const override;
    void AppendLocalTriangles(std::vector<Vector3>& verts, std::vector<int>& indices) const override;
};

}  // namespace kokoro
