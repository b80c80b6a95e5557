#pragma once

#include <string>
#include <string_view>

namespace kvtest {

// The clear text of a text scrambled by WsUtils::mix with the same key; what the vendor's
// server does with the "data" it receives.
std::u16string unmix(std::u16string_view mixed, std::u16string_view key);
std::string unmix(std::string_view mixed, std::string_view key);

}  // namespace kvtest
