/*
 * Lets another object permit, refuse or follow the editing of a one-line field, which asks before
 * a step and reports after it. The field holds its delegate by a weak link and does not own it.
 */
#pragma once

#include <string>

#include "Platform/foundation/LinkTarget.h"
#include "Platform/ui/TextRange.h"

namespace ui {

class TextField;

// Every operation is optional: the defaults allow everything and do nothing.
class TextFieldDelegate : public fnd::LinkTarget {
  public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField& field) { return true; }
    virtual void textFieldDidBeginEditing(TextField& field) {}
    virtual bool textFieldShouldEndEditing(TextField& field) { return true; }
    virtual void textFieldDidEndEditing(TextField& field) {}
    // The range counts UTF-16 units, not bytes: in "éa" the "a" is at location 1, though it is
    // byte 2.
    virtual bool shouldChangeCharacters(TextField& field, TextRange range,
                                        const std::string& replacement) {
        return true;
    }
    // False stops userReturn before it sends EditingDidEndOnExit.
    virtual bool textFieldShouldReturn(TextField& field) { return true; }
};

}  // namespace ui
