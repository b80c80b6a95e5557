/*
 * Lets another object permit, refuse or follow the editing of a multi-line text view, which holds
 * it by a weak link. Questions come before a step and reports after it.
 */
#pragma once

#include <string>

#include "Platform/foundation/LinkTarget.h"
#include "Platform/ui/TextRange.h"

namespace ui {

class TextView;

// Every operation is optional: the defaults allow everything and do nothing.
class TextViewDelegate : public fnd::LinkTarget {
  public:
    virtual ~TextViewDelegate() = default;
    virtual bool textViewShouldBeginEditing(TextView& view) { return true; }
    virtual void textViewDidBeginEditing(TextView& view) {}
    virtual bool textViewShouldEndEditing(TextView& view) { return true; }
    virtual void textViewDidEndEditing(TextView& view) {}
    // False refuses the edit. The range counts UTF-16 units, not bytes.
    virtual bool shouldChangeText(TextView& view, TextRange range, const std::string& text) {
        return true;
    }
    // Called for the user's edits, not for text set in code.
    virtual void textViewDidChange(TextView& view) {}
};

}  // namespace ui
