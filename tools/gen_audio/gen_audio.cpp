// Makes the game's sounds from recipes: footsteps on six surfaces, the kill's wet thud, shovel
// scrapes, the school-day music loop, and the sounds of what she does (taking, dropping,
// burying, cleaning, the letter, the bicycle, the gate, the menus), built from layers of noise
// and tones. Everything is synthesised here from noise and sines with a fixed seed, so the same
// recipes always give the same files.
//
//   gen_audio RECIPES.json OUTDIR           write OUTDIR/<name>.wav for every recipe
//   gen_audio --check RECIPES.json DIR      exit 1 unless DIR's files match the recipes
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

// Turns a book of JSON recipes into 16-bit mono WAV files, or checks existing files against it.
// For each sound, main calls Render, which picks a synthesis function by kind and scales its
// samples to a peak; Quantise and Wav then turn them into bytes to write or compare. Random
// generators and filters are made afresh for each sound, so reordering the recipes leaves the
// sounds unchanged. Within a sound, the order of random draws matters: one draw added or removed
// changes the noise after it.
constexpr double kPi = 3.14159265358979323846;

struct Rng {
    uint64_t s;
    // The added 1 makes seed 0 start from state 1, as a state of zero would stay zero through the
    // shifts below.
    explicit Rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 1) {}
    double Next() {  // uniform in [-1, 1)
        s ^= s << 13, s ^= s >> 7, s ^= s << 17;
        // Dropping 11 bits leaves 53, as many as a double holds exactly. Dividing by 2^52 gives
        // [0, 2), and subtracting 1 centres it.
        return double(s >> 11) / double(1ull << 52) - 1.0;
    }
    double Unit() { return (Next() + 1) * 0.5; }
};

// A one-pole low-pass filter; high-pass is the input minus it.
struct OnePole {
    double a = 0, y = 0;
    // The share of the gap to the input closed at each sample. A 500 Hz cutoff at a rate of 22050
    // gives about 0.133.
    OnePole(double cutoff, double rate) { a = 1 - std::exp(-2 * kPi * cutoff / rate); }
    double Low(double x) { return y += a * (x - y); }
    // High moves the same state y as Low, so a filter should get just one of the two calls per
    // sample.
    double High(double x) { return x - Low(x); }
};

double Num(const json& j, const char* k, double d) { return j.contains(k) ? j[k].get<double>() : d; }

// Rises in a straight line over attack while falling exponentially from t = 0; after decay seconds
// the fall has reached about 0.37. Negative times give silence, so callers can delay a sound by
// passing t minus its start.
double Env(double t, double attack, double decay) {
    if (t < 0) return 0;
    double a = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    return a * std::exp(-t / decay);
}

// One foot on a surface: a heel thump, a band of noise for the surface, a lighter toe after it,
// and grains for loose ground.
std::vector<double> Footstep(const json& r, int rate) {
    Rng rng(uint64_t(Num(r, "seed", 1)));
    const double len = Num(r, "length", 0.3);
    const double thump = Num(r, "thump", 110), thumpGain = Num(r, "thumpGain", 0.7);
    const double lo = Num(r, "noiseLow", 400), hi = Num(r, "noiseHigh", 4000), noiseGain = Num(r, "noise", 0.5);
    const double decay = Num(r, "decay", 0.04), toe = Num(r, "toe", 0.07), ring = Num(r, "ring", 0);
    const double grains = Num(r, "grains", 0);
    const int n = int(len * rate);
    std::vector<double> out(size_t(n), 0.0);
    OnePole lp(hi, rate), hp(lo, rate);
    std::vector<double> grainTimes;
    // Places the grains between 5 and 145 ms. These draws come before the noise, so changing the
    // number of grains changes the noise as well.
    for (int g = 0; g < int(grains); ++g) grainTimes.push_back(0.005 + rng.Unit() * 0.14);
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        double t = double(i) / rate;
        double noise = hp.High(lp.Low(rng.Next()));
        // The toe lands toe seconds after the heel, at 55% of its strength and with a shorter
        // decay.
        double hit = Env(t, 0.002, decay) + 0.55 * Env(t - toe, 0.002, decay * 0.8);
        // The thump starts at 1.6 times its pitch and drops quickly: 110 Hz begins at 176.
        double f = thump * (1 + 0.6 * std::exp(-t / 0.015));
        // The pitch changes from sample to sample, so the phase is summed step by step;
        // multiplying the current pitch by t would bend it wrongly.
        phase += 2 * kPi * f / rate;
        double body = std::sin(phase) * (Env(t, 0.003, decay * 1.6) + 0.4 * Env(t - toe, 0.003, decay * 1.2));
        double v = noiseGain * noise * hit + thumpGain * body;
        if (ring > 0) v += 0.25 * std::sin(2 * kPi * ring * t) * Env(t, 0.002, 0.06);
        for (double gt : grainTimes) v += 0.35 * noise * Env(t - gt, 0.0005, 0.006);
        out[size_t(i)] = v;
    }
    return out;
}

