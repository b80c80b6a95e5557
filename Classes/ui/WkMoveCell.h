#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Classes/ui/AltReorderPicTableViewCell.h"

class KVEx;
class KVTheme;
class SupsetHdrView;
class WMove;
namespace gfx {
class Image;
}
namespace ui {
class Button;
class Label;
}  // namespace ui

// One move of a routine day (or of a logged day) in one row: the exercise's picture as a button,
// its name, optionally its muscles, the sets as one line, a note line and the superset mark.
// Flags: 1 the editing look, 2 the sets line, 4 the muscles line. Superset mode: 0 none, 5 first,
// 4 between, 6 last member.
class WkMoveCell : public AltReorderPicTableViewCell {
  public:
    // The exercise's small picture for the picture button; null shows none.
    using PictureSource = std::function<std::shared_ptr<gfx::Image>(const KVEx&)>;

    WkMoveCell(const KVTheme& theme, std::string reuseIdentifier = "",
               PictureSource pictures = nullptr);

    void showMv(const std::shared_ptr<WMove>& move, int flags,
                const std::optional<std::string>& note, int supsetMode);
    // Sizes the name to its text and answers the row height the cell needs, at least 60.
    int getAndUseMinHeight();
    void layoutSubviews() override;

    ui::Label* lblName() const { return lblName_.get(); }
    ui::Label* lblMss() const { return lblMss_.get(); }
    ui::Button* btnExInfo() const { return btnExInfo_.get(); }
    ui::Label* lblExReplace() const { return lblExReplace_.get(); }
    ui::Button* btnDtl() const { return btnDtl_.get(); }
    ui::Label* lblDtl1() const { return lblDtl1_.get(); }
    ui::Label* lblDtl2() const { return lblDtl2_.get(); }
    SupsetHdrView* vSupSetLine() const { return vSupSetLine_.get(); }
    int minHeight() const { return minHeight_; }

  private:
    // A detail line too long for its row even at the readable size takes a second line.
    void fitDetailLines();
    // The muscles' line shrinks to its one line down to the readable size; longer ("Großer
    // Gesäßmuskel (Großer Po-Muskel)" on a narrow row), it wraps between words at its own size.
    void fitMuscleLine();

    const KVTheme& theme_;
    PictureSource pictures_;
    std::shared_ptr<WMove> mv_;
    int flags_ = 0;
    int minHeight_ = 0;
    std::shared_ptr<ui::Label> lblName_, lblMss_, lblExReplace_, lblDtl1_, lblDtl2_;
    std::shared_ptr<ui::Button> btnExInfo_, btnDtl_;
    std::shared_ptr<SupsetHdrView> vSupSetLine_;
};
