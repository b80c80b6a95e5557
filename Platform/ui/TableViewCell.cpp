/*
 * Builds a table row's labels and image view when first asked for, arranges them around the
 * editing control, accessory and reorder handle, and paints the parts that are not views. The text
 * and image views sit inside a content view, while a custom accessory view is attached to the cell
 * itself. Setters record state, and those that affect geometry request a layout. layoutSubviews
 * then turns that state into frames, and drawRect reads the same state to paint the background,
 * control, accessory mark, handle and separator.
 */
#include "Platform/ui/TableViewCell.h"

#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"

namespace ui {
namespace {

// Room kept for a painted accessory; the marks in drawRect start at most 26 from the right edge,
// so they stay clear of the content.
constexpr double kAccessoryWidth = 33;

}  // namespace

TableViewCell::TableViewCell(Style style, std::string reuseIdentifier)
    : View(gfx::Rect{0, 0, 320, 44}),
      style_(style),
      reuseIdentifier_(std::move(reuseIdentifier)),
      content_(std::make_shared<View>(gfx::Rect{0, 0, 320, 44})) {
    setBackgroundColor(gfx::Color::white());
    content_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    addSubview(content_);
}

// Calling this creates the label, even if only to read it, so the class itself tests textLabel_
// where a missing label must stay missing.
Label& TableViewCell::textLabel() {
    if (!textLabel_) {
        textLabel_ = std::make_shared<Label>();
        textLabel_->setFont(gfx::Font::system(style_ == Style::Value2 ? 12 : 17));
        textLabel_->setHighlightedTextColor(gfx::Color::white());
        content_->addSubview(textLabel_);
        setNeedsLayout();
    }
    return *textLabel_;
}

Label& TableViewCell::detailTextLabel() {
    if (!detailLabel_) {
        detailLabel_ = std::make_shared<Label>();
        detailLabel_->setFont(gfx::Font::system(style_ == Style::Subtitle ? 12 : 17));
        detailLabel_->setTextColor(gfx::Color::grey(0.45));
        detailLabel_->setHighlightedTextColor(gfx::Color::white());
        // Value1 gives the two labels overlapping frames, so right alignment keeps short texts
        // apart.
        if (style_ == Style::Value1) detailLabel_->setTextAlignment(gfx::TextAlignment::Right);
        content_->addSubview(detailLabel_);
        setNeedsLayout();
    }
    return *detailLabel_;
}

ImageView& TableViewCell::imageView() {
    if (!imageView_) {
        imageView_ = std::make_shared<ImageView>();
        content_->addSubview(imageView_);
        setNeedsLayout();
    }
    return *imageView_;
}

void TableViewCell::setAccessoryType(AccessoryType a) {
    accessory_ = a;
    setNeedsLayout();
}

// The old view must leave the cell before its pointer is replaced, or it would stay on screen.
// Null just removes the accessory.
void TableViewCell::setAccessoryView(std::shared_ptr<View> view) {
    if (accessoryView_) accessoryView_->removeFromSuperview();
    accessoryView_ = std::move(view);
    if (accessoryView_) addSubview(accessoryView_);
    setNeedsLayout();
}

// Recurses through all descendants, so labels nested in custom containers change too; the view
// passed in is not itself changed.
void TableViewCell::passHighlight(View& view, bool on) {
    for (auto& sub : view.subviews()) {
        if (auto* label = dynamic_cast<Label*>(sub.get())) label->setHighlighted(on);
        if (auto* image = dynamic_cast<ImageView*>(sub.get())) image->setHighlighted(on);
        passHighlight(*sub, on);
    }
}

// The labels stay lit while either flag holds: ending a highlight on a selected row leaves them
// highlighted. With SelectionStyle::None the flag is still recorded, but the subviews are left
// alone.
void TableViewCell::setSelected(bool selected, bool) {
    selected_ = selected;
    if (selectionStyle_ != SelectionStyle::None) passHighlight(*content_, selected || highlighted_);
}

void TableViewCell::setHighlighted(bool highlighted, bool) {
    highlighted_ = highlighted;
    if (selectionStyle_ != SelectionStyle::None) passHighlight(*content_, highlighted || selected_);
}

void TableViewCell::setEditing(bool editing, bool) {
    if (editing_ == editing) return;
    editing_ = editing;
    setNeedsLayout();
}

// Text, image, accessory and editing state carry over to the next row, so whoever fills the cell
// must set them again.
void TableViewCell::prepareForReuse() {
    setSelected(false, false);
    setHighlighted(false, false);
}

void TableViewCell::layoutSubviews() {
    gfx::Rect b = bounds();
    double left = indentationLevel_ * indentationWidth_;
    if (editing_ && indentWhileEditing_ && editingStyle_ != EditingStyle::None) {
        left += kEditingControlWidth;
    }
    double right = 0;
    if (accessoryView_) {
        gfx::Rect f = accessoryView_->frame();
        // Hidden while editing, the accessory leaves its room to the content.
        right = editing_ ? 0 : f.width + 15;
        // The 15 reserved above is this margin of 10 plus a gap of 5: in a 320 wide cell without
        // reorder handle, a 50 wide accessory starts at 260 and the content ends at 255.
        accessoryView_->setFrame(
            {b.width - f.width - 10, (b.height - f.height) / 2, f.width, f.height});
        accessoryView_->setHidden(editing_);
    } else if (accessory_ != AccessoryType::None && !editing_) {
        right = kAccessoryWidth;
    }
    if (editing_ && showsReorder_) right = kEditingControlWidth;
    // Clamped so that a narrow or deeply indented cell gets an empty content view, not a negative
    // width.
    content_->setFrame({b.x + left, b.y, std::max(0.0, b.width - left - right), b.height});

    // Read after the frame is set, so the labels are fitted to the new size. With 287 of content
    // and no image, x is 15 and w is 257; a 20 wide image makes them 50 and 222.
    gfx::Rect c = content_->bounds();
    double x = 15;
    if (imageView_ && imageView_->image()) {
        gfx::Size s = imageView_->image()->size();
        imageView_->setFrame({x, (c.height - s.height) / 2, s.width, s.height});
        x += s.width + 15;
    }
    double w = std::max(0.0, c.width - x - 15);
    switch (style_) {
        case Style::Default:
            if (textLabel_) textLabel_->setFrame({x, 0, w, c.height});
            break;
        case Style::Subtitle:
            if (textLabel_) textLabel_->setFrame({x, 2, w, c.height * 0.55});
            if (detailLabel_) detailLabel_->setFrame({x, c.height * 0.55, w, c.height * 0.4});
            break;
        case Style::Value1:
            // Each label gets 60% of the width, sharing the middle 20%, so either text may be the
            // longer one.
            if (textLabel_) textLabel_->setFrame({x, 0, w * 0.6, c.height});
            if (detailLabel_) detailLabel_->setFrame({x + w * 0.4, 0, w * 0.6, c.height});
            break;
        case Style::Value2:
            if (textLabel_) textLabel_->setFrame({x, 0, 80, c.height});
            if (detailLabel_) detailLabel_->setFrame({x + 86, 0, std::max(0.0, w - 86), c.height});
            break;
    }
}

// Every position is taken from the edges of rect, so it has to span the whole cell. The selection
// fill comes first because the rest is painted over it.
void TableViewCell::drawRect(gfx::Canvas& canvas, const gfx::Rect& rect) {
    if ((selected_ || highlighted_) && selectionStyle_ != SelectionStyle::None) {
        canvas.setFillColor(selectionStyle_ == SelectionStyle::Gray ? gfx::Color::grey(0.85)
                                                                    : gfx::Color::rgb(0, 0.48, 1));
        canvas.fillRect(rect);
    }
    canvas.setLineWidth(1.5);
    if (editing_ && editingStyle_ != EditingStyle::None) {
        // The round delete (red) or insert (green) control.
        bool del = editingStyle_ == EditingStyle::Delete;
        canvas.setFillColor(del ? gfx::Color::rgb(1, 0.23, 0.19) : gfx::Color::rgb(0.3, 0.85, 0.4));
        // In a 44 high row the circle spans 10 to 32 across and 11 to 33 down.
        canvas.fillEllipse({rect.x + 10, rect.midY() - 11, 22, 22});
    } else if (accessory_ == AccessoryType::DisclosureIndicator ||
               accessory_ == AccessoryType::DetailDisclosureButton) {
        canvas.setStrokeColor(gfx::Color::grey(0.7));
        canvas.beginPath();
        canvas.moveTo({rect.maxX() - 20, rect.midY() - 6});
        canvas.lineTo({rect.maxX() - 14, rect.midY()});
        canvas.lineTo({rect.maxX() - 20, rect.midY() + 6});
        canvas.strokePath();
    } else if (accessory_ == AccessoryType::Checkmark) {
        canvas.setStrokeColor(gfx::Color::rgb(0, 0.48, 1));
        canvas.beginPath();
        canvas.moveTo({rect.maxX() - 26, rect.midY()});
        canvas.lineTo({rect.maxX() - 21, rect.midY() + 5});
        canvas.lineTo({rect.maxX() - 12, rect.midY() - 6});
        canvas.strokePath();
    }
    if (editing_ && showsReorder_) {
        gfx::Rect handle{rect.maxX() - 38, rect.y, 38, rect.height};
        if (reorderImage_) {
            gfx::Size s = reorderImage_->size();
            canvas.drawImage(*reorderImage_, {handle.midX() - s.width / 2,
                                              handle.midY() - s.height / 2, s.width, s.height});
        } else {
            canvas.setStrokeColor(gfx::Color::grey(0.6));
            canvas.setLineWidth(1);
            canvas.beginPath();
            // Without an image the handle is three bars 4 apart, at 18, 22 and 26 in a 44 high
            // row.
            for (int i = -1; i <= 1; ++i) {
                canvas.moveTo({handle.x + 10, handle.midY() + i * 4});
                canvas.lineTo({handle.maxX() - 10, handle.midY() + i * 4});
            }
            canvas.strokePath();
        }
    }
    if (separator_) {
        canvas.setStrokeColor(separatorColor_);
        canvas.setLineWidth(1);
        canvas.beginPath();
        // Half a unit up, the 1 wide stroke covers exactly the last unit of the row instead of
        // straddling its edge.
        canvas.moveTo({rect.x + 15, rect.maxY() - 0.5});
        canvas.lineTo({rect.maxX(), rect.maxY() - 0.5});
        canvas.strokePath();
    }
}

std::string TableViewCell::describe() const {
    std::string d = textLabel_ ? "\"" + textLabel_->text() + "\"" : "";
    if (selected_) d += " selected";
    if (editing_) d += " editing";
    return d;
}

}  // namespace ui
