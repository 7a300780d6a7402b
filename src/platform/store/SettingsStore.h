// The persistent settings store: typed int, float and string keys kept in memory and written
// to settings.json in the data folder atomically (temp file, fsync, rename) a moment after a
// change, on scene load and on exit, never once per call: some keys are written every frame.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/System.h"

namespace kokoro {

class SettingsStore : public System {
public:
    using Value = std::variant<int, float, std::string>;
    enum class Type { Int, Float, String };

    // A file larger than this is not a settings file: it is kept aside unread. The store never
    // grows past it: a value that would take the file over is not kept (the player is told).
    static constexpr size_t kMaxFileBytes = 1 << 20;
    static constexpr const char* kTooLargeWords = "A setting was not kept: the settings file would be too large";
    // How many "<file>.corrupt-N" copies are kept; the oldest goes when another is kept aside.
    static constexpr int kKeptCorruptCopies = 5;

    static SettingsStore& Instance();

    // The game declares each key it stores: its type, and for some a range of values. An entry
    // of another type or out of its range counts as absent (its reader stores the default); an
    // undeclared key is read as the type the file gives it.
    static void DeclareKey(const std::string& key, Type type);
    static void DeclareKey(const std::string& key, Type type, double min, double max);
    // Forgets every declaration: for tests.
    static void ForgetDeclarations();
    struct Rule {
        Type type;
        std::optional<double> min, max;
    };
    // Every declared key with its type and range, for the schema the scene tools read.
    const std::map<std::string, Rule>& declarations() const { return rules_; }

    // The game's operations. A key read with the wrong type counts as absent: the default
    // comes back.
    static bool HasKey(const std::string& key);
    // What a reader of `key` gets: its value, or nothing when it is absent or breaks its
    // declaration.
    static std::optional<Value> Lookup(const std::string& key);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);

    // Reads the file at `path` (absent: an empty store). A file that is unreadable as a whole
    // (not a regular file, larger than kMaxFileBytes, not a store) is moved aside to
    // "<path>.corrupt-N", logged, and the store starts empty. A file with some bad entries
    // (malformed, a token no JSON reader takes, a value not of its type or its declared type, a
    // number out of range, more than the file may hold once written) is moved aside the same
    // way, but every good entry is kept and written back at once; the bad keys are absent, so
    // their readers store their defaults. A bad file that cannot be moved aside is never
    // written over: saving waits until it can be.
    void Open(const std::string& path);
    // Writes now if anything changed since the last write; false if it could not. A failure is
    // logged once per cause, a full disk or a read-only folder is also told to the player, and
    // the next try waits a while longer each time (EndFrame), from kRetryFirst to kRetryMost.
    bool Save();
    static constexpr double kRetryFirst = 1, kRetryMost = 30;
    // What the player is told when a save fails for `cause` (an errno); empty for causes that
    // are not hers to fix.
    static std::string SaveFailureWords(int cause);
    // Forgets every key without touching the disk: for tests.
    void Clear();
    // Every change of what the store holds reaches the settings table (platform/store/Setting.h),
    // whose settings give their signals: a set, a file opened, the store cleared.
    // The store held no key when it was opened: a first start (a fresh data folder, or one whose
    // settings were lost). A replay says what its session found.
    bool firstRun() const { return firstRun_; }
    void SetFirstRun(bool first) { firstRun_ = first; }
    const std::string& path() const { return path_; }
    const std::map<std::string, Value>& values() const { return values_; }
    // The size of the file the next save writes.
    size_t fileBytes() const;
    // Where a corrupt file was moved, when Open found one.
    const std::string& setAsidePath() const { return setAside_; }

    // How long after the first unsaved change the write happens, in real seconds.
    double saveDelay = 0.5;

    void EndFrame() override;
    void SceneLoaded(Scene&) override { Save(); }

private:
    void OpenFile(const std::string& path);
    void Changed();
    void Forget();
    template <class T>
    void Set(const std::string& key, T value);
    // Why a value breaks its key's declaration, or nothing when it keeps it.
    std::optional<std::string> Breaks(const std::string& key, const Value& v) const;
    const Value* Find(const std::string& key) const;
    bool SetAsideNow();
    void Failed(int cause, const std::string& error);

    std::map<std::string, Value> values_;
    size_t lineBytes_ = 0;         // the entries' lines in the file, each with its separator
    std::set<std::string> refused_;  // keys not kept for the file's size, told once
    std::map<std::string, Rule> rules_;
    std::string path_;
    std::string setAside_;
    bool firstRun_ = true;
    bool asidePending_ = false;  // the bad file is still under the name: no save may replace it
    bool dirty_ = false;
    double dirtySince_ = 0;
    double retryAt_ = 0, retryWait_ = 0;
    std::set<int> toldCauses_;
};

}  // namespace kokoro