// The kill: a low falling thud, a wet squelch, a few drips.
std::vector<double> Thud(const json& r, int rate) {
    Rng rng(uint64_t(Num(r, "seed", 7)));
    const double len = Num(r, "length", 1.6);
    const int n = int(len * rate);
    std::vector<double> out(size_t(n), 0.0);
    OnePole body(500, rate), wetLo(1400, rate), wetHi(350, rate);
    double phase = 0;
    const double drips[] = {0.62, 0.86, 1.12, 1.38};
    for (int i = 0; i < n; ++i) {
        double t = double(i) / rate;
        // Falls from 98 Hz towards 38.
        double f = 38 + 60 * std::exp(-t / 0.09);
        phase += 2 * kPi * f / rate;
        double v = 0.9 * std::sin(phase) * Env(t, 0.004, 0.22);
        v += 0.6 * body.Low(rng.Next()) * Env(t, 0.002, 0.09);
        double wet = wetHi.High(wetLo.Low(rng.Next()));
        // Swings between 0 and 1, making the wet noise pulse.
        double am = 0.5 + 0.5 * std::sin(2 * kPi * (22 + 8 * std::sin(2 * kPi * 3 * t)) * t);
        v += 0.9 * wet * am * Env(t - 0.03, 0.03, 0.28);
        for (double d : drips) {
            double dt = t - d;
            if (dt < 0 || dt > 0.08) continue;
            // dt also multiplies df inside the sine, so the pitch heard falls twice as fast as df:
            // from 900 Hz to 260 at the drip's end, 80 ms in.
            double df = 900 - 4000 * dt;
            v += 0.18 * std::sin(2 * kPi * df * dt) * Env(dt, 0.001, 0.02);
        }
        out[size_t(i)] = v;
    }
    return out;
}

// Digging: shovel scrapes through gritty earth, each ending in a soft dump of soil.
std::vector<double> Dig(const json& r, int rate) {
    Rng rng(uint64_t(Num(r, "seed", 11)));
    const double len = Num(r, "length", 2.4), scrape = Num(r, "scrape", 0.45), gap = Num(r, "gap", 0.75);
    const int count = int(Num(r, "scrapes", 3));
    const int n = int(len * rate);
    std::vector<double> out(size_t(n), 0.0);
    OnePole lp(3200, rate), hp(1100, rate), soil(300, rate);
    double grit = 0;
    for (int i = 0; i < n; ++i) {
        double t = double(i) / rate;
        double noise = hp.High(lp.Low(rng.Next()));
        // Dividing by the rate keeps this near 60 grains a second at any sample rate.
        if (rng.Unit() < 60.0 / rate) grit = 1;  // grains of gravel catching the blade
        grit *= 0.995;
        double v = 0;
        for (int s = 0; s < count; ++s) {
            // With the default gap, scrapes start at 0.1, 0.85 and 1.6 s. The last ends at 2.05
            // and its soil at 2.3, inside the default length of 2.4.
            double t0 = 0.1 + s * gap, u = t - t0;
            if (u >= 0 && u < scrape) {
                // Half a sine wave, so each scrape swells from nothing and returns to nothing
                // without a click.
                double shape = std::sin(kPi * u / scrape);
                v += 0.55 * noise * shape * (0.6 + 0.4 * grit) * (0.8 + 0.2 * std::sin(2 * kPi * 47 * u));
            }
            double d = t - (t0 + scrape);
            if (d >= 0 && d < 0.25)
                v += 0.7 * soil.Low(rng.Next()) * Env(d, 0.004, 0.06) +
                     0.3 * std::sin(2 * kPi * 70 * d) * Env(d, 0.003, 0.05);
        }
        out[size_t(i)] = v;
    }
    return out;
}

