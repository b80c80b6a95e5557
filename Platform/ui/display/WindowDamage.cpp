#include "Platform/ui/display/WindowDamage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

}  // namespace

WindowDamage::WindowDamage() : printer_(std::make_unique<gfx::FingerprintCanvas>()) {}
WindowDamage::~WindowDamage() = default;

void WindowDamage::forget() {
    whole_ = true;
}

std::vector<char> WindowDamage::collect(Window& window, int columns, int rows, int tile,
                                        double scale) {
    if (columns != columns_ || rows != rows_ || tile != tile_ || scale != scale_) whole_ = true;
    columns_ = columns;
    rows_ = rows;
    tile_ = tile;
    scale_ = scale;
    damaged_.assign(static_cast<size_t>(columns) * rows, 0);
    // The window is drawn with its frame's origin at the picture's corner.
    const gfx::Rect f = window.frame();
    Place place;
    place.origin = {-f.x, -f.y};
    place.clip = {0, 0, f.width, f.height};
    visit(window, place, true);
    for (const auto& [id, record] : records_) {
        if (!seen_.contains(id)) damage(record.box);
    }
    records_.swap(seen_);
    seen_.clear();
    // The keyboard's panel lies over everything; it changes only as it comes and goes.
    printer_->restart();
    printer_->translate(-f.x, -f.y);
    KeyboardPanel::draw(*printer_, window);
    if (printer_->fingerprint() != keyboard_) whole_ = true;
    keyboard_ = printer_->fingerprint();
    if (whole_) std::fill(damaged_.begin(), damaged_.end(), 1);
    whole_ = false;
    return damaged_;
}

void WindowDamage::visit(View& view, const Place& place, bool root) {
    // As View::drawHierarchy skips them (a snapshot shows its hidden root all the same).
    if ((!root && view.isHidden()) || view.alpha() <= 0.01) return;
    const gfx::Rect f = view.frame();
    const gfx::Rect box{place.origin.x + f.x, place.origin.y + f.y, f.width, f.height};
    const gfx::Rect shown = box.intersection(place.clip);
    // Nothing under a clipping view that shows nothing is drawn at all.
    if (shown.isEmpty() && view.clipsToBounds()) return;
    // As the picture draws it, where it lies and in what its superviews draw it.
    printer_->restart();
    view.drawOwn(*printer_, !shown.isEmpty(), [] {});
    const std::uint64_t where = fold(fold(place.context, box), place.clip);
    const std::uint64_t print = fold(where, printer_->fingerprint());

    Record record;
    record.box = shown;
    record.print = print;
    record.place = where;
    record.subviews.reserve(view.subviews().size());
    for (const auto& sub : view.subviews()) record.subviews.push_back(sub->id());
    record.steps.reserve(printer_->steps().size());
    for (const auto& step : printer_->steps()) {
        record.steps.push_back(
            {step.print, step.box.offsetBy(place.origin.x, place.origin.y).intersection(shown)});
    }

    const auto before = records_.find(view.id());
    const bool known = before != records_.end();
    if (known && !place.moved && before->second.place == where) {
        if (before->second.print != print) damageSteps(before->second.steps, record.steps);
    } else if (place.moved || !known || before->second.print != print) {
        damage(shown);
        if (known) damage(before->second.box);
    }

    Place inner;
    inner.origin = {box.x - view.bounds().x, box.y - view.bounds().y};
    inner.clip = view.clipsToBounds() ? shown : place.clip;
    // Its subviews' pixels show what they are drawn in: its opacity, its clip's shape, the
    // colour its background leaves them to start with.
    inner.context = print;
    // Subviews keep their order up to the first that moved; from there each may now lie above
    // or below another, which no sum of its own shows.
    inner.moved = place.moved || !known;
    const std::vector<std::uint64_t>* order = known ? &before->second.subviews : nullptr;
    const auto subviews = view.subviews();
    for (size_t i = 0; i < subviews.size(); ++i) {
        if (!inner.moved && (i >= order->size() || (*order)[i] != subviews[i]->id()))
            inner.moved = true;
        visit(*subviews[i], inner, false);
    }
    seen_[view.id()] = std::move(record);
}

void WindowDamage::damageSteps(const std::vector<Step>& before, const std::vector<Step>& now) {
    size_t first = 0;
    while (first < before.size() && first < now.size() && before[first].print == now[first].print)
        ++first;
    for (size_t i = first; i < before.size(); ++i) damage(before[i].box);
    for (size_t i = first; i < now.size(); ++i) damage(now[i].box);
}

void WindowDamage::damage(const gfx::Rect& box) {
    if (box.isEmpty() || tile_ <= 0) return;
    // Whole pixels around the box, and one more for the edges' smoothing.
    const auto first = [&](double v) { return static_cast<int>(std::floor(v * scale_)) - 1; };
    const auto last = [&](double v) { return static_cast<int>(std::ceil(v * scale_)) + 1; };
    const int left = std::clamp(first(box.x) / tile_, 0, columns_ - 1);
    const int right = std::clamp((last(box.maxX()) - 1) / tile_, 0, columns_ - 1);
    const int top = std::clamp(first(box.y) / tile_, 0, rows_ - 1);
    const int bottom = std::clamp((last(box.maxY()) - 1) / tile_, 0, rows_ - 1);
    if (first(box.x) >= columns_ * tile_ || first(box.y) >= rows_ * tile_ ||
        last(box.maxX()) <= 0 || last(box.maxY()) <= 0)
        return;
    for (int r = top; r <= bottom; ++r)
        std::fill(damaged_.begin() + static_cast<long>(r) * columns_ + left,
                  damaged_.begin() + static_cast<long>(r) * columns_ + right + 1, 1);
}

}  // namespace ui
