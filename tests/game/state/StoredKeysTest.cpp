// The game's stored numbers keep to the range their controls offer: a value outside it in the
// file is a bad entry (its reader stores the default, the log says so once, the file is kept
// aside), at each end and a step beyond.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "game/state/StoredKeys.h"
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"

using namespace kokoro;
namespace fs = std::filesystem;

namespace {

TEST(StoredKeys, EveryStoredNumberKeepsTheRangeItsControlOffers) {
    const fs::path dir = fs::temp_directory_path() / ("kokoro-keys-" + std::to_string(getpid()));
    struct Range {
        const char* key;
        bool isFloat;
        double min, max, step;
    } ranges[] = {
        {"Sound", true, 0, 1, 0.001},
        {"Music", true, 0, 1, 0.001},
        {"FOV", true, kFOVMin, kFOVMax, 0.01},
        {"UiScale", false, 100, 200, 1},
    };
    SettingsStore::ForgetDeclarations();
    DeclareStoredKeys();
    auto& s = SettingsStore::Instance();
    for (const Range& r : ranges) {
        for (auto [value, kept] : {std::pair{r.min - r.step, false}, {r.min, true}, {r.min + r.step, true},
                                   {r.max - r.step, true}, {r.max, true}, {r.max + r.step, false}}) {
            SCOPED_TRACE(std::string(r.key) + " = " + std::to_string(value));
            fs::remove_all(dir);
            fs::create_directories(dir);
            const std::string file = (dir / "settings.json").string();
            nlohmann::json entry = {{"type", r.isFloat ? "float" : "int"}};
            if (r.isFloat) entry["value"] = value;
            else entry["value"] = int(value);
            const std::string text =
                nlohmann::json{{"keys", {{r.key, entry}, {"Name", {{"type", "string"}, {"value", "Hikari"}}}}}}.dump();
            std::ofstream(file) << text;
            Log::ClearGameLines();
            s.Clear();
            s.Open(file);
            EXPECT_EQ(SettingsStore::HasKey(r.key), kept);
            EXPECT_EQ(SettingsStore::GetString("Name"), "Hikari");
            EXPECT_EQ(s.setAsidePath().empty(), kept);
            int told = 0;
            for (const std::string& l : Log::dumpLines()) told += l.find("'" + std::string(r.key) + "' is ") != std::string::npos;
            EXPECT_EQ(told, kept ? 0 : 1);
        }
    }
    s.Clear();
    fs::remove_all(dir);
}

}  // namespace
