// The game's schema for the scene tools.
#include "runner/GameSchema.h"

#include <string>

#include <nlohmann/json.hpp>

#include "platform/data/Registry.h"
#include "platform/store/Setting.h"
#include "platform/store/SettingsStore.h"

namespace kokoro {

// The game's settings table, as the settings panels are built from it.
nlohmann::json SettingsSchema() {
    nlohmann::json out = nlohmann::json::object(), table = nlohmann::json::parse(SettingBase::TableJson());
    for (nlohmann::json& s : table["settings"]) {
        std::string key = s["key"];
        s.erase("key");
        out[key] = std::move(s);
    }
    return out;
}

nlohmann::json GameSchema() {
    return {{"components", Registry::Instance().Describe()}, {"settings", SettingsSchema()}};
}

}  // namespace kokoro
