#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "Classes/exlog/ExValLayout.h"
#include "Classes/ui/TblGrpHdrView.h"

namespace gfx {
struct Font;
}
namespace ui {
class Label;
}

// The column header above the set rows: beside the set-number caption of its layout file (the
// label of tag -1) one caption over each column of the first line of a value layout.
class SetsHdrView : public TblGrpHdrView {
  public:
    using TblGrpHdrView::TblGrpHdrView;

    // Lets layout files name the type "SetsHdrView".
    static void registerLayoutType();

    // Keeps the layout and builds the captions anew; none without a set-number caption.
    void createControls(const ExValLayout* layout);
    // Hides or shows every column caption (never the set number's).
    void setControlsHidden(bool hidden);

    ui::Label* lblSetNum() const { return lblSetNum_; }
    // The caption of a value column (the three weight columns share one), or null.
    ui::Label* caption(int32_t idn) const;
    ui::Label* lblWeight() const { return caption(1); }
    const ExValLayout* exValLayout() const { return layout_.get(); }

    // The caption's name, also its identifier in the display.
    static const char* captionName(int32_t idn);

  private:
    std::shared_ptr<ui::Label> createLabelWithFrame(const gfx::Rect& frame, const gfx::Font& font);

    ui::Label* lblSetNum_ = nullptr;
    std::map<int32_t, std::shared_ptr<ui::Label>> captions_;
    std::unique_ptr<ExValLayout> layout_;
};