// A sound built from layers, each starting at its own time "t" (seconds):
//   noise  a band of noise ("lo".."hi" Hz) under an envelope: "attack" then "decay" (an
//          exponential), or held for "dur" with a sine swell ("swell": true); "am" Hz of
//          tremolo for scrubbing and rustling; "grains" per second of sharp ticks inside it
//   tone   a sine at "freq" Hz with "harmonics" (gains of 2x, 3x...) or "partials"
//          ([ratio, gain] pairs, for bells), gliding to "to" Hz over "dur", with the same
//          envelope
//   ticks  "count" clicks "every" seconds apart, each a short burst of noise in the band
// "gain" scales a layer. With "loop": true tails wrap round the end so the sound joins up.
std::vector<double> Layers(const json& r, int rate) {
    Rng rng(uint64_t(Num(r, "seed", 1)));
    const double len = Num(r, "length", 1.0);
    const bool loop = r.value("loop", false);
    const int n = int(std::lround(len * rate));
    std::vector<double> out(size_t(n), 0.0);
    auto put = [&](int i, double v) {
        if (loop) out[size_t(((i % n) + n) % n)] += v;
        else if (i >= 0 && i < n) out[size_t(i)] += v;
    };
    for (const json& l : r.at("layers")) {
        const std::string type = l.at("type").get<std::string>();
        const double t0 = Num(l, "t", 0), gain = Num(l, "gain", 0.5);
        const double attack = Num(l, "attack", 0.002), decay = Num(l, "decay", 0.05);
        const double dur = Num(l, "dur", 5 * decay);
        const bool swell = l.value("swell", false);
        const double am = Num(l, "am", 0), amDepth = Num(l, "amDepth", 0.6);
        auto env = [&](double u) {
            if (u < 0) return 0.0;
            if (swell) return u < dur ? std::pow(std::sin(kPi * u / dur), 0.7) : 0.0;
            return Env(u, attack, decay);
        };
        auto trem = [&](double u) { return am > 0 ? 1 - amDepth * 0.5 * (1 + std::cos(2 * kPi * am * u)) : 1.0; };
        const int s0 = int(std::lround(t0 * rate));
        const int count = int(std::min(dur + (swell ? 0 : 4 * decay), len) * rate);
        if (type == "noise") {
            OnePole lp(Num(l, "hi", 4000), rate), hp(Num(l, "lo", 300), rate);
            const double grains = Num(l, "grains", 0);
            double grit = 0;
            for (int i = 0; i < count; ++i) {
                double u = double(i) / rate;
                double x = hp.High(lp.Low(rng.Next()));
                if (grains > 0) {
                    if (rng.Unit() < grains / rate) grit = 1;
                    grit *= 0.97;
                    x *= 0.35 + 1.6 * grit;
                }
                put(s0 + i, gain * x * env(u) * trem(u));
            }
        } else if (type == "tone") {
            const double f0 = Num(l, "freq", 440), f1 = Num(l, "to", f0);
            std::vector<std::pair<double, double>> partials{{1, 1}};
            if (l.contains("harmonics")) {
                int k = 2;
                for (const json& h : l["harmonics"]) partials.push_back({double(k++), h.get<double>()});
            }
            if (l.contains("partials"))
                for (const json& p : l["partials"]) partials.push_back({p[0].get<double>(), p[1].get<double>()});
            double phase = 0;
            for (int i = 0; i < count; ++i) {
                double u = double(i) / rate;
                double f = f0 + (f1 - f0) * std::min(1.0, u / std::max(dur, 1e-3));
                phase += 2 * kPi * f / rate;
                double v = 0;
                for (auto [ratio, g] : partials) v += g * std::sin(ratio * phase);
                put(s0 + i, gain * v * env(u) * trem(u));
            }
        } else if (type == "ticks") {
            const int ticks = int(Num(l, "count", 4));
            const double every = Num(l, "every", 0.1), jitter = Num(l, "jitter", 0);
            OnePole lp(Num(l, "hi", 6000), rate), hp(Num(l, "lo", 1500), rate);
            for (int k = 0; k < ticks; ++k) {
                double at = t0 + k * every + jitter * rng.Next();
                double g = gain * (1 - Num(l, "spread", 0) * rng.Unit());
                int a0 = int(std::lround(at * rate));
                for (int i = 0; i < int((attack + 5 * decay) * rate); ++i)
                    put(a0 + i, g * hp.High(lp.Low(rng.Next())) * Env(double(i) / rate, attack, decay));
            }
        } else {
            throw std::runtime_error("unknown layer type '" + type + "'");
        }
    }
    return out;
}

