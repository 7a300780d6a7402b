// The opening cutscene's script.
#include "game/story/FirstCutscene.h"

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/ui/Widgets.h"

namespace kokoro {

namespace {
// Plays a timed conversation between three characters. Start sends the senpai walking and launches
// Script, a routine that sleeps between steps and sets text, gestures, facings and destinations at
// each one. Update runs beside it and turns the agents' speed into walking animation, so the
// script never handles the walk cycle itself. The waits add up to 84.2 s, and nothing checks that
// a walk has arrived, so a change to a path or a speed must still fit them.
const Color kWhite{1, 1, 1, 1};
const Color kRed{1, 0, 0, 1};

Animator& Anim(const Ref<GameObject>& o) { return Need(o->GetComponent<Animator>()); }
NavMeshAgent& Agent(const Ref<GameObject>& o) { return Need(o->GetComponent<NavMeshAgent>()); }
// A full look-at, world up as up.
void Turn(const Ref<GameObject>& who, const Ref<GameObject>& to) {
    who->transform().LookAt(to->Position(), Vector3::up());
}
// A list too short for the script ends in MissingReference instead of a read past its end: with
// two points, index 1 passes and index 2 throws.
Transform& Entry(const std::vector<Ref<Transform>>& list, size_t i) {
    if (i >= list.size()) throw MissingReference();
    return *list[i];
}
}  // namespace

void FirstCutscene::Start() {
    Agent(_senpai).SetDestination(Entry(_senpaiMoveTo, 0).position());
    StartRoutine(Script());
    // The script writes no text before its first wait of 20 s is over, so clearing after starting
    // it loses no line.
    _text->text.clear();
}

void FirstCutscene::Update() {
    // Written for the rival too while she is still hidden, so she walks in at her pace.
    for (const Ref<GameObject>* who : {&_player, &_senpai, &_rival})
        Anim(*who).SetFloat("Move", Agent(*who).velocity().magnitude());
}

// Loads the same scene as the script's last step, so skipping and watching to the end lead to the
// same place.
void FirstCutscene::SkipButton() { SceneManager::LoadScene("School"); }

Routine FirstCutscene::Script() {
    // Without a colour the line keeps the one set last. The thoughts from step 14 on pass none and
    // stay white from step 12.
    auto line = [this](const char* s, const Color* c = nullptr) {
        _text->text = s;
        if (c) _text->color = *c;
    };
    _step = 0;
    // Time for the walk begun in Start; the two turn to face each other only afterwards.
    co_await WaitForSeconds{20};
    _step = 1;
    Turn(_senpai, _player);
    Turn(_player, _senpai);
    co_await WaitForSeconds{1.5f};
    _step = 2;
    line("Senpai: Hi, I'm new here and I wanted to know your name", &kWhite);
    // A gesture's flag stays set until a later step clears it, so moving or removing a step means
    // moving its matching clear too. This one is cleared in step 3.
    Anim(_senpai).SetBool("Hi", true);
    co_await WaitForSeconds{5};
    _step = 3;
    line("Sakura: Hi... my... my name is Sakura", &kWhite);
    Anim(_player).SetBool("Hi", true);
    Anim(_senpai).SetBool("Hi", false);
    co_await WaitForSeconds{5};
    _step = 4;
    line("Senpai: Nice to meet you Sakura, my name is Akira, I hope we are good friends", &kWhite);
    Anim(_senpai).SetBool("Compliment", true);
    co_await WaitForSeconds{5};
    _step = 5;
    line("Sakura: Me too (in her mind) he's really cute", &kWhite);
    Anim(_senpai).SetBool("Compliment", false);
    co_await WaitForSeconds{5};
    _step = 6;
    line("Sakura: I... I wanted to invite you to... to go to a Coffee Sh...", &kWhite);
    Anim(_player).SetBool("Hi", false);
    Anim(_player).SetBool("Lookdown", true);
    // She is made active before she gets a destination, and has 3.2 s to walk in before her first
    // line.
    _rival->SetActive(true);
    Agent(_rival).SetDestination(Entry(_rivalMoveTo, 0).position());
    co_await WaitForSeconds{3.2f};
    _step = 7;
    line("?: Oh my God, look at Sakura talking to a boy for the first time", &kRed);
    Anim(_player).SetBool("Lookdown", false);
    Anim(_player).SetBool("Hi", true);
    co_await WaitForSeconds{2.5f};
    _step = 8;
    // Her line is not replaced until step 9, so it stays up for 2.5 + 5 = 7.5 s while both turn to
    // her.
    Turn(_senpai, _rival);
    Turn(_player, _rival);
    co_await WaitForSeconds{5};
    _step = 9;
    line("Sakura: Hi Harumi", &kWhite);
    co_await WaitForSeconds{3};
    _step = 10;
    line("Harumi: Akira, come on, I have to show you around the school.", &kRed);
    co_await WaitForSeconds{5};
    _step = 11;
    line("Akira: Ok, see you later Sakura.", &kWhite);
    Turn(_senpai, _player);
    Anim(_senpai).SetBool("Compliment", true);
    co_await WaitForSeconds{5};
    _step = 12;
    line("Sakura: Bye Senpai.", &kWhite);
    Turn(_player, _senpai);
    Anim(_player).SetBool("Hi", false);
    Anim(_player).SetBool("Bye", true);
    co_await WaitForSeconds{3};
    _step = 13;
    _text->text.clear();
    // The second points are first read here, so a list holding only one fails 68.2 s into the
    // scene and not at its start.
    Agent(_rival).SetDestination(Entry(_rivalMoveTo, 1).position());
    Agent(_senpai).SetDestination(Entry(_senpaiMoveTo, 1).position());
    Anim(_player).SetBool("Bye", false);
    Anim(_player).SetBool("Hi", true);
    Anim(_senpai).SetBool("Compliment", false);
    co_await WaitForSeconds{3};
    _step = 14;
    line("Sakura: (In her Mind) Harumi always gets in my way at everything, I'm sick of it");
    Anim(_player).SetBool("Hi", false);
    // No later step clears this flag; the pose holds until the scene changes.
    Anim(_player).SetBool("Hughip", true);
    co_await WaitForSeconds{5};
    _step = 15;
    line("Sakura: this time NO, she will NOT stand in my way");
    co_await WaitForSeconds{5};
    _step = 16;
    line("Sakura: I WILL GET RID OF HER.");
    co_await WaitForSeconds{3};
    _step = 17;
    SceneManager::LoadScene("School");
}

void FirstCutscene::Describe(Schema<FirstCutscene>& s) {
    s.Field("_player", &FirstCutscene::_player)
        .Field("_senpai", &FirstCutscene::_senpai)
        .Field("_rival", &FirstCutscene::_rival)
        .Field("_senpaiMoveTo", &FirstCutscene::_senpaiMoveTo)
        .Field("_rivalMoveTo", &FirstCutscene::_rivalMoveTo)
        .Field("_text", &FirstCutscene::_text)
        .Field("_step", &FirstCutscene::_step);
    s.Op("SkipButton", &FirstCutscene::SkipButton);
}

}  // namespace kokoro
