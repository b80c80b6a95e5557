#pragma once

namespace gfx {

enum class TextAlignment { Left, Center, Right };

}  // namespace gfx
