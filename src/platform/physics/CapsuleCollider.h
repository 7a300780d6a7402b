// A capsule-shaped collider along one of the object's axes.
#pragma once

#include "platform/physics/Collider.h"

namespace kokoro {

template <class T>
class Schema;

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2;   // end to end, hemispheres included
    int direction = 1;  // the long axis: 0 = X, 1 = Y, 2 = Z
    static void Describe(Schema<CapsuleCollider>& s);

protected:
    void AppendShapeValues(std::vector<float>& out) const override;
    void AppendLocalTriangles(std::vector<Vector3>& verts, std::vector<int>& indices) const override;
};

}  // namespace kokoro
