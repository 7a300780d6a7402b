// A long recording played back: reading it, then every frame's turn at its input, without a
// scene, so that what is left is the replay's own cost. A recording of N frames should take N
// times one frame's cost (one cursor through its input), not N² (each frame walking it all).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Engine.h"
#include "runner/Recording.h"
#include "runner/ScriptPlayer.h"

using namespace kokoro;

namespace {

// A session of `frames` frames at 60 Hz with the mouse moving every frame, as a look around does.
std::string Session(int frames) {
    std::string text = "recording 1\nseed 3\nscene Sample\nscreen 1280 720 window keep native 1280 720\nstore {}\n";
    for (int f = 1; f <= frames; ++f) {
        text += "step " + std::to_string(f) + " 0.016666666666666666\n";
        text += "at frame " + std::to_string(f) + " mousemove 1 0\n";
    }
    return text;
}

void BM_ReadRecording(benchmark::State& state) {
    const std::string text = Session(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(ReadRecording(text, "bench.rec"));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["MB/s"] = benchmark::Counter(double(text.size()) * state.iterations(), benchmark::Counter::kIsRate,
                                                benchmark::Counter::kIs1000);
}
BENCHMARK(BM_ReadRecording)->RangeMultiplier(4)->Range(1 << 12, 1 << 18)->Unit(benchmark::kMillisecond);

// Items are frames: the time per frame should stay flat as the recording grows.
void BM_PlayRecording(benchmark::State& state) {
    const Recording r = ReadRecording(Session(int(state.range(0))), "bench.rec");
    for (auto _ : state) {
        state.PauseTiming();  // the copy of the commands is not the replay's
        Engine::Instance().Reset();
        ScriptPlayer player(r.commands, "bench.rec", r.steps[0]);
        state.ResumeTiming();
        for (double dt : r.steps) {
            player.Poll();
            Engine::Instance().Frame(dt);
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlayRecording)->RangeMultiplier(4)->Range(1 << 12, 1 << 18)->Unit(benchmark::kMillisecond);

}  // namespace
