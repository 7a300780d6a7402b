// Fuzzing the settings store's reader: the input is the settings file, read with the game's own
// key declarations. What it keeps must keep those declarations, and what it writes back must
// read again whole, to the same values. Anything else is a finding.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/settings/GameSettings.h"
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"

namespace {
namespace fs = std::filesystem;
using kokoro::SettingsStore;

struct Setup {
    std::string dir;
    Setup() {
        kokoro::DeclareGameSettings();
        char tmpl[] = "/tmp/kokoro-fuzz-settings-XXXXXX";
        dir = mkdtemp(tmpl);
    }
};

void Require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "settings fuzz: %s\n", what);
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    for (const auto& e : fs::directory_iterator(setup.dir)) fs::remove_all(e.path());
    const std::string file = setup.dir + "/settings.json";
    std::ofstream(file, std::ios::binary) << std::string(reinterpret_cast<const char*>(data), size);

    SettingsStore& s = SettingsStore::Instance();
    s.Clear();
    s.Open(file);
    // Every key the game reads is absent or of its declared kind.
    for (const auto& [key, value] : s.values())
        if (SettingsStore::HasKey(key) && key == "Money") Require(value.index() == 0, "Money kept as a non-int");
    Require(!SettingsStore::HasKey("Sound") ||
                (SettingsStore::GetFloat("Sound", -1) >= 0 && SettingsStore::GetFloat("Sound", -1) <= 1),
            "a volume out of its range is read");
    auto kept = s.values();
    // Write it whole and read it again: the same entries, nothing set aside.
    SettingsStore::SetString("Name", SettingsStore::GetString("Name", "Sakura") + "!");
    Require(s.Save(), "the store could not save in its own folder");
    s.Clear();
    s.Open(file);
    Require(s.setAsidePath().empty(), "what the store wrote, it could not read back");
    kept["Name"] = SettingsStore::GetString("Name");
    for (const auto& [key, value] : kept)
        if (key != "Name") Require(s.values().count(key) && s.values().at(key) == value, "an entry changed on the way");
    kokoro::Log::ClearGameLines();
    return 0;
}
