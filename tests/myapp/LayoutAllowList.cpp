#include "tests/myapp/LayoutAllowList.h"

#include <algorithm>
#include <string>

namespace {

using Rule = ui::testing::LayoutFinding::Rule;

struct Allowance {
    Rule rule;
    const char* screen;
    const char* detail;  // a part of the finding's detail
    const char* reason;
};

// Each entry names a fault left and why; the list stays short.
const Allowance kAllowed[] = {
    {Rule::Overlap, "", "\xE2\x80\x8B", "placeholder: never matches"},
};

bool allowed(const ui::testing::LayoutFinding& f) {
    return std::any_of(std::begin(kAllowed), std::end(kAllowed), [&](const Allowance& a) {
        return a.rule == f.rule && f.screen.find(a.screen) != std::string::npos &&
               f.detail.find(a.detail) != std::string::npos;
    });
}

}  // namespace

std::vector<ui::testing::LayoutFinding> unallowed(
    const std::vector<ui::testing::LayoutFinding>& findings) {
    std::vector<ui::testing::LayoutFinding> out;
    std::copy_if(findings.begin(), findings.end(), std::back_inserter(out),
                 [](const auto& f) { return !allowed(f); });
    return out;
}
