// Where the loader stands while it reads a file: which file, object and field, for the one-line
// error, and the references waiting for every object to exist.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace kokoro {

class LoadContext {
public:
    std::string file;
    std::string objectPath;
    std::string field;
    Scene* scene = nullptr;
    GameObject* instanceRoot = nullptr;  // what "@./" paths start from

    struct Pending {
        std::string file, objectPath, field, text;
        GameObject* instanceRoot = nullptr;
        const char* expected = "object";
        std::function<bool(GameObject*, const std::string&)> assign;
    };
    std::vector<Pending> pending;

    [[noreturn]] void Fail(const std::string& what) const;
    // Resolves every waiting reference; throws on the first that cannot be resolved.
    void ResolvePending();
};

}  // namespace kokoro
