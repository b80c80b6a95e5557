#pragma once

namespace ui {
class View;
}

// The top and height of a screen's scrolling part (a scroll view or a table) from its first
// layout. The keyboard and the bars move it meanwhile; a restyle puts it back.
class KVKeptFrame {
  public:
    // Keeps the view's top and height on the first call with a view; true on that call.
    bool keep(const ui::View* view);
    // Puts the kept top and height back; nothing before anything was kept.
    void restore(ui::View* view) const;
    bool kept() const { return kept_; }
    double y() const { return y_; }
    double height() const { return height_; }

  private:
    bool kept_ = false;
    double y_ = 0;
    double height_ = 0;
};
