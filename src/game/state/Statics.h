// The count of students the player has chatted with, and its inspectable mirror.
#pragma once

#include "platform/core/Component.h"
#include "platform/data/Registry.h"

namespace kokoro {

class Statics : public Component {
public:
    static inline int TalkStudants = 0;
    int TalkStudantCheck = 0;
    void Update() override { TalkStudantCheck = TalkStudants; }
    static void Describe(Schema<Statics>& s) {
        s.Field("TalkStudantCheck", &Statics::TalkStudantCheck).Static("TalkStudants", &Statics::TalkStudants);
    }
};

}  // namespace kokoro
