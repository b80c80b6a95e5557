#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/graphics/Color.h"
#include "Platform/graphics/EdgeInsets.h"
#include "Platform/graphics/Rect.h"
#include "Platform/ui/ContentMode.h"
#include "Platform/ui/Layer.h"
#include "Platform/ui/Touch.h"

namespace gfx {
class Canvas;
}

namespace ui {

class ViewController;
class Window;

// A rectangle of the screen with ordered subviews (later ones lie above earlier ones). A view
// owns its subviews; its superview is a back link. Geometry is in points, y down.
class View {
  public:
    View();
    explicit View(const gfx::Rect& frame);
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // Geometry. The frame is in the superview's coordinates; the bounds' origin is the point of
    // this view's own coordinates shown at its top-left corner (a scroll offset).
    gfx::Rect frame() const { return frame_; }
    virtual void setFrame(const gfx::Rect& frame);
    gfx::Rect bounds() const { return {boundsOrigin_, frame_.size()}; }
    void setBounds(const gfx::Rect& bounds);
    void setBoundsOrigin(gfx::Point origin) { boundsOrigin_ = origin; }
    gfx::Point center() const { return frame_.center(); }
    void setCenter(gfx::Point center);

    // A number no other view of the run has, kept for the view's life: it names the view where
    // its address, which a view made later may take, would not.
    std::uint64_t id() const { return id_; }

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // The name a layout file gave the view (its outlet), for finding it in tests.
    const std::string& identifier() const { return identifier_; }
    void setIdentifier(std::string name) { identifier_ = std::move(name); }

    bool isHidden() const { return hidden_; }
    virtual void setHidden(bool hidden) { hidden_ = hidden; }
    double alpha() const { return alpha_; }
    void setAlpha(double alpha) { alpha_ = alpha; }
    const gfx::Color& backgroundColor() const { return background_; }
    virtual void setBackgroundColor(const gfx::Color& color) { background_ = color; }
    bool clipsToBounds() const { return clips_ || layer_.masksToBounds; }
    void setClipsToBounds(bool clips) { clips_ = clips; }
    bool isUserInteractionEnabled() const { return interaction_; }
    void setUserInteractionEnabled(bool enabled) { interaction_ = enabled; }
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode) { contentMode_ = mode; }
    unsigned autoresizingMask() const { return autoresizing_; }
    void setAutoresizingMask(unsigned mask) { autoresizing_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool on) { autoresizesSubviews_ = on; }
    const gfx::EdgeInsets& layoutMargins() const { return layoutMargins_; }
    void setLayoutMargins(const gfx::EdgeInsets& margins) { layoutMargins_ = margins; }
    Layer& layer() { return layer_; }
    const Layer& layer() const { return layer_; }

    // Hierarchy.
    View* superview() const { return superview_; }
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    // Adds on top; a view already elsewhere is moved.
    void addSubview(std::shared_ptr<View> view);
    void insertSubview(std::shared_ptr<View> view, size_t index);
    void removeFromSuperview();
    void bringSubviewToFront(View* view);
    void sendSubviewToBack(View* view);
    // This view or the first descendant with the tag, depth first.
    View* viewWithTag(int tag);
    bool isDescendantOf(const View* ancestor) const;
    virtual Window* window() const;
    std::shared_ptr<View> sharedFromSuperview() const;

    // Coordinate conversion; a null view means window coordinates.
    gfx::Point convertPointTo(gfx::Point p, const View* to) const;
    gfx::Point convertPointFrom(gfx::Point p, const View* from) const;
    gfx::Rect convertRectTo(const gfx::Rect& r, const View* to) const;
    gfx::Rect convertRectFrom(const gfx::Rect& r, const View* from) const;

