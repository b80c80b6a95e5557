/*
 * Lists the choices for text too long for its line.
 */
#pragma once

namespace gfx {

enum class LineBreakMode { WordWrap, CharWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };

}  // namespace gfx
