#pragma once

#include <memory>
#include <string>

#include "Platform/ui/View.h"

namespace gfx {
class Image;
}

namespace ui {

class ImageView;
class Label;

// One row of a table. Its parts live in the content view, which the cell narrows for the
// accessory and, while editing, for the delete and reorder controls. Highlight and selection
// are passed to the labels and picture views in the content view.
class TableViewCell : public View {
  public:
    enum class Style { Default, Value1, Value2, Subtitle };
    enum class AccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark };
    enum class SelectionStyle { None, Blue, Gray };
    enum class EditingStyle { None, Delete, Insert };
    // The width of the round delete or insert control at the left while editing, and of the
    // reorder handle at the right.
    static constexpr double kEditingControlWidth = 38;

    explicit TableViewCell(Style style = Style::Default, std::string reuseIdentifier = "");

    Style style() const { return style_; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    View& contentView() { return *content_; }

    // Made and added to the content view on first use.
    Label& textLabel();
    Label& detailTextLabel();
    ImageView& imageView();
    bool hasTextLabel() const { return textLabel_ != nullptr; }

    AccessoryType accessoryType() const { return accessory_; }
    void setAccessoryType(AccessoryType a);
    const std::shared_ptr<View>& accessoryView() const { return accessoryView_; }
    void setAccessoryView(std::shared_ptr<View> view);
    SelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(SelectionStyle s) { selectionStyle_ = s; }
    const std::shared_ptr<View>& selectedBackgroundView() const { return selectedBackground_; }
    void setSelectedBackgroundView(std::shared_ptr<View> view) { selectedBackground_ = view; }

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted, bool animated);
    bool isEditing() const { return editing_; }
    virtual void setEditing(bool editing, bool animated);
    // Set by the table from its delegate while the cell is shown.
    EditingStyle editingStyle() const { return editingStyle_; }
    void setEditingStyle(EditingStyle s) { editingStyle_ = s; }
    bool showsReorderControl() const { return showsReorder_; }
    void setShowsReorderControl(bool on) { showsReorder_ = on; }
    // The picture of the reorder handle shown while editing (three grey lines when unset).
    const std::shared_ptr<gfx::Image>& reorderImage() const { return reorderImage_; }
    void setReorderImage(std::shared_ptr<gfx::Image> image) { reorderImage_ = std::move(image); }
    bool shouldIndentWhileEditing() const { return indentWhileEditing_; }
    void setShouldIndentWhileEditing(bool on) { indentWhileEditing_ = on; }
    int indentationLevel() const { return indentationLevel_; }
    void setIndentationLevel(int level) { indentationLevel_ = level; }
    double indentationWidth() const { return indentationWidth_; }
    void setIndentationWidth(double w) { indentationWidth_ = w; }
    bool showsSeparator() const { return separator_; }
    void setShowsSeparator(bool on) { separator_ = on; }
    void setSeparatorColor(const gfx::Color& c) { separatorColor_ = c; }

    // Called when the cell is taken from the reuse pool.
    virtual void prepareForReuse();

    void layoutSubviews() override;
    void drawRect(gfx::Canvas& canvas, const gfx::Rect& rect) override;
    std::string describe() const override;

  private:
    void passHighlight(View& view, bool on);

    Style style_;
    std::string reuseIdentifier_;
    std::shared_ptr<View> content_;
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<Label> detailLabel_;
    std::shared_ptr<ImageView> imageView_;
    AccessoryType accessory_ = AccessoryType::None;
    std::shared_ptr<View> accessoryView_;
    SelectionStyle selectionStyle_ = SelectionStyle::Blue;
    std::shared_ptr<View> selectedBackground_;
    bool selected_ = false;
    bool highlighted_ = false;
    bool editing_ = false;
    EditingStyle editingStyle_ = EditingStyle::Delete;
    bool showsReorder_ = false;
    std::shared_ptr<gfx::Image> reorderImage_;
    bool indentWhileEditing_ = true;
    int indentationLevel_ = 0;
    double indentationWidth_ = 10;
    bool separator_ = true;
    gfx::Color separatorColor_ = gfx::Color::grey(0.8);
};

}  // namespace ui
