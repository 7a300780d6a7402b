// The persistent settings store: typed int, float and string keys kept in memory and written
// to settings.json in the data folder atomically (temp file, fsync, rename) a moment after a
// change, on scene load and on exit, never once per call: some keys are written every frame.
#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/System.h"

namespace kokoro {

class SettingsStore : public System {
public:
    using Value = std::variant<int, float, std::string>;

    static SettingsStore& Instance();

    // The game's operations. A key read with the wrong type counts as absent: the default
    // comes back.
    static bool HasKey(const std::string& key);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);

    // Reads the file at `path` (absent: an empty store). A file that is unreadable as a whole is
    // moved aside to "<path>.corrupt-N", logged, and the store starts empty. A file with some
    // bad entries (malformed, a value not of its type, a number its type cannot hold) is moved
    // aside the same way, but every good entry is kept and written back at once; the bad keys
    // are absent, so their readers store their defaults.
    void Open(const std::string& path);
    // Writes now if anything changed since the last write; false (and logged) if it could not.
    bool Save();
    // Forgets every key without touching the disk: for tests.
    void Clear();
    const std::string& path() const { return path_; }
    const std::map<std::string, Value>& values() const { return values_; }
    // Where a corrupt file was moved, when Open found one.
    const std::string& setAsidePath() const { return setAside_; }

    // How long after the first unsaved change the write happens, in real seconds.
    double saveDelay = 0.5;

    void EndFrame() override;
    void SceneLoaded(Scene&) override { Save(); }

private:
    void Changed();
    template <class T>
    void Set(const std::string& key, T value);

    std::map<std::string, Value> values_;
    std::string path_;
    std::string setAside_;
    bool dirty_ = false;
    double dirtySince_ = 0;
};

}  // namespace kokoro
