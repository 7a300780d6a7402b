// Reading a headless run's dump: objects by path, their components, the log.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

namespace kokoro::test {

// The result points into the dump, so the dump must outlive it: keep it in a variable, not a
// temporary. An unknown path fails the test but still returns an object.
inline const nlohmann::json& Obj(const nlohmann::json& dump, const std::string& path) {
    const nlohmann::json& objects = dump.at("objects");
    if (!objects.contains(path)) {
        ADD_FAILURE() << "no object " << path << " in the dump";
        // Static, so the reference stays valid after the return.
        static const nlohmann::json empty = nlohmann::json::object();
        return empty;
    }
    return objects.at(path);
}
inline const nlohmann::json& Comp(const nlohmann::json& dump, const std::string& path, const std::string& type) {
    // A type the object lacks makes at() throw.
    return Obj(dump, path).at("components").at(type);
}
inline bool Active(const nlohmann::json& dump, const std::string& path) {
    return Obj(dump, path).at("active").get<bool>();
}
// Matches a whole log line, level prefix included; a fragment is not found.
inline bool Logged(const nlohmann::json& dump, const std::string& line) {
    for (const auto& l : dump.at("log"))
        if (l == line) return true;
    return false;
}
inline float Distance(const nlohmann::json& a, const nlohmann::json& b) {
    float d = 0;
    // Height counts too: from (0, 0, 0) to (2, 1, 2) the sum is 9, the distance 3.
    for (int i = 0; i < 3; ++i) d += std::pow(a[i].get<float>() - b[i].get<float>(), 2.f);
    return std::sqrt(d);
}

}  // namespace kokoro::test
