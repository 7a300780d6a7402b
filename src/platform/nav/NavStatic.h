// Marks scene geometry for the navigation mesh. The static colliders of an object carrying it,
// and of its children, go into the mesh built when the scene loads: as floor to walk on
// (walkable) or as obstacles that agents go around and whose tops nobody stands on. A child
// with its own NavStatic decides for itself and its own children. Colliders on simulated
// bodies, triggers and character controllers never count; unmarked objects are not seen.
//
// In a scene file:
//   { "name": "Floor", "components": [ { "type": "BoxCollider", "size": [60, 0.2, 40] },
//                                      { "type": "NavStatic" } ] },
//   { "name": "Desks", "components": [ { "type": "NavStatic", "walkable": false } ],
//     "children": [ ...desks with their BoxColliders... ] }
#pragma once

#include "platform/core/Component.h"

namespace kokoro {

template <class T>
class Schema;

class NavStatic : public Component {
public:
    bool walkable = true;

    void OnAttached() override;
    static void Describe(Schema<NavStatic>& s);
};

}  // namespace kokoro
