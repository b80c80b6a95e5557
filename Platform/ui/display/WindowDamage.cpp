#include "Platform/ui/display/WindowDamage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "Platform/graphics/FingerprintCanvas.h"
#include "Platform/graphics/HashMix.h"
#include "Platform/ui/KeyboardPanel.h"
#include "Platform/ui/Window.h"

namespace ui {
namespace {

std::uint64_t fold(std::uint64_t h, std::uint64_t v) {
    return gfx::hashMix(h, v);
}

std::uint64_t fold(std::uint64_t h, double v) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return fold(h, bits);
}

std::uint64_t fold(std::uint64_t h, const gfx::Rect& r) {
    return fold(fold(fold(fold(h, r.x), r.y), r.width), r.height);
}

// The squares of the grid that a box in window points may touch: whole pixels around it and one
// more for the edges' smoothing. False when it touches none.
bool squaresMet(const gfx::Rect& box, int columns, int rows, int tile, double scale, int& left,
                int& right, int& top, int& bottom) {
    if (box.isEmpty() || tile <= 0) return false;
    const auto first = [&](double v) { return static_cast<int>(std::floor(v * scale)) - 1; };
    const auto last = [&](double v) { return static_cast<int>(std::ceil(v * scale)) + 1; };
    if (first(box.x) >= columns * tile || first(box.y) >= rows * tile || last(box.maxX()) <= 0 ||
        last(box.maxY()) <= 0)
        return false;
    left = std::clamp(first(box.x) / tile, 0, columns - 1);
    right = std::clamp((last(box.maxX()) - 1) / tile, 0, columns - 1);
    top = std::clamp(first(box.y) / tile, 0, rows - 1);
    bottom = std::clamp((last(box.maxY()) - 1) / tile, 0, rows - 1);
    return true;
}

}  // namespace

class WindowDamage::Sums {
  public:
    // A painting step of a view's drawing: the sum of the drawing up to it and its box, in
    // window points, clipped as the view's box.
    struct Step {
        std::uint64_t print = 0;
        gfx::Rect box;
    };
    struct Record {
        std::uint64_t print = 0;
        // The sum of where and in what the view is drawn, which its steps' sums leave out.
        std::uint64_t place = 0;
        gfx::Rect box;  // in window points, clipped by the views above it
        std::vector<std::uint64_t> subviews;
        std::vector<Step> steps;
    };

    // The views drawn, by their ids, from the window down.
    std::unordered_map<std::uint64_t, Record> records;
    std::uint64_t root = 0;
    bool rooted = false;
    // The keyboard's panel, which lies over everything.
    std::uint64_t keyboard = 0;
    // Each square's sum of the drawings of the views that meet it, in the order they are
    // drawn, whatever the views' ids: a screen made anew that draws as one before did has the
    // same sums.
    std::vector<std::uint64_t> squares;
    int columns = 0, rows = 0, tile = 0;
    double scale = 0;
};

namespace {

using Sums = WindowDamage::Sums;

// The squares that the differences between two sums of the same grid damage.
class Damage {
  public:
    Damage(const Sums& before, const Sums& now)
        : before_(before), now_(now), damaged_(static_cast<size_t>(now.columns) * now.rows, 0) {}

    std::vector<char> walk() {
        if (now_.rooted) visit(now_.root, false);
        for (const auto& [id, record] : before_.records) {
            if (!now_.records.contains(id)) damage(record.box);
        }
        return std::move(damaged_);
    }

  private:
    void visit(std::uint64_t id, bool moved) {
        const Sums::Record& record = now_.records.at(id);
        const auto before = before_.records.find(id);
        const bool known = before != before_.records.end();
        if (known && !moved && before->second.place == record.place) {
            if (before->second.print != record.print)
                damageSteps(before->second.steps, record.steps);
        } else if (moved || !known || before->second.print != record.print) {
            damage(record.box);
            if (known) damage(before->second.box);
        }
        // Subviews keep their order up to the first that moved; from there each may now lie
        // above or below another, which no sum of its own shows.
        bool innerMoved = moved || !known;
        const std::vector<std::uint64_t>* order = known ? &before->second.subviews : nullptr;
        for (size_t i = 0; i < record.subviews.size(); ++i) {
            const std::uint64_t sub = record.subviews[i];
            if (!innerMoved && (i >= order->size() || (*order)[i] != sub)) innerMoved = true;
            // Those not drawn (hidden, clipped away) have no record.
            if (now_.records.contains(sub)) visit(sub, innerMoved);
        }
    }

    // Damages the boxes of the steps of both drawings from the first whose sums differ.
    void damageSteps(const std::vector<Sums::Step>& before, const std::vector<Sums::Step>& now) {
        size_t first = 0;
        while (first < before.size() && first < now.size() &&
               before[first].print == now[first].print)
            ++first;
        for (size_t i = first; i < before.size(); ++i) damage(before[i].box);
        for (size_t i = first; i < now.size(); ++i) damage(now[i].box);
    }

