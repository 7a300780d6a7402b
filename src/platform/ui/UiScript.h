// What the headless script does to the interface: "click PATH" and "set PATH VALUE". Each acts
// as a player would, so a hidden or locked control refuses with an error naming it.
#pragma once

#include <functional>
#include <string>

namespace kokoro {
class GameObject;
class Scene;
enum class KeyCode;

namespace ui {
// Invokes the Button's click bindings. False, with `error` set, when the object has no Button
// or the button is inactive, disabled or not interactable.
bool ScriptClick(GameObject& widget, std::string& error);
// Sets a Slider (a number in its range; whole with wholeNumbers), a Toggle (true/false, on/off,
// 1/0), a Dropdown (an option's index or its exact text) or an InputField (any text, then
// submitted as with Enter) and fires its change event, as the player's change would. False,
// with `error` set, for a value that does not parse or fit, or a control the player could not
// use now.
bool ScriptSet(GameObject& widget, const std::string& value, std::string& error);
// Puts text into an InputField as typing does (its change fires; the edit goes on). False, with
// `error` set, when the object has no InputField or the player could not type there now.
bool ScriptType(GameObject& widget, const std::string& text, std::string& error);

// A key going down while a field has the keyboard, as the keyboard acts on it: a letter, digit
// or space is typed (what the field accepts), Backspace deletes, Enter submits. True when the key
// was the field's, so the game must not see it go down; false when no field is focused, for the
// mouse buttons, for Escape, which ends the edit and is the game's pause key too, and on a menu's
// field for Tab, Up and Down, which move through the menu.
bool KeyIntoField(Scene& scene, KeyCode key);

// Hears the text the player types into a field, as typing changes it (the recorder).
void SetTypingObserver(std::function<void(GameObject& field, const std::string& text)> observer);
void TellTyped(GameObject& field, const std::string& text);
// Hears a field submitted with Enter (the recorder).
void SetSubmitObserver(std::function<void(GameObject& field)> observer);
void TellSubmitted(GameObject& field);
}  // namespace ui
}  // namespace kokoro
