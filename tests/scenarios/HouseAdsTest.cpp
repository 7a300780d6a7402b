// The house advertisement over the main menu, on the real scenes: its full-screen card shows at
// most once a run, never over the first menu of a first start, and the banner's strip is kept
// clear of every control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenarios/Dump.h"
#include "scenarios/Script.h"
#include "support/Runner.h"

using namespace kokoro::test;
using nlohmann::json;

namespace {

// Three visits to the menu in one run: the first as the game starts, then back from the tutorial
// twice (its Skip leads to the menu). A dump a moment after each visit begins, once the
// service has answered.
std::string ThreeVisits(const std::string& dir) {
    return AtFrame(10, "dump " + dir + "/visit0.json") + AtFrame(12, "press Escape") +
           AtFrame(14, "click Canvas/Menu/Tutorial") + AtFrame(20, "click Canvas/Skip") +
           AtFrame(30, "dump " + dir + "/visit1.json") + AtFrame(32, "press Escape") +
           AtFrame(34, "click Canvas/Menu/Tutorial") + AtFrame(40, "click Canvas/Skip") +
           AtFrame(50, "dump " + dir + "/visit2.json");
}

TEST(HouseAds, TheCardShowsOnceARunAndAFirstStartsFirstMenuShowsWithoutIt) {
    struct Case {
        const char* what;
        bool fresh;               // a fresh data folder
        std::vector<bool> cards;  // the card at each visit
    } cases[] = {{"a first start", true, {false, true, false}}, {"a player who has played before", false, {true, false, false}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string dir = TempDir();
        std::vector<std::string> args;
        if (!c.fresh) args = ReturningPlayer();
        json end = RunScenario("MainMenu", ThreeVisits(dir), 52, args);
        EXPECT_EQ(end["scene"], "MainMenu");
        for (int i = 0; i < 3; ++i) {
            json d = ReadJson(dir + "/visit" + std::to_string(i) + ".json");
            SCOPED_TRACE("visit " + std::to_string(i));
            EXPECT_EQ(d["scene"], "MainMenu");
            EXPECT_EQ(d["objects"].contains("HouseAd"), c.cards[i]);
            // The banner shows at every visit, in its own strip.
            EXPECT_TRUE(d["objects"].contains("HouseBanner/Strip"));
            // A card is asked for only when it may show: the run's log holds one load for each
            // card so far.
            int loads = 0, cards = 0;
            for (const auto& l : d["log"]) loads += l == "Loading Ad: Interstitial_Android";
            for (int k = 0; k <= i; ++k) cards += c.cards[k];
            EXPECT_EQ(loads, cards);
        }
    }
}

// The banner's strip holds no control of the menu at any interface size, in the shapes where
// the menu is tightest; once the card is closed the menu answers.
TEST(HouseAds, TheBannerCoversNoControl) {
    for (const char* shape : {"1280x720", "1024x768", "800x480"}) {
        for (int size : {100, 200}) {
            SCOPED_TRACE(std::string(shape) + " at " + std::to_string(size) + " %");
            std::vector<std::string> args = ReturningPlayer();
            WriteText(args[1] + "/settings.json",
                      "{\"keys\": {\"UiScale\": {\"type\": \"int\", \"value\": " + std::to_string(size) + "}}}\n");
            args.insert(args.end(), {"--windowed", shape});
            std::string dir = TempDir();
            json end = RunScenario("MainMenu",
                                   AtFrame(10, "dump " + dir + "/card.json") + AtFrame(12, "press Escape") +
                                       AtFrame(14, "click Canvas/Menu/NewGame"),
                                   16, args);
            json card = ReadJson(dir + "/card.json");
            ASSERT_TRUE(card["objects"].contains("HouseAd"));
            EXPECT_EQ(card["scene"], "MainMenu");
            EXPECT_EQ(end["scene"], "1Cutscene");
            const json& strip = Comp(card, "HouseBanner/Strip", "RectTransform");
            float top = strip["screenMax"][1].get<float>();
            for (const auto& e : card["interface"]) {
                std::string path = e["path"];
                if (path.rfind("House", 0) == 0) continue;
                std::string kind = e["kind"];
                if (kind != "Button" && kind != "Slider" && kind != "Toggle" && kind != "Dropdown" &&
                    kind != "InputField")
                    continue;
                EXPECT_GE(e["min"][1].get<float>(), top - 0.5f) << path << " is under the banner";
            }
        }
    }
}

}  // namespace
