// SDL events to the engine's input state.
#include "platform/sdl/SdlInput.h"

#include <SDL.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/sdl/Window.h"

namespace kokoro {
namespace {

// Letters and digits are mapped by offset, so KeyCode must keep A to Z and Alpha0 to Alpha9 in
// unbroken runs: SDLK_c lies 2 past SDLK_a and becomes KeyCode::A + 2. A key that is not listed
// becomes None, which Poll still hands to Input::SetKey.
KeyCode FromSdl(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return KeyCode(int(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return KeyCode(int(KeyCode::Alpha0) + (k - SDLK_0));
    switch (k) {
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Escape;  // a phone's back button pauses too
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        default: return KeyCode::None;
    }
}

// Left and Right are not among them, so while a menu's field is typed in, their presses are held
// back like the letters'.
bool MovesThroughMenu(SDL_Keycode k) { return k == SDLK_TAB || k == SDLK_UP || k == SDLK_DOWN; }

KeyCode MouseButton(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return KeyCode::Mouse0;
        case SDL_BUTTON_RIGHT: return KeyCode::Mouse1;
        case SDL_BUTTON_MIDDLE: return KeyCode::Mouse2;
        default: return KeyCode::None;
    }
}

// The pad's buttons by their place; what each does is the player's binding.
PadButton FromSdlPad(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return PadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return PadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DPadRight;
        default: return PadButton::None;
    }
}

// Gives a vector with y up and a length from 0 to 1. The dead zone is measured on the whole stick
// rather than on each axis, so the direction is kept. A push of 0.5 along x gives (0.5 - 0.2) /
// 0.8 = 0.375; a corner push of (1, 1), 1.41 long, is capped and comes out near (0.71, 0.71).
Vector2 Stick(SDL_GameController* c, SDL_GameControllerAxis ax, SDL_GameControllerAxis ay) {
    float x = float(SDL_GameControllerGetAxis(c, ax)) / 32767.f;
    float y = -float(SDL_GameControllerGetAxis(c, ay)) / 32767.f;  // SDL's y runs down
    float m = std::sqrt(x * x + y * y);
    // This return also keeps a centred stick, where m is 0, from reaching the division by m below.
    if (m < SdlInputSource::kDeadZone) return {};
    // Rescaled past the dead zone so small pushes still start slowly.
    float k = std::min(1.f, (m - SdlInputSource::kDeadZone) / (1 - SdlInputSource::kDeadZone)) / m;
    return {x * k, y * k};
}

}  // namespace

SdlInputSource::SdlInputSource() {
    // A failure here is only logged, and the game goes on with keyboard and mouse. Pads already
    // plugged in need no search, as SDL announces them with device-added events that Poll picks
    // up.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Info(std::string("input: no gamepad support: ") + SDL_GetError());
}

SdlInputSource::~SdlInputSource() {
    // The pad is closed while its subsystem is still running.
    if (controller_) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller_));
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Empties SDL's queue, turning keys and buttons into state changes in the order they happened,
// then reads the sticks once as they stand at the end.
void SdlInputSource::Poll() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The window goes first because a resize updates the pixel size that PointToPixel uses for
        // the mouse events after it.
        Window::DispatchEvent(&e);
        switch (e.type) {
            case SDL_QUIT: Engine::Instance().quitRequested = true; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) Engine::Instance().quitRequested = true;
                break;
            case SDL_KEYDOWN:
                // F11 and Alt+Enter switch between full screen and a window, as on any desktop.
                if (!e.key.repeat && (e.key.keysym.sym == SDLK_F11 ||
                                      ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
                                       (e.key.keysym.mod & KMOD_ALT)))) {
                    // Leaving here keeps the Enter of Alt+Enter from also counting as a press of
                    // Return. Its release still passes through the case below.
                    Window::ToggleFullscreen();
                    break;
                }
                [[fallthrough]];
            case SDL_KEYUP:
                // While a name or an answer is typed its letters are text, not E, Q, F or C; a
                // key let go still goes up so that nothing stays held, and Escape, which types
                // nothing, still closes the panel the field is on. On a menu's field Tab, Up and
                // Down, which type nothing on one line, still move to the menu's other controls.
                if (e.type == SDL_KEYDOWN && !e.key.repeat && Input::typingText() &&
                    (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER))
                    Input::SetEnterTyped();
                // Auto-repeat is dropped, so a held key goes down once. Enter pressed in a field
                // fails every test here and is told through SetEnterTyped alone.
                if (!e.key.repeat && (e.type == SDL_KEYUP || !Input::typingText() || e.key.keysym.sym == SDLK_ESCAPE ||
                                      (Input::typingInMenu() && MovesThroughMenu(e.key.keysym.sym))))
                    Input::SetKey(FromSdl(e.key.keysym.sym), e.type == SDL_KEYDOWN);
                break;
            // Touches arrive as the mouse too (SDL's default), which makes a finger the pointer.
            case SDL_MOUSEMOTION:
                // A position is flipped against the window's height, a movement only changes sign.
                // At 2 pixels a point in a window 1200 pixels high, y = 100 becomes 1200 - 200 =
                // 1000, while a move of 5 down becomes -10.
                Input::SetMousePosition(Window::PointToPixel({float(e.motion.x), float(e.motion.y)}));
                Input::AddMouseDelta(Window::PointDeltaToPixels({float(e.motion.xrel), float(e.motion.yrel)}));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // The position is set before the button, so a press counts where it was made even
                // if no motion event came first.
                Input::SetMousePosition(Window::PointToPixel({float(e.button.x), float(e.button.y)}));
                Input::SetKey(MouseButton(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
                break;
            case SDL_MOUSEWHEEL: Input::AddScroll(e.wheel.preciseY); break;
            case SDL_CONTROLLERDEVICEADDED:
                // One pad is used at a time; another one added while it is open is passed over.
                if (!controller_) {
                    controller_ = SDL_GameControllerOpen(e.cdevice.which);
                    if (controller_) {
                        // The added event carries a device index, but removal and button events
                        // carry an instance id, so the id is kept to match them.
                        controllerId_ = SDL_JoystickInstanceID(
                            SDL_GameControllerGetJoystick(static_cast<SDL_GameController*>(controller_)));
                        Log::Info(std::string("input: gamepad ") +
                                  SDL_GameControllerName(static_cast<SDL_GameController*>(controller_)));
                    }
                }
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (controller_ && e.cdevice.which == controllerId_) {
                    SDL_GameControllerClose(static_cast<SDL_GameController*>(controller_));
                    controller_ = nullptr;
                    controllerId_ = -1;
                    // With the id cleared, later button events from this pad are ignored and its
                    // sticks are no longer read, so everything it held is let go here. Otherwise a
                    // walk or a held button would go on without it.
                    Input::SetMoveStick({});
                    Input::SetLookStick({});
                    for (int b = 1; b < int(PadButton::Count); ++b) Input::SetPad(PadButton(b), false);
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                if (e.cbutton.which != controllerId_) break;
                Input::SetPad(FromSdlPad(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            }
            default: break;
        }
    }
    // Done after the queue is empty, so a pad removed in this call is not read and one just opened
    // is.
    if (auto* c = static_cast<SDL_GameController*>(controller_)) {
        Input::SetMoveStick(Stick(c, SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY));
        Input::SetLookStick(Stick(c, SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY));
    }
}

}  // namespace kokoro
