// The sample scene's components, registered for the loader: the sample shows how scenes and the
// headless runner work.
#pragma once

namespace kokoro::sample {

void RegisterSampleTypes();

}  // namespace kokoro::sample