    void damage(const gfx::Rect& box) {
        int left = 0, right = 0, top = 0, bottom = 0;
        if (!squaresMet(box, now_.columns, now_.rows, now_.tile, now_.scale, left, right, top,
                        bottom))
            return;
        for (int r = top; r <= bottom; ++r)
            std::fill(damaged_.begin() + static_cast<long>(r) * now_.columns + left,
                      damaged_.begin() + static_cast<long>(r) * now_.columns + right + 1, 1);
    }

    const Sums& before_;
    const Sums& now_;
    std::vector<char> damaged_;
};

}  // namespace

WindowDamage::WindowDamage() : printer_(std::make_unique<gfx::FingerprintCanvas>()) {}
WindowDamage::~WindowDamage() = default;

std::shared_ptr<const WindowDamage::Sums> WindowDamage::take(Window& window, int columns, int rows,
                                                             int tile, double scale) {
    auto sums = std::make_shared<Sums>();
    sums->columns = columns;
    sums->rows = rows;
    sums->tile = tile;
    sums->scale = scale;
    sums->squares.assign(static_cast<size_t>(columns) * rows, 0);
    if (last_) sums->records.reserve(last_->records.size());
    // The window is drawn with its frame's origin at the picture's corner.
    const gfx::Rect f = window.frame();
    visit(window, 0, {-f.x, -f.y}, {0, 0, f.width, f.height}, true, *sums);
    printer_->restart();
    printer_->translate(-f.x, -f.y);
    KeyboardPanel::draw(*printer_, window);
    sums->keyboard = printer_->fingerprint();
    return sums;
}

std::vector<char> WindowDamage::between(const Sums* before, const Sums& now) {
    // The keyboard's panel lies over everything; it changes only as it comes and goes.
    if (!before || before->columns != now.columns || before->rows != now.rows ||
        before->tile != now.tile || before->scale != now.scale || before->keyboard != now.keyboard)
        return std::vector<char>(static_cast<size_t>(now.columns) * now.rows, 1);
    // Each is sure that the squares it leaves out are as they were, so are both together.
    auto damaged = Damage(*before, now).walk();
    for (size_t i = 0; i < damaged.size(); ++i)
        damaged[i] = damaged[i] && before->squares[i] != now.squares[i];
    return damaged;
}

std::vector<char> WindowDamage::collect(Window& window, int columns, int rows, int tile,
                                        double scale) {
    auto now = take(window, columns, rows, tile, scale);
    auto damaged = between(last_.get(), *now);
    last_ = std::move(now);
    return damaged;
}

void WindowDamage::visit(View& view, const std::uint64_t context, const gfx::Point& origin,
                         const gfx::Rect& clip, bool root, Sums& sums) {
    // As View::drawHierarchy skips them (a snapshot shows its hidden root all the same).
    if ((!root && view.isHidden()) || view.alpha() <= 0.01) return;
    const gfx::Rect f = view.frame();
    const gfx::Rect box{origin.x + f.x, origin.y + f.y, f.width, f.height};
    const gfx::Rect shown = box.intersection(clip);
    // Nothing under a clipping view that shows nothing is drawn at all.
    if (shown.isEmpty() && view.clipsToBounds()) return;
    // As the picture draws it, where it lies and in what its superviews draw it.
    printer_->restart();
    view.drawOwn(*printer_, !shown.isEmpty(), [] {});
    const std::uint64_t where = fold(fold(context, box), clip);
    const std::uint64_t print = fold(where, printer_->fingerprint());

    Sums::Record record;
    record.box = shown;
    record.print = print;
    record.place = where;
    record.subviews.reserve(view.subviews().size());
    for (const auto& sub : view.subviews()) record.subviews.push_back(sub->id());
    record.steps.reserve(printer_->steps().size());
    for (const auto& step : printer_->steps())
        record.steps.push_back(
            {step.print, step.box.offsetBy(origin.x, origin.y).intersection(shown)});
    int left = 0, right = 0, top = 0, bottom = 0;
    if (squaresMet(shown, sums.columns, sums.rows, sums.tile, sums.scale, left, right, top,
                   bottom)) {
        for (int r = top; r <= bottom; ++r) {
            std::uint64_t* row = sums.squares.data() + static_cast<size_t>(r) * sums.columns;
            for (int c = left; c <= right; ++c) row[c] = fold(row[c], print);
        }
    }
    if (root) {
        sums.root = view.id();
        sums.rooted = true;
    }

    // Its subviews' pixels show what they are drawn in: its opacity, its clip's shape, the
    // colour its background leaves them to start with.
    const gfx::Point inner{box.x - view.bounds().x, box.y - view.bounds().y};
    const gfx::Rect innerClip = view.clipsToBounds() ? shown : clip;
    for (const auto& sub : view.subviews()) visit(*sub, print, inner, innerClip, false, sums);
    sums.records[view.id()] = std::move(record);
}

}  // namespace ui
