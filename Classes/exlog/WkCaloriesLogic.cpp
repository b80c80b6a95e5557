#include "Classes/exlog/WkCaloriesLogic.h"

#include <cmath>

#include "Classes/entities/WsUtils.h"
#include "Platform/ui/TextRange.h"

int32_t WkCaloriesLogic::initialValue(double value) {
    return static_cast<int32_t>(std::trunc(value));
}

bool WkCaloriesLogic::acceptsEdit(const std::string& newText, bool deletion) {
    return deletion || ui::utf16Length(newText) <= kMaxChars;
}

int32_t WkCaloriesLogic::valueOfText(const std::string& text) {
    return WsUtils::strToInt(text, 0);
}
