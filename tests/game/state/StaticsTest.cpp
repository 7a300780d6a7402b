// The game-wide values: each is known to the registry with its value at program start, and the
// one reset brings every one of them back, whatever a test or a scene left behind.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/player/PlayerRaycast.h"
#include "game/state/DayManager.h"
#include "game/state/GameManager.h"
#include "game/state/Money.h"
#include "game/state/Statics.h"
#include "game/violence/BloodManager.h"
#include "platform/data/Registry.h"
#include "runner/Types.h"

using namespace kokoro;

namespace {

TEST(GameStatics, EveryGameWideValueIsListedWithItsProgramStartValueAndResets) {
    RegisterAllTypes();
    Registry& r = Registry::Instance();
    r.ResetStatics();
    // Leave every value away from its start, as a day of play would.
    GameManager::isRide = GameManager::isKill = GameManager::isTalk = GameManager::isCarry = true;
    GameManager::isArmed = GameManager::isLeavedLetter = GameManager::_letter = GameManager::_endGame = true;
    GameManager::_endDay = true;
    GameManager::_timeScale = 0.05f;
    Statics::TalkStudants = 5;
    PlayerRaycast::isColliderInStudant = PlayerRaycast::isColliderTalk = true;
    BloodManager::_blood = 3;
    DayManager::Day = 2;
    Money::_money = 40;

    nlohmann::json expected = nlohmann::json::parse(R"({
        "GameManager": {"isRide": false, "isKill": false, "isTalk": false, "isCarry": false, "isArmed": false,
                        "isLeavedLetter": false, "_timeScale": 1, "_letter": false, "_endGame": false,
                        "_endDay": false},
        "Statics": {"TalkStudants": 0},
        "PlayerRaycast": {"isColliderInStudant": false, "isColliderTalk": false},
        "BloodManager": {"_blood": 0}, "DayManager": {"Day": 0}, "Money": {"_money": 0}})");
    nlohmann::json defaults = r.DumpStaticDefaults();
    for (auto& [type, values] : expected.items()) EXPECT_EQ(defaults[type], values) << type;

    r.ResetStatics();
    nlohmann::json now = r.DumpStatics();
    for (auto& [type, values] : expected.items()) EXPECT_EQ(now[type], values) << type;
    EXPECT_EQ(now, defaults);
    EXPECT_EQ(GameManager::_timeScale, 1.f);
    EXPECT_FALSE(GameManager::isLeavedLetter);
}

}  // namespace
