// A sample component: turns its object about the vertical axis.
#include "sample/Spinner.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace kokoro::sample {

void Spinner::Update() { transform().Rotate({0, degreesPerSecond * Time::deltaTime(), 0}); }

void Spinner::Describe(Schema<Spinner>& s) {
    s.Field("degreesPerSecond", &Spinner::degreesPerSecond).Op("Reverse", &Spinner::Reverse);
}

}  // namespace kokoro::sample
