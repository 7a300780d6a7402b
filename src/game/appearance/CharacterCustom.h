// Sakura's outfit, hairstyle and mask: one entry of each list is worn, the choices are game-wide
// and kept in the settings store, so every scene and every run dresses her the same.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"
#include "platform/store/Setting.h"

namespace kokoro {

class CharacterCustom : public Component {
public:
    std::vector<Ref<GameObject>> _rendersClothes;
    std::vector<Ref<GameObject>> _rendersHairs;
    std::vector<Ref<GameObject>> _rendersMasks;
    int _clothesCheck = 0;
    static inline int _clothes = 0;
    int _masksCheck = 0;
    static inline int _mask = 0;
    int _hairsCheck = 0;
    static inline int _hairs = 0;

    void Start() override;
    void Update() override;

    void ClothesSkip() { Next(_rendersClothes, _clothes); }
    void ClothesBack() { Back(_rendersClothes, _clothes); }
    void HairsSkip() { Next(_rendersHairs, _hairs); }
    void HairsBack() { Back(_rendersHairs, _hairs); }
    void MaskSkip() { Next(_rendersMasks, _mask); }
    void MaskBack() { Back(_rendersMasks, _mask); }

    static void Describe(Schema<CharacterCustom>& s);

private:
    using List = std::vector<Ref<GameObject>>;
    static void Load(Setting<int>& stored, List& list, int& index);
    static void Clamp(const List& list, int& index);
    static void HideAll(List& list);
    static void Next(List& list, int& index);
    static void Back(List& list, int& index);
};

}  // namespace kokoro
