// An image's fields.
#include "platform/ui/Image.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"

namespace kokoro {

// Binds an image's fields to the schema under string names. The two enums go through tables that
// pair each name with its value, so a new enumerator in ImageShape or FillMethod needs a row here
// before the schema has a name for it.
void Image::Describe(Schema<Image>& s) {
    s.Field("color", &Image::color)
        .Enum("shape", &Image::shape,
              {{"Rect", ImageShape::Rect},
               {"Rounded", ImageShape::Rounded},
               {"Circle", ImageShape::Circle},
               {"Arrow", ImageShape::Arrow}})
        .Enum("fillMethod", &Image::fillMethod,
              {{"None", FillMethod::None},
               {"Horizontal", FillMethod::Horizontal},
               {"Vertical", FillMethod::Vertical},
               {"Radial360", FillMethod::Radial360}})
        .Field("fillAmount", &Image::fillAmount)
        .Field("rotation", &Image::rotation)
        .Field("raycastTarget", &Image::raycastTarget);
}

}  // namespace kokoro
