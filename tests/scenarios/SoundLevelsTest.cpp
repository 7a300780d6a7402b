// What the player hears, measured from the mixer's own output: the game in a window with the real
// mixer on SDL's disk driver, which writes every sample it plays to a file. She walks, takes the
// knife, drops it, digs and clicks a menu button; each sound is in the output at its moment, at
// a level beside her footsteps'. At sound volume 0 the output is silent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/render/VirtualDisplay.h"
#include "support/Runner.h"

using namespace kokoro::test;

namespace {

constexpr int kRate = 44100;  // the mixer opens the device at this rate, in stereo, 16-bit

double Db(double a) { return 20 * std::log10(std::max(a, 1e-9)); }

// The output, the two channels mixed down, -1..1.
std::vector<float> ReadOutput(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> out(bytes.size() / 4);
    for (size_t i = 0; i < out.size(); ++i) {
        auto at = [&](size_t k) { return int16_t(uint16_t(uint8_t(bytes[k]) | uint8_t(bytes[k + 1]) << 8)); };
        out[i] = float(at(4 * i) + at(4 * i + 2)) / 2 / 32768.f;
    }
    return out;
}

struct Level {
    double rms = 0, peak = 0;  // dBFS: the loudest 100 ms, and the loudest sample
};
Level Measure(const std::vector<float>& s, double from, double to) {
    size_t a = size_t(std::max(0.0, from) * kRate), b = std::min(s.size(), size_t(std::max(0.0, to) * kRate));
    const size_t win = kRate / 10;
    double best = 0, acc = 0, peak = 0;
    for (size_t i = a; i < b; ++i) {
        acc += double(s[i]) * s[i];
        if (i >= a + win) acc -= double(s[i - win]) * s[i - win];
        best = std::max(best, acc);
        peak = std::max(peak, double(std::fabs(s[i])));
    }
    return {Db(std::sqrt(best / win)), Db(peak)};
}

// Where sound begins after `from`: the first 10 ms louder than -45 dBFS; -1 when none.
double Onset(const std::vector<float>& s, double from) {
    const size_t win = kRate / 100;
    for (size_t i = size_t(std::max(0.0, from) * kRate); i + win < s.size(); i += win) {
        double acc = 0;
        for (size_t j = i; j < i + win; ++j) acc += double(s[j]) * s[j];
        if (Db(std::sqrt(acc / win)) > -45) return double(i) / kRate;
    }
    return -1;
}

// The script, in game seconds until the pause, then in frames (the paused game's time all but
// stands). Returns what the game wrote, with the run's data folder for its settings.
std::string Play(float soundVolume, std::string& why) {
    std::string dir = TempDir();
    WriteText(dir + "/settings.json", R"({"keys": {"Music": {"type": "float", "value": 0},
                                                    "Sound": {"type": "float", "value": )" +
                                          std::to_string(soundVolume) + "}}}");
    WriteText(dir + "/script.txt",
              "at 0.5 warp Player @Spots/Lawn\n"
              "at 0.6 hold W\n"
              "at 2.6 release W\n"
              "at 4.0 warp Player @Spots/Knife 0 0 -0.6\n"
              "at 4.1 press E\n"
              "at 6.1 press Q\n"
              "at 8.0 warp Player @Spots/Burial1 0 0 1.2\n"
              "at 8.1 hold E\n"
              "at 8.2 release E\n"
              "at frame 726 call @Canvas/Pause:PauseMenu Pause true\n"
              "at frame 840 click Canvas/Pause/Panel/Card/Resume\n");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (dir + "/out.raw").c_str(), 1);
    RunResult r = RunGame({"--screenshot", dir + "/shot.png", "--frames", "900", "--scene", "School", "--windowed",
                           "320x180", "--script", dir + "/script.txt", "--data-dir", dir, "--sound-for-test"});
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_DISKAUDIOFILE");
    if (r.exitCode != 0) why = r.err;
    std::string log = ReadText(dir + "/kokoro.log");
    if (log.find("audio: disk device at 44100 Hz, 2 channels, 16-bit") == std::string::npos)
        why += "the mixer did not open the disk device as expected:\n" + log;
    return dir + "/out.raw";
}

TEST(SoundLevels, EachSoundIsInTheMixersOutputAtItsMomentBesideTheFootsteps) {
    VirtualDisplay display;
    std::string why;
    if (!display.Start(why)) GTEST_SKIP() << why;
    std::string out = Play(1, why);
    ASSERT_TRUE(why.empty()) << why;
    std::vector<float> s = ReadOutput(out);
    ASSERT_GT(s.size(), size_t(12 * kRate));

    // The knife is the first sound after the walk; the rest follow it by the script's times.
    // The device runs from before the scene loads, so the walk is found from the knife back.
    struct Moment {
        const char* what;
        double after, length;  // seconds after the knife; the clip's length
    };
    const Moment moments[] = {{"Take", 0, 0.5}, {"WeaponDrop", 2.0, 0.7}, {"Dig", 4.0, 2.4}, {"Click", 9.9, 0.09}};
    // The knife: the first sound after a second of silence that follows the walk.
    double take = -1;
    for (double t = Onset(s, 0); t >= 0 && take < 0; t = Onset(s, t + 0.01))
        if (Measure(s, t - 1.0, t - 0.01).peak < -60 && Measure(s, t - 3.5, t - 1.0).rms > -35) take = t;
    ASSERT_GT(take, 0) << "no knife heard after the walk";
    Level steps = Measure(s, take - 3.6, take - 1.2);
    EXPECT_GT(steps.rms, -30) << "her footsteps";
    std::printf("footsteps   rms %6.1f dBFS  peak %6.1f dBFS\n", steps.rms, steps.peak);
    for (const Moment& m : moments) {
        double due = take + m.after;
        // A busy machine may run the game a little behind the sound device (its frames then last
        // longer than 1/60 s), never ahead.
        double at = Onset(s, due - 0.15);
        ASSERT_GE(at, 0) << m.what << " is never heard";
        EXPECT_LT(at, due + 0.3 + 0.15 * m.after) << m.what << " is heard late";
        EXPECT_LT(Measure(s, due - 1.0, due - 0.15).peak, -60) << "silence before " << m.what;
        Level l = Measure(s, at, at + m.length + 0.02);
        std::printf("%-11s rms %6.1f dBFS  peak %6.1f dBFS  (at %.2f s)\n", m.what, l.rms, l.peak, at);
        EXPECT_NEAR(l.rms, steps.rms, 6) << m.what;
        EXPECT_LT(l.peak, steps.peak + 6) << m.what;
    }
}

TEST(SoundLevels, AtSoundVolumeZeroNothingIsHeard) {
    VirtualDisplay display;
    std::string why;
    if (!display.Start(why)) GTEST_SKIP() << why;
    std::string out = Play(0, why);
    ASSERT_TRUE(why.empty()) << why;
    std::vector<float> s = ReadOutput(out);
    ASSERT_GT(s.size(), size_t(12 * kRate));
    EXPECT_LT(Measure(s, 0, double(s.size()) / kRate).peak, -90);
}

}  // namespace
