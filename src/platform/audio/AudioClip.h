// A sound: a WAV file in assets/audio/<name>.wav. Its length is read from the file's header, so
// every backend, the silent one included, knows how long it plays.
#pragma once

#include <memory>
#include <string>

namespace kokoro {

class AudioClip {
public:
    std::string name;
    std::string path;
    float length = 0;  // seconds
    int sampleRate = 0;
    int channels = 0;

    // assets/audio/NAME.wav through the asset cache, read once and shared; null (and one logged
    // line naming the file and the fault) when it is missing or not a PCM or IMA ADPCM WAV file.
    static std::shared_ptr<const AudioClip> Load(const std::string& name);
    // Reads a WAV header from a file; throws std::runtime_error naming the fault.
    static std::shared_ptr<AudioClip> ReadFile(const std::string& path, const std::string& name);
    static void ClearCache();
};

// Tells the asset cache how to find and read sounds; done once, before any use.
void RegisterAudioAssets();
// The folder holding the sounds (assets/audio).
std::string AudioAssetsDir();

}  // namespace kokoro
