#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/ui/NavigationItem.h"
#include "Platform/ui/View.h"

namespace ui {

class Button;
struct TextStyle;

// The bar over the top screen: its title (or title view), its left and right items and, deeper
// in the stack, a back button.
class NavigationBar : public View {
  public:
    static constexpr double Height = 44;
    enum class Style { Default, Black };

    NavigationBar();

    // Shows the item; `backTitle` set gives a back button that runs `onBack`.
    void show(const NavigationItem& item, const std::optional<std::string>& backTitle,
              std::function<void()> onBack);
    const std::string& title() const { return title_; }
    // Where the title is painted: in the room the item's views leave, centred on the bar when it
    // can be; empty when a title view stands for it or the room is too narrow.
    gfx::Rect titleRect() const;

    // Black: a dark bar with light titles.
    Style barStyle() const { return style_; }
    void setBarStyle(Style style) {
        style_ = style;
        setNeedsDisplay();
    }
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent) { translucent_ = translucent; }
    // The colour of the bar's own buttons; empty: the system's.
    const std::optional<gfx::Color>& tintColor() const { return tint_; }
    void setTintColor(std::optional<gfx::Color> tint) { tint_ = std::move(tint); }
    Button* backButton() const { return backButton_.get(); }

    void layoutSubviews() override;
    void drawRect(gfx::Canvas& canvas, const gfx::Rect& rect) override;
    std::string describe() const override { return "\"" + title_ + "\""; }

  private:
    TextStyle titleStyle() const;
    std::shared_ptr<View> viewFor(const std::shared_ptr<BarButtonItem>& item);
    // The colour of the titles of the buttons the bar makes.
    gfx::Color buttonTint() const;

    std::string title_;
    std::shared_ptr<View> titleView_;
    std::shared_ptr<View> left_;
    std::shared_ptr<View> right_;
    std::shared_ptr<Button> backButton_;
    // The buttons the bar made for items' titles (and the back button), which it sizes.
    std::vector<const View*> titled_;
    Style style_ = Style::Default;
    bool translucent_ = true;
    std::optional<gfx::Color> tint_;
};

}  // namespace ui
