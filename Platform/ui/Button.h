#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Platform/graphics/EdgeInsets.h"
#include "Platform/ui/AttributedString.h"
#include "Platform/ui/Control.h"
#include "Platform/ui/Label.h"

namespace gfx {
class Image;
}

namespace ui {

// A push button with a title, a picture and a background picture per control state. A state
// without its own value shows the selected one (when selected), else the normal one.
class Button : public Control {
  public:
    Button();
    explicit Button(const gfx::Rect& frame);

    void setTitle(std::optional<std::string> title, unsigned state);
    std::optional<std::string> title(unsigned state) const;
    void setAttributedTitle(std::optional<AttributedString> title, unsigned state);
    std::optional<AttributedString> attributedTitle(unsigned state) const;
    void setTitleColor(std::optional<gfx::Color> color, unsigned state);
    gfx::Color titleColor(unsigned state) const;
    void setTitleShadowColor(std::optional<gfx::Color> color, unsigned state);
    std::optional<gfx::Color> titleShadowColor(unsigned state) const;
    void setImage(std::shared_ptr<gfx::Image> image, unsigned state);
    std::shared_ptr<gfx::Image> image(unsigned state) const;
    void setBackgroundImage(std::shared_ptr<gfx::Image> image, unsigned state);
    std::shared_ptr<gfx::Image> backgroundImage(unsigned state) const;

    // What the button shows now.
    std::string currentTitle() const { return title(state()).value_or(""); }
    std::shared_ptr<gfx::Image> currentImage() const { return image(state()); }
    std::shared_ptr<gfx::Image> currentBackgroundImage() const { return backgroundImage(state()); }

    // Font, line breaking, lines and shadow offset of the title.
    Label& titleLabel() { return *titleLabel_; }
    const Label& titleLabel() const { return *titleLabel_; }

    const gfx::EdgeInsets& contentEdgeInsets() const { return contentInsets_; }
    void setContentEdgeInsets(const gfx::EdgeInsets& e) { contentInsets_ = e; }
    const gfx::EdgeInsets& titleEdgeInsets() const { return titleInsets_; }
    void setTitleEdgeInsets(const gfx::EdgeInsets& e) { titleInsets_ = e; }
    const gfx::EdgeInsets& imageEdgeInsets() const { return imageInsets_; }
    void setImageEdgeInsets(const gfx::EdgeInsets& e) { imageInsets_ = e; }
    bool reversesTitleShadowWhenHighlighted() const { return reversesShadow_; }
    void setReversesTitleShadowWhenHighlighted(bool on) { reversesShadow_ = on; }
    bool adjustsImageWhenHighlighted() const { return dimsHighlighted_; }
    void setAdjustsImageWhenHighlighted(bool on) { dimsHighlighted_ = on; }
    bool adjustsImageWhenDisabled() const { return dimsDisabled_; }
    void setAdjustsImageWhenDisabled(bool on) { dimsDisabled_ = on; }

    gfx::Size sizeThatFits(gfx::Size size) const override;
    // The width the title is drawn in within `rect`: the content box less a drawn border's
    // margin, the picture and the title's shift.
    double titleRoom(const gfx::Rect& rect) const;
    // The font the current title is drawn in within `rect`: its label's, shrunk to fit where
    // the label allows; `twoLines` tells whether it then takes a second line between words.
    gfx::Font titleFont(const gfx::Rect& rect, bool* twoLines = nullptr) const;
    // The whole-point width at `height` that draws the current title at its font's full size.
    double widthForFullTitle(double height) const;
    void drawRect(gfx::Canvas& canvas, const gfx::Rect& rect) override;
    std::string describe() const override;

  private:
    template <class T>
    static std::optional<T> lookup(const std::map<unsigned, T>& values, unsigned state);

    std::map<unsigned, std::string> titles_;
    std::map<unsigned, AttributedString> attributedTitles_;
    std::map<unsigned, gfx::Color> titleColors_;
    std::map<unsigned, gfx::Color> shadowColors_;
    std::map<unsigned, std::shared_ptr<gfx::Image>> images_;
    std::map<unsigned, std::shared_ptr<gfx::Image>> backgrounds_;
    std::shared_ptr<Label> titleLabel_;
    gfx::EdgeInsets contentInsets_;
    gfx::EdgeInsets titleInsets_;
    gfx::EdgeInsets imageInsets_;
    bool reversesShadow_ = false;
    bool dimsHighlighted_ = true;
    bool dimsDisabled_ = true;
};

}  // namespace ui
