// Every component type of every layer, registered by the names scenes use.
#pragma once

namespace kokoro {
void RegisterAllTypes();
}
