// The program's two Japanese faces are not installed on this system; the
// IPA fonts stand in for them wherever a font of that name is asked for.
#pragma once

namespace lumbrel {

void RegisterFontSubstitutions();

}  // namespace lumbrel
