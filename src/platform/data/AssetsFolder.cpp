// Finding the game's data, so that an installed game runs from /usr, /usr/local or a folder in a
// home directory alike, and the build tree runs as it is.
#include "platform/data/AssetsFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/core/ShownText.h"

namespace kokoro {

namespace fs = std::filesystem;

namespace {
bool HoldsGameData(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(dir / "scenes", ec);
}

std::string Plain(const fs::path& p) {
    std::error_code ec;
    fs::path c = fs::weakly_canonical(p, ec);
    return (ec ? p.lexically_normal() : c).string();
}
}  // namespace

AssetsFolder FindAssetsFolder(const char* chosen, const std::string& binary, const std::string& fromBin,
                              const std::string& buildTree) {
    if (chosen && *chosen) {
        // The player named it: no quiet fall back to another folder's data.
        if (HoldsGameData(chosen)) return {Plain(chosen), ""};
        return {"", "KOKORO_DATA: '" + ShownText(chosen) + "' holds no game data (no scenes folder)"};
    }
    std::string looked;
    if (!binary.empty()) {
        fs::path installed = fs::path(binary).parent_path() / fromBin;
        if (HoldsGameData(installed)) return {Plain(installed), ""};
        looked = "'" + ShownText(Plain(installed)) + "'";
    }
    if (!buildTree.empty() && HoldsGameData(buildTree)) return {Plain(buildTree), ""};
    if (!buildTree.empty()) looked += (looked.empty() ? "'" : " or '") + ShownText(buildTree) + "'";
    return {"", "no game data in " + (looked.empty() ? std::string("any folder") : looked) +
                    "; KOKORO_DATA names the folder that holds it"};
}

AssetsFolder FindAssetsFolder() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return FindAssetsFolder(std::getenv("KOKORO_DATA"), ec ? std::string() : self.string(), KOKORO_DATA_FROM_BIN,
                            KOKORO_DEFAULT_ASSETS_DIR);
}

}  // namespace kokoro
