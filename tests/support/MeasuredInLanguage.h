#pragma once

#include <string>

#include "Platform/foundation/Bundle.h"
#include "Platform/graphics/CairoTextMeasurer.h"
#include "Platform/graphics/TextMeasurer.h"

// While it lives, texts are measured as the program measures them when it draws, and the
// strings are read in the language given; the language before comes back after.
class MeasuredInLanguage {
  public:
    explicit MeasuredInLanguage(const std::string& language)
        : before_(fnd::Bundle::main().language()) {
        // It outlives every screen measured with it.
        static gfx::CairoTextMeasurer cairo;
        gfx::setTextMeasurer(&cairo);
        fnd::Bundle::main().setLanguage(language);
    }
    ~MeasuredInLanguage() { fnd::Bundle::main().setLanguage(before_); }
    MeasuredInLanguage(const MeasuredInLanguage&) = delete;
    MeasuredInLanguage& operator=(const MeasuredInLanguage&) = delete;

  private:
    std::string before_;
};
