// Name entry.
#include "game/story/Name.h"

#include "game/settings/GameSettings.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Widgets.h"

namespace kokoro {

// Keeps the player's name in one static string shared by all instances: Start loads it from
// settings and Update writes it back each frame. Stored and typed text both pass through ValidUtf8
// before they reach that string. EnterName sets the name at once, then leaves the visible
// confirmation and the closing of the panel to the Confirm routine.
void Name::Start() { _PlayerName = ValidUtf8(settings.Name.Read()); }

void Name::Update() {
    _nameCheck = _PlayerName;
    settings.Name.Set(_PlayerName);
}

void Name::OpenInput() { _inputOBJ->SetActive(true); }

void Name::EnterName() {
    const std::string& typed = _input->text;
    // Only nothing or one space falls back; any other name is kept as typed, spaces and all.
    _PlayerName = typed.empty() || typed == " " ? std::string(kDefaultName) : ValidUtf8(typed);
    // Both controls stay locked until Confirm unlocks them, so a second Enter cannot start an
    // overlapping confirmation.
    _input->interactable = false;
    _inputEnter->interactable = false;
    StartRoutine(Confirm());
}

Routine Name::Confirm() {
    co_await WaitForSeconds{kOkAfter};
    _input->SetText("Ok!");
    co_await WaitForSeconds{kOkFor};
    _input->interactable = true;
    _inputEnter->interactable = true;
    // Cleared before the panel hides, 2.5 seconds after Enter, so "Ok!" is not left behind as the
    // next typed name.
    _input->SetText("");
    _inputOBJ->SetActive(false);
}

std::string Name::ValidUtf8(const std::string& text) {
    static const char kReplacement[] = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size(), i = 0;
    while (i < n) {
        unsigned c = s[i];
        // The lead byte gives the sequence length: 0xC3 >> 5 is 6, so 2 bytes. A stray
        // continuation byte such as 0x82 gives 0 and is rejected.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        bool ok = len > 0 && i + len <= n;
        unsigned cp = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
        for (size_t k = 1; ok && k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // No overlong forms, no surrogates, nothing past the last code point.
        static const unsigned kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (ok && (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (ok) {
            out.append(text, i, len);
            i += len;
        } else {
            out += kReplacement;
            // Only one byte is skipped, so valid text right after a bad lead byte survives. A
            // cut-off E2 82 at the end therefore becomes two replacement characters.
            ++i;
        }
    }
    return out;
}

void Name::Describe(Schema<Name>& s) {
    s.Field("_inputOBJ", &Name::_inputOBJ)
        .Field("_input", &Name::_input)
        .Field("_inputEnter", &Name::_inputEnter)
        .Field("_nameCheck", &Name::_nameCheck);
    s.Op("OpenInput", &Name::OpenInput).Op("EnterName", &Name::EnterName).Static("_PlayerName", &Name::_PlayerName);
}

}  // namespace kokoro
