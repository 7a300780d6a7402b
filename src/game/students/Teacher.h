// A teacher walking to one point of her list with her walk in step with her speed.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class Animator;
class NavMeshAgent;

class Teacher : public Component {
public:
    std::vector<Ref<Transform>> _movePositions;  // index 0 is never walked to
    int _move = 0;

    void Start() override;
    void Update() override;
    static void Describe(Schema<Teacher>& s);

private:
    Ref<NavMeshAgent> _agent;
    Ref<Animator> _anim;
};

}  // namespace kokoro