// Note 69 is 440 Hz, and 12 notes up doubles it.
double Midi(double m) { return 440.0 * std::pow(2.0, (m - 69) / 12.0); }

// A gentle loop: a bell melody over soft chords, a plucked bass and a light shaker. Note tails
// wrap around the end, so the loop joins without a seam.
std::vector<double> Music(const json& r, int rate) {
    const double bpm = Num(r, "bpm", 96), beat = 60.0 / bpm;
    const int beats = int(Num(r, "beats", 16));
    const double len = beats * beat;
    // At the defaults a beat is 0.625 s and 16 beats last 10 s, so a rate of 22050 gives 220500
    // samples.
    const int n = int(std::lround(len * rate));
    std::vector<double> out(size_t(n), 0.0);
    auto add = [&](double start, double dur, double freq, double gain, double decay, double attack, int kind) {
        const int tail = int((dur + 4 * decay) * rate);
        const int s0 = int(std::lround(start * rate));
        for (int i = 0; i < tail; ++i) {
            double t = double(i) / rate;
            double env = std::min(1.0, t / attack) *
                         (t < dur ? std::exp(-t / decay) : std::exp(-dur / decay) * std::exp(-(t - dur) / 0.08));
            double w = 2 * kPi * freq * t, v;
            if (kind == 0) v = std::sin(w) + 0.3 * std::sin(2 * w) + 0.08 * std::sin(4 * w);  // bell
            else if (kind == 1) v = std::sin(w) + 0.15 * std::sin(3 * w);                     // pad
            else v = std::sin(w) + 0.25 * std::sin(2 * w);                                    // bass
            // The modulo carries a note past the loop's end back to its start, several times over
            // if its tail is longer than the loop.
            out[size_t((s0 + i) % n)] += gain * env * v;
        }
    };
    // A melody entry holds the start in beats, the MIDI note and the length in beats.
    for (const json& m : r["melody"])
        add(m[0].get<double>() * beat, m[2].get<double>() * beat, Midi(m[1].get<double>()), 0.22, 0.45, 0.004, 0);
    const auto& chords = r["chords"];
    for (size_t c = 0; c < chords.size(); ++c) {
        double start = double(c) * 4 * beat;
        // A chord's first entry is the bass root, so the held notes start at index 1. Each chord
        // lasts four beats.
        for (size_t k = 1; k < chords[c].size(); ++k)
            add(start, 4 * beat, Midi(chords[c][k].get<double>()), 0.06, 6.0, 0.15, 1);
        double root = Midi(chords[c][0].get<double>());
        add(start, 1.5 * beat, root, 0.28, 0.35, 0.005, 2);
        add(start + 2 * beat, 1.5 * beat, root, 0.22, 0.35, 0.005, 2);
    }
    Rng rng(uint64_t(Num(r, "seed", 3)));
    OnePole shaker(5000, rate);
    // Counts half beats, so the odd ones fall between beats; b = 1 is at 0.3125 s when the tempo
    // is 96.
    for (int b = 0; b < beats * 2; ++b) {
        if (b % 2 == 0) continue;  // offbeats only
        int s0 = int(std::lround(b * beat / 2 * rate));
        for (int i = 0; i < int(0.06 * rate); ++i)
            out[size_t((s0 + i) % n)] += 0.05 * shaker.High(rng.Next()) * Env(double(i) / rate, 0.003, 0.015);
    }
    return out;
}

std::vector<double> Render(const json& r, int rate) {
    std::string kind = r.at("kind").get<std::string>();
    std::vector<double> v;
    if (kind == "footstep") v = Footstep(r, rate);
    else if (kind == "thud") v = Thud(r, rate);
    else if (kind == "dig") v = Dig(r, rate);
    else if (kind == "music") v = Music(r, rate);
    else if (kind == "layers") v = Layers(r, rate);
    else throw std::runtime_error("unknown kind '" + kind + "'");
    // Normalise to the recipe's peak, and fade the last few milliseconds of one-off sounds.
    double peak = 1e-9;
    for (double x : v) peak = std::max(peak, std::fabs(x));
    double g = Num(r, "peak", 0.8) / peak;
    const bool loop = kind == "music" || r.value("loop", false);
    const size_t fade = loop ? 0 : size_t(0.008 * rate);
    for (size_t i = 0; i < v.size(); ++i) {
        v[i] *= g;
        if (i + fade >= v.size() && fade) v[i] *= double(v.size() - i) / double(fade);
    }
    return v;
}

