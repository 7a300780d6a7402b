// The game's schema for the scene tools.
#include "runner/GameSchema.h"

#include <nlohmann/json.hpp>

#include "platform/data/Registry.h"
#include "platform/store/SettingsStore.h"

namespace kokoro {

nlohmann::json SettingsSchema() {
    nlohmann::json out = nlohmann::json::object();
    for (auto& [key, rule] : SettingsStore::Instance().declarations()) {
        nlohmann::json& s = out[key];
        using T = SettingsStore::Type;
        s["type"] = rule.type == T::Int ? "int" : rule.type == T::Float ? "float" : "string";
        if (rule.min && rule.max) schema::Range(*rule.min, *rule.max, s);
    }
    return out;
}

nlohmann::json GameSchema() {
    return {{"components", Registry::Instance().Describe()}, {"settings", SettingsSchema()}};
}

}  // namespace kokoro
