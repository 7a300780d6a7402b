// Where the game's data lives: a folder named by KOKORO_DATA, the data an install put beside its
// binary, or the source tree's assets when the game runs from its build folder.
#pragma once

#include <string>

namespace kokoro {

struct AssetsFolder {
    std::string dir;    // the folder found; empty when there is none
    std::string error;  // one line saying where it looked, when dir is empty
};

// `chosen` is KOKORO_DATA's value (null or empty: not set), `binary` the running game's own file,
// `fromBin` the data's place relative to the binary's folder as the install lays it out
// ("../share/kokoro"), `buildTree` the assets of the source tree the binary was built from.
// A folder counts only if it holds scenes/, so a half-removed install is told, not half-loaded.
AssetsFolder FindAssetsFolder(const char* chosen, const std::string& binary, const std::string& fromBin,
                              const std::string& buildTree);

// The same, for the running game: KOKORO_DATA from the environment, the binary from the system.
AssetsFolder FindAssetsFolder();

}  // namespace kokoro
