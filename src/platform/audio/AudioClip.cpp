// WAV headers and the clip cache.
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneLoader.h"

namespace kokoro {

namespace {
// Turns a WAV header into an AudioClip and serves clips by name through the asset cache. Load and
// ClearCache reach the cache through Cache(), which first registers ReadFile as the reader for
// sounds. ReadFile walks the chunks as far as the data header, works out the length without
// reading samples, and throws on a fault. U32 and U16 build little-endian numbers byte by byte, so
// the host's byte order does not matter.
uint32_t U32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }
}  // namespace

std::string AudioAssetsDir() { return SceneLoader::AssetsDir() + "/audio"; }

std::shared_ptr<AudioClip> AudioClip::ReadFile(const std::string& path, const std::string& name) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("sound not found");
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        throw std::runtime_error("not a WAV file");
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->path = path;
    int blockAlign = 0;
    uint32_t blockSamples = 1;  // sample frames a block holds: 1 for PCM, many for ADPCM
    bool haveFmt = false, adpcm = false;
    int64_t factSamples = -1;
    // Walk the chunks: fmt first tells the frame size, fact (ADPCM) the exact count of samples,
    // data how many bytes of sound.
    for (int guard = 0; guard < 64; ++guard) {
        unsigned char hdr[8];
        if (!in.read(reinterpret_cast<char*>(hdr), 8)) break;
        uint32_t size = U32(hdr + 4);
        if (std::memcmp(hdr, "fmt ", 4) == 0) {
            if (size < 16 || size > 64) throw std::runtime_error("bad fmt chunk");
            unsigned char f[64] = {};
            if (!in.read(reinterpret_cast<char*>(f), size)) throw std::runtime_error("truncated fmt chunk");
            int format = U16(f);
            clip->channels = U16(f + 2);
            clip->sampleRate = int(U32(f + 4));
            blockAlign = U16(f + 12);
            int bits = U16(f + 14);
            if (format != 1 && format != 3 && format != 0xFFFE && format != 0x11)
                throw std::runtime_error("not PCM or IMA ADPCM sound");
            if (clip->channels < 1 || clip->channels > 8 || clip->sampleRate < 1000 || clip->sampleRate > 192000)
                throw std::runtime_error("inconsistent fmt chunk");
            adpcm = format == 0x11;
            if (adpcm) {
                // A block: a 4-byte header per channel (its first sample in it), then 4-bit codes.
                const int header = 4 * clip->channels;
                const uint32_t fits = uint32_t(blockAlign - header) * 2 / uint32_t(clip->channels) + 1;
                blockSamples = size >= 20 && U16(f + 16) >= 2 ? U16(f + 18) : 0;
                if (blockSamples == 0) blockSamples = fits;
                if (bits != 4 || blockAlign < header || blockAlign % 4 != 0 || blockSamples > fits)
                    throw std::runtime_error("inconsistent IMA ADPCM fmt chunk");
            } else if (blockAlign != clip->channels * bits / 8 || blockAlign == 0) {
                throw std::runtime_error("inconsistent fmt chunk");
            }
            haveFmt = true;
            if (size & 1) in.ignore(1);
        } else if (std::memcmp(hdr, "fact", 4) == 0 && size >= 4) {
            unsigned char n[4];
            if (!in.read(reinterpret_cast<char*>(n), 4)) throw std::runtime_error("truncated fact chunk");
            factSamples = U32(n);
            in.ignore(std::streamsize(size - 4) + (size & 1));
        } else if (std::memcmp(hdr, "data", 4) == 0) {
            if (!haveFmt) throw std::runtime_error("data before fmt");
            // Whole blocks only, as the mixer decodes them; the fact count trims the last one's padding.
            uint64_t frames = uint64_t(size / uint32_t(blockAlign)) * blockSamples;
            if (adpcm && factSamples >= 0) frames = std::min(frames, uint64_t(factSamples));
            clip->length = float(double(frames) / clip->sampleRate);
            return clip;
        } else {
            in.ignore(std::streamsize(size) + (size & 1));
        }
    }
    throw std::runtime_error("no data chunk");
}

void RegisterAudioAssets() {
    // Every backend, the silent one too, reads the clip's header: a sound's length is known
    // and a misspelt sound is refused in headless runs as well.
    AssetCache::Instance().RegisterKind<AudioClip>(
        "sound", [](const std::string& n) { return AudioAssetsDir() + "/" + n + ".wav"; },
        [](const std::string& path, const std::string& n) { return AudioClip::ReadFile(path, n); });
}

namespace {
AssetCache& Cache() {
    // The static's initialiser runs on the first call only, so Load works without a separate
    // registration step at start-up.
    static const bool registered = (RegisterAudioAssets(), true);
    (void)registered;
    return AssetCache::Instance();
}
}  // namespace

std::shared_ptr<const AudioClip> AudioClip::Load(const std::string& name) { return Cache().TryGet<AudioClip>(name); }

void AudioClip::ClearCache() { Cache().Clear(typeid(AudioClip)); }

}  // namespace kokoro
