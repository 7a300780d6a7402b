// A label's fields.
#include "platform/ui/Text.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"

namespace kokoro {

// Binds the label's fields to the names they go by in data, with the alignment spelled as one of
// nine words.
void Text::Describe(Schema<Text>& s) {
    // The anchors' numeric order matters too: DrawText takes the column from the remainder by 3
    // and the row from the quotient, so MiddleRight, 5, gives column 2 and row 1.
    s.Field("text", &Text::text)
        .Field("color", &Text::color)
        .Field("fontSize", &Text::fontSize)
        .Enum("alignment", &Text::alignment,
              {{"UpperLeft", TextAnchor::UpperLeft},
               {"UpperCenter", TextAnchor::UpperCenter},
               {"UpperRight", TextAnchor::UpperRight},
               {"MiddleLeft", TextAnchor::MiddleLeft},
               {"MiddleCenter", TextAnchor::MiddleCenter},
               {"MiddleRight", TextAnchor::MiddleRight},
               {"LowerLeft", TextAnchor::LowerLeft},
               {"LowerCenter", TextAnchor::LowerCenter},
               {"LowerRight", TextAnchor::LowerRight}})
        .Field("bold", &Text::bold)
        .Field("wrap", &Text::wrap)
        .Field("shadow", &Text::shadow);
}

}  // namespace kokoro
