/*
 * Reduces the layout check's findings to those that no row of the table excuses. A caller passes
 * its findings to unallowed, which asks allowed about each one and copies the rest in their given
 * order, leaving the input untouched. The table is constant and no state is kept between calls, so
 * the same findings give the same answer.
 */
#include "tests/myapp/LayoutAllowList.h"

#include <algorithm>
#include <string>

namespace {

using Rule = ui::testing::LayoutFinding::Rule;

// A row excuses a finding only when its rule, screen and detail all match; the three are not
// alternatives.
struct Allowance {
    Rule rule;
    // Searched for inside the finding's screen text, not compared whole, so a shorter text here
    // excuses more screens.
    const char* screen;
    const char* detail;  // a part of the finding's detail
    // Not read by the matching; it tells a maintainer when the row may be removed.
    const char* reason;
};

// Each entry names what is left, where, and why it stays; the list stays short.
const Allowance kAllowed[] = {
    {Rule::NoClose, "UserBasicStatsController", "presented",
     "on a new user's first log the basic-data dialog has no Cancel by design: OK closes it "
     "once age, weight and height are typed"},
    {Rule::Cut, "SettingsController", "is cut by Window",
     "settings rows scrolled above the window while a field lower down is edited above the "
     "keyboard; they come back when the editing ends"},
    {Rule::Cut, "TextEditController", "Label tag 2",
     "a row of earlier notes previews two lines of a longer note; its disclosure opens it whole"},
    {Rule::Cut, "FatSFController", "is cut by View",
     "while a skinfold site is typed in, the table moves up by a row under the navigation bar "
     "so that the row stays above the keyboard; the header comes back when the editing ends"},
    {Rule::NoClose, "EmailTheLogController", "presented",
     "while the mail goes out Cancel waits with Send (at most the server's 30 s time-out), so "
     "that the file is not half sent; the screen closes or is usable again when it ends"},
    {Rule::Cut, "MailComposeViewController", "of Label 'mailTitle'",
     "the platform's mail composer shows the start of a long subject in its title, as a mail "
     "program does"},
    {Rule::Cut, "MailComposeViewController", "of TextField 'mailSubject'",
     "a long subject shows its start in the one-line subject field, which scrolls while it is "
     "edited"},
    {Rule::Overlap, "", "of HintView",
     "a hint bubble lies over the row it points at while it is shown"},
};

// Stops at the first row that matches, so the order of the rows does not matter. For example, a
// Cut on SettingsController whose detail reads "is cut by View" stays a finding: the Settings row
// asks for "is cut by Window", and the row with "is cut by View" names another screen.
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
