#pragma once

#include <string>
#include <vector>

namespace gfx {

// The characters of a UTF-8 text that the drawing font has no glyph for, each once, in the
// order they first appear: such a character is drawn as an empty box. Characters below the
// space (line breaks, tabs) are not drawn and never listed. Main thread only.
std::vector<std::string> charactersWithoutGlyph(const std::string& utf8);

}  // namespace gfx
