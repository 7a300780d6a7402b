// What today has come to, beyond any one scene: the day's clock, and the school as Sakura left it
// when she walked out to the town, put back when the school loads again. Plain values only
// (paths, numbers, places), never a reference into a scene, so it outlives every scene load.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/data/StructCodec.h"

namespace kokoro {

// An object's active flag and where it stands: by its path in the scene, or under a student by
// its path below her ("" for the student herself).
struct KeptPlace {
    std::string path;
    bool active = true;
    Vector3 position;
    Quaternion rotation;
    static void Describe(StructSchema<KeptPlace>& s) {
        s.Field("path", &KeptPlace::path)
            .Field("active", &KeptPlace::active)
            .Field("position", &KeptPlace::position)
            .Field("rotation", &KeptPlace::rotation);
    }
};

// A student killed today: in the ground for good, or lying where she fell, bone by bone.
struct KeptBody {
    std::string path;
    bool buried = false;
    // She had the body in her arms at the door: she set it down just inside before going out.
    bool carried = false;
    std::vector<KeptPlace> bones;  // the student's own place first, then each bone's
    static void Describe(StructSchema<KeptBody>& s) {
        s.Field("path", &KeptBody::path)
            .Field("buried", &KeptBody::buried)
            .Field("carried", &KeptBody::carried)
            .Field("bones", &KeptBody::bones);
    }
};

// A burial spot: the hole dug, the body in it, and whether that body was the rival.
struct KeptSpot {
    std::string path;
    bool isHoleMade = false;
    bool isBuryComplete = false;
    bool isBuryRival = false;
    static void Describe(StructSchema<KeptSpot>& s) {
        s.Field("path", &KeptSpot::path)
            .Field("isHoleMade", &KeptSpot::isHoleMade)
            .Field("isBuryComplete", &KeptSpot::isBuryComplete)
            .Field("isBuryRival", &KeptSpot::isBuryRival);
    }
};

// The day's clock, as the clock of whichever scene she is in last showed it.
struct KeptClock {
    bool running = false;  // a clock of today has ticked; the next one takes up from here
    int HourInt = 0;
    int FirstMinSlot = 0;
    int SecondMinSlot = 0;
    std::string AmPm;
    float LastChange = 0;  // game time, which goes on across scene loads
    static void Describe(StructSchema<KeptClock>& s) {
        s.Field("running", &KeptClock::running)
            .Field("HourInt", &KeptClock::HourInt)
            .Field("FirstMinSlot", &KeptClock::FirstMinSlot)
            .Field("SecondMinSlot", &KeptClock::SecondMinSlot)
            .Field("AmPm", &KeptClock::AmPm)
            .Field("LastChange", &KeptClock::LastChange);
    }
};

// The school when she left it by a door.
struct KeptSchool {
    bool kept = false;  // the next school to start takes the day from here, once
    std::string door;   // the door she left by, where she comes back
    bool isRivalBury = false;
    int blood = 0;
    bool isArmed = false;
    int WeaponID = 0;
    std::vector<KeptPlace> places;  // weapons on the floor, blood marks, the letter
    std::vector<KeptBody> bodies;
    std::vector<KeptSpot> spots;
    std::vector<std::string> talkedTo;  // students she has chatted with today, each counted once
    static void Describe(StructSchema<KeptSchool>& s) {
        s.Field("kept", &KeptSchool::kept)
            .Field("door", &KeptSchool::door)
            .Field("isRivalBury", &KeptSchool::isRivalBury)
            .Field("blood", &KeptSchool::blood)
            .Field("isArmed", &KeptSchool::isArmed)
            .Field("WeaponID", &KeptSchool::WeaponID)
            .Field("places", &KeptSchool::places)
            .Field("bodies", &KeptSchool::bodies)
            .Field("spots", &KeptSchool::spots)
            .Field("talkedTo", &KeptSchool::talkedTo);
    }
};

struct DayState {
    // A school day has begun (a school started afresh) and not ended: the menu and a restart
    // end it. While it lasts, scene loads keep the day.
    bool underWay = false;
    KeptClock clock;
    KeptSchool school;
    static void Describe(StructSchema<DayState>& s) {
        s.Field("underWay", &DayState::underWay).Field("clock", &DayState::clock).Field("school", &DayState::school);
    }
};

// Today, game-wide.
struct Today {
    static inline DayState day;
    // A new day: nothing of the last one carries over.
    static void End() { day = DayState{}; }
};

}  // namespace kokoro
