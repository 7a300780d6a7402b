// Outfit choices on the player.
#include "game/appearance/CharacterCustom.h"

#include "game/settings/GameSettings.h"
#include "platform/core/GameObject.h"

namespace kokoro {

// Keeps one worn entry in each of three lists, by an index that is static and so shared by every
// instance. Start reads the indexes from the settings, Next and Back move them, and Update puts
// them in range, stores them and switches the chosen objects on. Changing an index only hides the
// list; the new entry appears at the next Update.
void CharacterCustom::Load(Setting<int>& stored, List& list, int& index) {
    if (stored.Has()) {
        index = stored.Stored();
        HideAll(list);
    } else {
        index = 0;  // the scene's own choice shows until the first change
    }
}

void CharacterCustom::Start() {
    Load(settings.clothes, _rendersClothes, _clothes);
    Load(settings.hairs, _rendersHairs, _hairs);
    Load(settings.mask, _rendersMasks, _mask);
}

// The upper limit is applied last, so an empty list would give -1; Update rules that out before it
// calls this. With 3 entries, 7 becomes 2 and -4 becomes 0.
void CharacterCustom::Clamp(const List& list, int& index) {
    if (index < 0) index = 0;
    if (index > int(list.size()) - 1) index = int(list.size()) - 1;
}

void CharacterCustom::HideAll(List& list) {
    for (auto& o : list) o->SetActive(false);
}

void CharacterCustom::Update() {
    // A list must hold one entry at least; a stored index from another build comes back in range.
    if (_rendersClothes.empty() || _rendersHairs.empty() || _rendersMasks.empty()) throw MissingReference();
    // Clamping comes before the indexes are stored and before they are cast to size_t, where a
    // negative one would turn into a huge position.
    Clamp(_rendersClothes, _clothes);
    Clamp(_rendersHairs, _hairs);
    Clamp(_rendersMasks, _mask);
    _clothesCheck = _clothes;
    _masksCheck = _mask;
    _hairsCheck = _hairs;
    settings.clothes.Set(_clothes);
    settings.hairs.Set(_hairs);
    settings.mask.Set(_mask);
    _rendersClothes[size_t(_clothes)]->SetActive(true);
    _rendersHairs[size_t(_hairs)]->SetActive(true);
    _rendersMasks[size_t(_mask)]->SetActive(true);
}

// Steps forward and wraps: with 3 entries, 1 goes to 2 and 2 goes to 0. An index past the end, or
// an empty list, is left alone.
void CharacterCustom::Next(List& list, int& index) {
    int last = int(list.size()) - 1;
    if (index == last) {
        index = 0;
        HideAll(list);
    } else if (index < last) {
        ++index;
        HideAll(list);
    }
}

void CharacterCustom::Back(List& list, int& index) {
    if (index == 0) {
        // One past the end for a moment: the next if, which is not an else, takes it down to the
        // last entry. With 3 entries, 0 becomes 3 and then 2.
        index = int(list.size());
        HideAll(list);
    }
    if (index > 0) {
        --index;
        HideAll(list);
    }
}

void CharacterCustom::Describe(Schema<CharacterCustom>& s) {
    s.Field("_rendersClothes", &CharacterCustom::_rendersClothes)
        .Field("_rendersHairs", &CharacterCustom::_rendersHairs)
        .Field("_rendersMasks", &CharacterCustom::_rendersMasks)
        .Field("_clothesCheck", &CharacterCustom::_clothesCheck)
        .Field("_masksCheck", &CharacterCustom::_masksCheck)
        .Field("_hairsCheck", &CharacterCustom::_hairsCheck);
    s.Op("ClothesSkip", &CharacterCustom::ClothesSkip)
        .Op("ClothesBack", &CharacterCustom::ClothesBack)
        .Op("HairsSkip", &CharacterCustom::HairsSkip)
        .Op("HairsBack", &CharacterCustom::HairsBack)
        .Op("MaskSkip", &CharacterCustom::MaskSkip)
        .Op("MaskBack", &CharacterCustom::MaskBack);
    s.Static("_clothes", &CharacterCustom::_clothes)
        .Static("_hairs", &CharacterCustom::_hairs)
        .Static("_mask", &CharacterCustom::_mask);
}

}  // namespace kokoro
