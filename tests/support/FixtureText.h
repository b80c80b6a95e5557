#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace kvtest {

// The text of a file under tests/fixtures (empty when missing).
inline std::string fixtureText(const std::string& relative) {
    std::ifstream in(std::string(KV_SOURCE_DIR) + "/tests/fixtures/" + relative);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace kvtest
