// Registers the sample scene's components.
#include "sample/SampleComponents.h"

#include "platform/data/Registry.h"
#include "sample/Blinker.h"
#include "sample/Spinner.h"
#include "sample/Walker.h"

namespace kokoro::sample {

// Binds each sample class to the name by which scenes and a script's call command find it, so
// changing a string here breaks whatever still uses the old name.
void RegisterSampleTypes() {
    auto& r = Registry::Instance();
    r.Register<Spinner>("Spinner");
    r.Register<Walker>("Walker");
    r.Register<Blinker>("Blinker");
}

}  // namespace kokoro::sample
