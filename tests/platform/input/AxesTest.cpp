// Every axis the game reads stays within its range whatever is fed in: the sticks, the
// on-screen joystick, the pointer's motion and place and the scroll, with no number at all,
// infinities, the largest floats and values just past the range.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/input/Input.h"

using namespace kokoro;

namespace {
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct Axis {
    const char* name;
    float limit;
    std::function<void(float)> feed;  // one frame's value, fed as a backend would
    std::function<float()> read;      // what the game reads
};

class AxesTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override {
        Input::SetObserver(nullptr);
        Input::Reset();
        Joystick::Set(0, 0);
    }
};

std::vector<Axis> Axes() {
    float px = Input::kMaxPointerPixels;
    return {
        {"the look stick", 1, [](float v) { Input::SetLookStick({v, -v}); }, [] { return Input::lookStick().x; }},
        {"the look stick's other axis", 1, [](float v) { Input::SetLookStick({-v, v}); },
         [] { return Input::lookStick().y; }},
        {"the move stick", 1, [](float v) { Input::SetMoveStick({v, 0}); }, [] { return Joystick::Horizontal(); }},
        {"the on-screen joystick", 1, [](float v) { Joystick::Set(0, v); }, [] { return Joystick::Vertical(); }},
        {"the pointer's motion", px, [](float v) { Input::AddMouseDelta({v, 0}); },
         [] { return Input::mouseDelta().x; }},
        {"the pointer's place", px, [](float v) { Input::SetMousePosition({0, v}); },
         [] { return Input::mousePosition().y; }},
        {"the scroll", Input::kMaxScroll, [](float v) { Input::AddScroll(v); }, [] { return Input::scrollDelta(); }},
    };
}

TEST_F(AxesTest, EveryAxisReadsWithinItsRangeWhateverIsFed) {
    struct Case {
        float in;
        float out;  // as a multiple of the axis's limit
    } cases[] = {
        {kNaN, 0},         {-kNaN, 0},      {kInf, 1},         {-kInf, -1},           {3.4e38f, 1},
        {-3.4e38f, -1},    {1.0001f, 1},    {-1.0001f, -1},    {1, 1},                {-1, -1},
        {0.9999f, 0.9999f}, {-0.9999f, -0.9999f}, {0.5f, 0.5f}, {0, 0},
    };
    for (const Axis& a : Axes()) {
        for (const Case& c : cases) {
            Input::BeginFrame();
            std::vector<InputEvent> heard;
            Input::SetObserver([&](const InputEvent& e) { heard.push_back(e); });
            a.feed(c.in * a.limit);
            Input::SetObserver(nullptr);
            std::string what = std::string(a.name) + " fed " + std::to_string(c.in) + " of its range";
            EXPECT_FLOAT_EQ(a.read(), c.out * a.limit) << what;
            // What a recording keeps is what the game read.
            for (const InputEvent& e : heard) {
                EXPECT_FALSE(std::isnan(e.value.x) || std::isnan(e.value.y)) << what;
                EXPECT_LE(std::fabs(e.value.x), a.limit) << what;
                EXPECT_LE(std::fabs(e.value.y), a.limit) << what;
            }
        }
        Input::Reset();
        Joystick::Set(0, 0);
    }
}

// Motion and scroll add up over a frame, and the sum keeps to the range too.
TEST_F(AxesTest, AFramesMotionAddsUpNoFurtherThanItsRange) {
    Input::BeginFrame();
    float px = Input::kMaxPointerPixels;
    Input::AddMouseDelta({px, -px});
    Input::AddMouseDelta({px, -px});
    Input::AddMouseDelta({3.4e38f, -3.4e38f});
    EXPECT_FLOAT_EQ(Input::mouseDelta().x, px);
    EXPECT_FLOAT_EQ(Input::mouseDelta().y, -px);
    Input::AddMouseDelta({-10, 10});
    EXPECT_FLOAT_EQ(Input::mouseDelta().x, px - 10);
    Input::AddScroll(Input::kMaxScroll);
    Input::AddScroll(1);
    EXPECT_FLOAT_EQ(Input::scrollDelta(), Input::kMaxScroll);
    Input::BeginFrame();
    EXPECT_EQ(Input::mouseDelta().x, 0);
}

}  // namespace