std::vector<int16_t> Quantise(const std::vector<double>& v) {
    std::vector<int16_t> s(v.size());
    // A recipe peak above 1 is clipped here, since without the clamp it would not fit in 16 bits.
    for (size_t i = 0; i < v.size(); ++i) s[i] = int16_t(std::lround(std::clamp(v[i], -1.0, 1.0) * 32767));
    return s;
}

void Put32(std::string& b, uint32_t v) {
    // Writes the lowest byte first, as WAV requires, whatever the machine's own byte order.
    for (int i = 0; i < 4; ++i) b.push_back(char((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& b, uint16_t v) { b.push_back(char(v & 0xFF)), b.push_back(char(v >> 8)); }

// The sounds are stored as 4-bit IMA ADPCM, a quarter of 16-bit PCM, which gzip barely shrinks:
// they are most of the browser's first download. Blocks of 512 bytes hold 1017 samples (one in
// the header, two a byte after it), the usual layout for 22050 Hz mono that SDL's loader decodes.
constexpr int kBlockBytes = 512;
constexpr int kBlockSamples = 1 + (kBlockBytes - 4) * 2;
constexpr int kHeaderBytes = 60;  // RIFF, fmt (20 bytes), fact, data headers

const int kSteps[89] = {7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,
                        25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,
                        88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,   253,   279,
                        307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,   876,   963,
                        1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749,  3024,  3327,
                        3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493,  10442, 11487,
                        12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
const int kIndexMove[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

// One decoder step, bit for bit as the players do it (shifts, not a multiply).
int Decode(int& pred, int& index, int nib) {
    int step = kSteps[index], delta = step >> 3;
    if (nib & 4) delta += step;
    if (nib & 2) delta += step >> 1;
    if (nib & 1) delta += step >> 2;
    pred = std::clamp(nib & 8 ? pred - delta : pred + delta, -32768, 32767);
    index = std::clamp(index + kIndexMove[nib & 7], 0, 88);
    return pred;
}

// Encodes samples [from, from + kBlockSamples) (zeros past the end) starting at step index `index`;
// returns the squared error, and the block's bytes when `out` is given.
double EncodeBlock(const std::vector<int16_t>& s, size_t from, int index, std::string* out) {
    auto at = [&](size_t i) { return i < s.size() ? int(s[i]) : 0; };
    int pred = at(from);
    if (out) Put16(*out, uint16_t(int16_t(pred))), out->push_back(char(index)), out->push_back(0);
    double err = 0;
    uint8_t byte = 0;
    for (int k = 1; k < kBlockSamples; ++k) {
        int x = at(from + size_t(k)), diff = x - pred, step = kSteps[index], nib = 0;
        if (diff < 0) nib = 8, diff = -diff;
        if (diff >= step) nib |= 4, diff -= step;
        if (diff >= step >> 1) nib |= 2, diff -= step >> 1;
        if (diff >= step >> 2) nib |= 1;
        double e = x - Decode(pred, index, nib);
        if (from + size_t(k) < s.size()) err += e * e;
        if (k & 1) {
            byte = uint8_t(nib);  // the earlier sample sits in the low nibble
        } else if (out) {
            out->push_back(char(byte | nib << 4));
        }
    }
    return err;
}

std::string Wav(const std::vector<int16_t>& s, int rate) {
    const size_t blocks = std::max<size_t>(1, (s.size() + kBlockSamples - 1) / kBlockSamples);
    std::string data;
    for (size_t b = 0, from = 0; b < blocks; ++b, from += kBlockSamples) {
        // Start each block at the step size that follows its sound best, so an onset after
        // silence is not smeared while the step grows.
        int best = 0;
        double bestErr = -1;
        for (int index = 0; index < 89; ++index) {
            double e = EncodeBlock(s, from, index, nullptr);
            if (bestErr < 0 || e < bestErr) best = index, bestErr = e;
        }
        EncodeBlock(s, from, best, &data);
    }
    std::string b = "RIFF";
    Put32(b, uint32_t(kHeaderBytes - 8 + data.size()));
    b += "WAVEfmt ";
    Put32(b, 20), Put16(b, 0x11), Put16(b, 1), Put32(b, uint32_t(rate)),
        Put32(b, uint32_t((int64_t(rate) * kBlockBytes + kBlockSamples / 2) / kBlockSamples)), Put16(b, kBlockBytes),
        Put16(b, 4), Put16(b, 2), Put16(b, kBlockSamples);
    b += "fact";
    Put32(b, 4), Put32(b, uint32_t(s.size()));
    b += "data";
    Put32(b, uint32_t(data.size()));
    return b + data;
}

// The samples of a file Wav wrote (the fact chunk's count of them).
std::vector<int> Unwav(const std::string& w) {
    std::vector<int> out;
    if (w.size() < kHeaderBytes) return out;
    auto u32 = [&](size_t i) {
        return uint32_t(uint8_t(w[i])) | uint32_t(uint8_t(w[i + 1])) << 8 | uint32_t(uint8_t(w[i + 2])) << 16 |
               uint32_t(uint8_t(w[i + 3])) << 24;
    };
    const size_t count = u32(48);
    for (size_t at = kHeaderBytes; at + kBlockBytes <= w.size() && out.size() < count; at += kBlockBytes) {
        int pred = int16_t(uint16_t(uint8_t(w[at]) | uint8_t(w[at + 1]) << 8)), index = std::clamp(int(w[at + 2]), 0, 88);
        out.push_back(pred);
        for (size_t i = at + 4; i < at + kBlockBytes; ++i)
            for (int nib : {uint8_t(w[i]) & 15, uint8_t(w[i]) >> 4}) out.push_back(Decode(pred, index, nib));
    }
    out.resize(std::min(out.size(), count));
    return out;
}

// A file that cannot be opened reads as empty. A check then counts it as different, and a recipe
// book fails to parse.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

int main(int argc, char** argv) {
    bool check = argc == 4 && std::string(argv[1]) == "--check";
    if (argc != 3 && !check) {
        std::fprintf(stderr, "usage: gen_audio RECIPES.json OUTDIR | gen_audio --check RECIPES.json DIR\n");
        return 2;
    }
    std::string recipes = argv[check ? 2 : 1], dir = argv[check ? 3 : 2];
    json book;
    try {
        book = json::parse(ReadAll(recipes));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", recipes.c_str(), e.what());
        return 2;
    }
    const int rate = int(Num(book, "rate", 22050));
    int bad = 0;
    for (const json& r : book.at("sounds")) {
        std::string name = r.at("name").get<std::string>();
        std::vector<int16_t> samples;
        try {
            samples = Quantise(Render(r, rate));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: sound '%s': %s\n", recipes.c_str(), name.c_str(), e.what());
            return 2;
        }
        std::string path = dir + "/" + name + ".wav";
        std::string wav = Wav(samples, rate);
        if (!check) {
            std::ofstream(path, std::ios::binary) << wav;
            std::printf("%s: %.2f s\n", path.c_str(), double(samples.size()) / rate);
            continue;
        }
        // Maths libraries may round a sample differently, and ADPCM then picks other codes for
        // a while; so the check decodes the committed sound and asks that, block by block, it
        // is as close to the recipe's samples as a fresh encoding is.
        std::string have = ReadAll(path);
        bool same = have.size() == wav.size() && have.compare(0, kHeaderBytes, wav, 0, kHeaderBytes) == 0;
        if (same && have != wav) {
            std::vector<int> a = Unwav(have), b = Unwav(wav);
            same = a.size() == samples.size() && b.size() == samples.size();
            for (size_t from = 0; same && from < samples.size(); from += kBlockSamples) {
                double ea = 0, eb = 0;
                for (size_t i = from; i < std::min(samples.size(), from + kBlockSamples); ++i)
                    ea += double(a[i] - samples[i]) * (a[i] - samples[i]),
                        eb += double(b[i] - samples[i]) * (b[i] - samples[i]);
                same = std::sqrt(ea / kBlockSamples) <= 1.5 * std::sqrt(eb / kBlockSamples) + 4;
            }
        }
        if (!same) {
            std::fprintf(stderr, "%s differs from its recipe: run the audio_assets target\n", path.c_str());
            ++bad;
        }
    }
    if (check) std::printf("%s\n", bad ? "generated sounds are out of date" : "generated sounds match their recipes");
    return bad ? 1 : 0;
}
