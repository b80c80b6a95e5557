#pragma once

#include <string>
#include <string_view>
#include <vector>

// Fills a localised format: each "%@", "%d" or "%i" (also numbered, "%1$@") takes the next
// argument, or the numbered one; "%%" is a percent sign. Other characters, and placeholders
// beyond the arguments, stay as they are, so a translated text can never read past them.
std::string formatText(std::string_view format, const std::vector<std::string>& args);