    // Layout: the work is done by layoutIfNeeded, which the window runs before it is drawn.
    void setNeedsLayout() { needsLayout_ = true; }
    bool needsLayout() const { return needsLayout_; }
    void layoutIfNeeded();
    virtual void layoutSubviews() {}
    virtual gfx::Size sizeThatFits(gfx::Size size) const { return frame_.size(); }
    void sizeToFit();

    // Drawing: drawRect paints the view's own content in its bounds' coordinates.
    void setNeedsDisplay() { ++displayRequests_; }
    int displayRequests() const { return displayRequests_; }
    virtual void drawRect(gfx::Canvas& canvas, const gfx::Rect& rect) {}
    // The panels drawRect paints in a solid colour over a see-through background (an alert's
    // box over its dimming), in the bounds' coordinates: what lies under them is hidden.
    virtual std::vector<gfx::Rect> paintedPanels() const { return {}; }
    // This view and everything above it, placed in the superview's coordinates.
    void drawHierarchy(gfx::Canvas& canvas);
    // What drawHierarchy draws of the view itself, placed in the superview's coordinates: its
    // opacity, background, the clip of its subviews and its border around its drawRect's
    // content, with `subviews` run where its subviews are drawn (in its bounds' coordinates).
    // Unless `shown`, nothing of its own is painted, only what its subviews are drawn in is set
    // up. Every walk that draws views (the picture, the display's damage, the layout check)
    // goes through it, so that none draws what the others miss.
    void drawOwn(gfx::Canvas& canvas, bool shown, const std::function<void()>& subviews);

    // Keyboard focus: views that take it (text fields, text views) override these.
    virtual bool isFirstResponder() const { return false; }
    virtual bool resignFirstResponder() { return true; }
    // Ends editing in this view or any view under it; false when a field refused to let go.
    bool endEditing();

    // Touches.
    virtual bool pointInside(gfx::Point p) const;
    // The deepest visible, interactive view under the point (in this view's coordinates).
    virtual View* hitTest(gfx::Point p);
    // A finger's phases go to the view it landed on. A view that does not handle them leaves
    // these as they are: they pass each phase on to the superview, so that a label's touch
    // reaches its cell and the table. A view that handles a phase and wants its parent to hear
    // it too calls the base operation.
    virtual void touchesBegan(const std::vector<Touch>& touches);
    virtual void touchesMoved(const std::vector<Touch>& touches);
    virtual void touchesEnded(const std::vector<Touch>& touches);
    virtual void touchesCancelled(const std::vector<Touch>& touches);

    // The controller whose view this is, told about layout.
    ViewController* viewController() const { return controller_; }
    void setViewController(ViewController* controller) { controller_ = controller; }

    // The class name and a short description, for test failure messages.
    std::string typeName() const;
    virtual std::string describe() const { return {}; }

    // Runs `animations` at once (animations end immediately) and `completion` with true at the
    // main run loop's next turn.
    static void animate(double duration, const std::function<void()>& animations,
                        std::function<void(bool)> completion = nullptr);

  protected:
    virtual void didMoveToSuperview() {}
    virtual void didMoveToWindow() {}

  private:
    void resizeWithOldSuperviewSize(gfx::Size old);
    void releaseFocusBeforeLeaving(Window* window);
    void notifyMovedToWindow();

    const std::uint64_t id_;
    gfx::Rect frame_;
    gfx::Point boundsOrigin_;
    int tag_ = 0;
    std::string identifier_;
    bool hidden_ = false;
    double alpha_ = 1;
    gfx::Color background_ = gfx::Color::clear();
    bool clips_ = false;
    bool interaction_ = true;
    bool opaque_ = true;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
    unsigned autoresizing_ = 0;
    bool autoresizesSubviews_ = true;
    gfx::EdgeInsets layoutMargins_{8, 8, 8, 8};
    Layer layer_;
    View* superview_ = nullptr;
    std::vector<std::shared_ptr<View>> subviews_;
    bool needsLayout_ = true;
    int displayRequests_ = 0;
    ViewController* controller_ = nullptr;
};

}  // namespace ui
