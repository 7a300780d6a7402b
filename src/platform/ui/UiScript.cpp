// Script access to the widgets, with the same refusals a player meets.
#include "platform/ui/UiScript.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/ShownText.h"
#include "platform/input/Input.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widgets.h"

namespace kokoro::ui {

namespace {
// Why a control cannot be used now, or "" when it can.
std::string Unusable(const GameObject& go, const Selectable& s) {
    // The checks run from the object outwards to its state, and the first that fails gives the
    // reason, so an inactive object is reported as inactive even when its control is also locked.
    if (!go.activeInHierarchy()) return go.Path() + " is inactive";
    if (!s.enabled)
        return go.Path() + ": its " + std::string(s.kind() == WidgetKind::Button ? "Button" : "control") +
               " is disabled";
    if (!s.isShown()) return go.Path() + " is not on an active canvas";
    if (!s.interactable) return go.Path() + " is not interactable";
    return "";
}

// The whole string has to be the number: for "3.5x" strtof stops at the x, `end` falls short of
// the string's end and the parse fails. `out` is written only on success.
bool ParseFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    // strtof sets errno on a range error but never clears it, so an old value left there would
    // make a good number fail.
    errno = 0;
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    // "inf" and "nan" parse without a range error, so they are refused here by isfinite.
    if (errno != 0 || end != s.c_str() + s.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool ParseInt(const std::string& s, int& out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    // Where long is wider than int, the bounds stop int(v) from changing the number; where it is
    // 32 bits, strtol reports overflow through errno.
    if (errno != 0 || end != s.c_str() + s.size() || v < -2147483647L || v > 2147483647L) return false;
    out = int(v);
    return true;
}

// %g keeps six significant digits and drops trailing zeros, so 10 reads "10" and 0.5 reads "0.5".
// Only error messages use it.
std::string Fmt(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

bool SetSlider(Slider& s, const std::string& value, std::string& error) {
    const GameObject& go = s.gameObject();
    float v = 0;
    if (!ParseFloat(value, v)) {
        error = go.Path() + ": '" + ShownText(value) + "' is not a number for the slider";
        return false;
    }
    // The two ends may be given in either order: a minValue of 10 with a maxValue of 0 still
    // accepts 0 to 10.
    float lo = std::fmin(s.minValue, s.maxValue), hi = std::fmax(s.minValue, s.maxValue);
    if (v < lo || v > hi) {
        error = go.Path() + ": " + ShownText(value) + " is outside the slider's range " + Fmt(lo) + " to " + Fmt(hi);
        return false;
    }
    // A fraction is refused, not rounded: "3.0" passes and "2.5" does not.
    if (s.wholeNumbers && v != std::round(v)) {
        error = go.Path() + ": " + ShownText(value) + " is not a whole number, which the slider needs";
        return false;
    }
    s.SetValue(v);
    return true;
}

bool SetToggle(Toggle& t, const std::string& value, std::string& error) {
    const GameObject& go = t.gameObject();
    bool on;
    // The words match exactly, so "True" is refused.
    if (value == "true" || value == "on" || value == "1") on = true;
    else if (value == "false" || value == "off" || value == "0") on = false;
    else {
        error = go.Path() + ": '" + ShownText(value) + "' is not true or false for the toggle";
        return false;
    }
    t.SetIsOn(on);
    return true;
}

bool SetDropdown(Dropdown& d, const std::string& value, std::string& error) {
    const GameObject& go = d.gameObject();
    int index = -1;
    // A value that parses as an integer is taken as an index; the texts are searched only
    // otherwise. With options Low and High, both "1" and "High" choose index 1.
    if (!ParseInt(value, index)) {
        // A failed parse leaves index at -1, which keeps this loop going until the first match; of
        // two equal texts the earlier wins.
        for (size_t i = 0; i < d.options.size() && index < 0; ++i)
            if (d.options[i] == value) index = int(i);
        if (index < 0) {
            error = go.Path() + ": '" + ShownText(value) + "' is neither an option's index nor its text";
            return false;
        }
    }
    // Catches typed indexes such as "-1", and every index when the dropdown has no options.
    if (index < 0 || index >= int(d.options.size())) {
        error = go.Path() + ": option " + ShownText(value) + " does not exist (the dropdown has " +
                std::to_string(d.options.size()) + ")";
        return false;
    }
    d.SetValue(index);
    return true;
}

bool SetField(InputField& f, const std::string& value) {
    GameObject& go = f.gameObject();
    (void)go;
    f.SetText(value);
    // Typing ends with the player confirming, which is when games read the text.
    f.Submit();
    return true;
}
}  // namespace

bool ScriptClick(GameObject& go, std::string& error) {
    auto* b = go.GetComponent<Button>();
    if (!b) {
        error = go.Path() + " has no Button to click";
        return false;
    }
    // This also empties `error` when the button can be used, so text from an earlier call does not
    // linger.
    error = Unusable(go, *b);
    if (!error.empty()) return false;
    b->Press();
    return true;
}

bool ScriptSet(GameObject& go, const std::string& value, std::string& error) {
    // The first kind found in this order is the one set, so an object with both a Slider and an
    // InputField has its slider moved.
    Selectable* target = go.GetComponent<Slider>();
    if (!target) target = go.GetComponent<Toggle>();
    if (!target) target = go.GetComponent<Dropdown>();
    if (!target) target = go.GetComponent<InputField>();
    if (!target) {
        error = go.Path() + " has no Slider, Toggle, Dropdown or InputField to set";
        return false;
    }
    error = Unusable(go, *target);
    if (!error.empty()) return false;

    switch (target->kind()) {
        case WidgetKind::Slider: return SetSlider(*target->As<Slider>(), value, error);
        case WidgetKind::Toggle: return SetToggle(*target->As<Toggle>(), value, error);
        case WidgetKind::Dropdown: return SetDropdown(*target->As<Dropdown>(), value, error);
        case WidgetKind::InputField: return SetField(*target->As<InputField>(), value);
        default: error = go.Path() + " has no control to set"; return false;
    }
}

bool ScriptType(GameObject& go, const std::string& text, std::string& error) {
    auto* f = go.GetComponent<InputField>();
    if (!f) {
        error = go.Path() + " has no InputField to type in";
        return false;
    }
    error = Unusable(go, *f);
    if (!error.empty()) return false;
    // Unlike ScriptSet there is no Submit here, so the submit step needs a call of its own.
    f->SetText(text);
    return true;
}

bool KeyIntoField(Scene& scene, KeyCode key) {
    if (key == KeyCode::Mouse0 || key == KeyCode::Mouse1 || key == KeyCode::Mouse2) return false;
    UiSystem* ui = scene.FindSystem<UiSystem>();
    InputField* f = ui ? ui->focusedField() : nullptr;
    if (!f) return false;
    if (key == KeyCode::Escape) {
        // The field is let go before the game gets the key.
        f->EndEdit();
        return false;  // the pause key too, as on the keyboard
    }
    // On a menu's field these type nothing and move through the menu, as on the keyboard.
    if ((key == KeyCode::Tab || key == KeyCode::UpArrow || key == KeyCode::DownArrow) && Input::typingInMenu())
        return false;
    if (key == KeyCode::Return) {
        f->Submit();
    } else if (key == KeyCode::Backspace) {
        // Backspace removes one whole UTF-8 code point: the loop drops the continuation bytes
        // (10xxxxxx), then the lead byte goes. For "é" (C3 A9), A9 goes in the loop and C3 after
        // it. Empty text stays empty.
        std::string t = f->text;
        while (!t.empty() && (static_cast<unsigned char>(t.back()) & 0xC0) == 0x80) t.pop_back();
        if (!t.empty()) t.pop_back();
        f->SetText(t);
    } else if (key >= KeyCode::A && key <= KeyCode::Z) {
        // The offset from KeyCode::A gives the letter, so KeyCode::C types 'c'. Shift is not
        // looked at, so letters come out lower case.
        f->Type(std::string(1, char('a' + (int(key) - int(KeyCode::A)))));
    } else if (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9) {
        f->Type(std::string(1, char('0' + (int(key) - int(KeyCode::Alpha0)))));
    } else if (key == KeyCode::Space) {
        f->Type(" ");
    }
    return true;  // any other key goes nowhere while she types
}

namespace {
// One observer of each kind serves the whole process; setting another replaces it, and an empty
// function stops the calls.
std::function<void(GameObject&, const std::string&)> gTyped;
std::function<void(GameObject&)> gSubmitted;
}  // namespace
void SetSubmitObserver(std::function<void(GameObject&)> observer) { gSubmitted = std::move(observer); }
// With no observer set this does nothing; calling an empty std::function would throw.
void TellSubmitted(GameObject& field) {
    if (gSubmitted) gSubmitted(field);
}
void SetTypingObserver(std::function<void(GameObject&, const std::string&)> observer) { gTyped = std::move(observer); }
void TellTyped(GameObject& field, const std::string& text) {
    if (gTyped) gTyped(field, text);
}

}  // namespace kokoro::ui
