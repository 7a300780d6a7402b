// Where a remembered window opens: where the player left it while its top row is on a display,
// centred on the first display when it would open off every screen.
#include <gtest/gtest.h>

#include "platform/sdl/Window.h"

using namespace kokoro;

TEST(WindowPlacement, AWindowOffEveryScreenOpensCentredOnTheFirst) {
    // Two displays side by side: 1920x1080 at the origin, 1280x1024 to its right.
    std::vector<DisplayBounds> displays{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    struct Case {
        int x, y, w, h;
        bool kept;
    } cases[] = {
        {100, 100, 800, 600, true},   {2500, 200, 800, 600, true},  // on the second display
        {-799, 100, 800, 600, true},                                // one point of it still on the first display
        {-800, 100, 800, 600, false},                               // wholly to its left
        {3199, 100, 800, 600, true},                                // one point on the second display's right edge
        {3200, 100, 800, 600, false},                               // wholly to the right of both
        {100, -31, 800, 600, true},                                 // the top row's last point on screen
        {100, -32, 800, 600, false},                                // the top row just above: it could not be grabbed
        {100, 1079, 800, 600, true},   // the top row's first point at the first display's bottom
        {100, 1080, 800, 600, false},  // below it
        {2000, 1023, 800, 600, true}, {2000, 1024, 800, 600, false},  // below the shorter second display
    };
    for (const Case& c : cases) {
        WindowPlacement p = Window::Placed({c.x, c.y, c.w, c.h, false}, displays);
        if (c.kept) {
            EXPECT_EQ(p.x, c.x) << c.x << "," << c.y;
            EXPECT_EQ(p.y, c.y) << c.x << "," << c.y;
        } else {
            EXPECT_EQ(p.x, (1920 - 800) / 2) << c.x << "," << c.y;
            EXPECT_EQ(p.y, (1080 - 600) / 2) << c.x << "," << c.y;
        }
        EXPECT_EQ(p.width, 800);
    }
    // Too big for the first display once moved there: cut to fit it.
    WindowPlacement big = Window::Placed({9000, 9000, 2560, 1440, false}, displays);
    EXPECT_EQ(big.width, 1920);
    EXPECT_EQ(big.height, 1080);
    EXPECT_EQ(big.x, 0);
    EXPECT_EQ(big.y, 0);
    // Without a display to test against, the window goes where it was.
    EXPECT_EQ(Window::Placed({9000, 9000, 800, 600, false}, {}).x, 9000);
}
