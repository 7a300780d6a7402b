// Wiring the layers into the program.
#include "runner/Runtime.h"

#include <cstdio>

#include "runner/ScriptUi.h"
#include "sample/SampleComponents.h"

namespace kokoro {

void RegisterAllTypes() { sample::RegisterSampleTypes(); }

void ConfigureServices(const Options&) {}
void ShutdownServices() {}

int RunWindowed(const Options&) {
    std::fprintf(stderr, "kokoro: this build has no window; use --headless\n");
    return 2;
}

bool ScriptClickWidget(GameObject& widget, std::string& error) {
    error = widget.Path() + ": this build has no UI";
    return false;
}
bool ScriptSetWidget(GameObject& widget, const std::string&, std::string& error) {
    error = widget.Path() + ": this build has no UI";
    return false;
}

}  // namespace kokoro
