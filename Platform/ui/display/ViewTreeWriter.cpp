#include "Platform/ui/display/ViewTreeWriter.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string_view>
#include <typeinfo>

#include "Platform/foundation/DeviceFeeds.h"
#include "Platform/foundation/SystemSounds.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/ActivityIndicatorView.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/DatePicker.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/PickerViewDelegate.h"
#include "Platform/ui/ProgressView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/TextView.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/display/DisplayFiles.h"

namespace ui {
namespace {

using nlohmann::json;

// Keys of pictures are digests of their bytes, so the page may cache a key's picture forever.
std::uint64_t fnv1a(const unsigned char* data, size_t size) {
    std::uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < size; ++i) {
        h ^= data[i];
        h *= 1099511628211ull;
    }
    return h;
}

std::string hex(std::uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

std::string digestOf(const std::string& bytes) {
    return hex(fnv1a(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
}

// Halves and quarters of a point are kept; finer noise would only make trees differ.
double rounded(double v) {
    return std::round(v * 100) / 100;
}

json rect(const gfx::Rect& r) {
    return json::array({rounded(r.x), rounded(r.y), rounded(r.width), rounded(r.height)});
}

json font(const gfx::Font& f) {
    json out = {{"size", rounded(f.size)}};
    if (f.bold) out["bold"] = true;
    if (f.italic) out["italic"] = true;
    return out;
}

std::string css(const gfx::Color& c) {
    auto byte = [](double v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
    };
    char buf[64];
    std::snprintf(buf, sizeof buf, "rgba(%d,%d,%d,%.3g)", byte(c.red), byte(c.green), byte(c.blue),
                  std::clamp(c.alpha, 0.0, 1.0));
    return buf;
}

const char* alignment(gfx::TextAlignment a) {
    switch (a) {
        case gfx::TextAlignment::Center:
            return "center";
        case gfx::TextAlignment::Right:
            return "right";
        default:
            return "left";
    }
}

const char* kindOf(View& v) {
    if (dynamic_cast<Window*>(&v)) return "window";
    if (dynamic_cast<Label*>(&v)) return "label";
    if (dynamic_cast<Button*>(&v)) return "button";
    if (dynamic_cast<ImageView*>(&v)) return "image";
    if (dynamic_cast<TextField*>(&v)) return "field";
    if (dynamic_cast<TextView*>(&v)) return "textview";
    if (dynamic_cast<Switch*>(&v)) return "switch";
    if (dynamic_cast<SegmentedControl*>(&v)) return "segments";
    if (dynamic_cast<PickerView*>(&v)) return "picker";
    if (dynamic_cast<DatePicker*>(&v)) return "date";
    if (dynamic_cast<WebView*>(&v)) return "web";
    if (dynamic_cast<ActivityIndicatorView*>(&v)) return "spinner";
    if (dynamic_cast<ProgressView*>(&v)) return "progress";
    if (dynamic_cast<TableView*>(&v)) return "table";
    if (dynamic_cast<ScrollView*>(&v)) return "scroll";
    return "view";
}

// The page builds the kinds above from their state; other classes paint themselves (charts,
// bars, cells, alert boxes), and the page shows that painting as a picture.
bool paintsItself(View& v, const std::string& kind) {
    if (kind != "view" && kind != "table" && kind != "scroll") return false;
    const std::type_info& t = typeid(v);
    return t != typeid(View) && t != typeid(ScrollView) && t != typeid(TableView);
}

// [top, left, bottom, right], or null when all are 0.
json insets(const gfx::EdgeInsets& e) {
    if (e == gfx::EdgeInsets{}) return nullptr;
    return json::array({rounded(e.top), rounded(e.left), rounded(e.bottom), rounded(e.right)});
}

json runs(const AttributedString& text) {
    json out = json::array();
    for (const auto& r : text.runs) {
        json run = {{"text", r.text}};
        if (r.font) run["font"] = font(*r.font);
        if (r.color) run["color"] = css(*r.color);
        out.push_back(std::move(run));
    }
    return out;
}

}  // namespace

long long ViewTreeWriter::idOf(const View& view) {
    auto [it, added] = ids_.try_emplace(&view, nextId_);
    if (added) ++nextId_;
    views_[it->second] = &view;
    return it->second;
}

ViewTreeWriter::Result ViewTreeWriter::write(Window& window) {
    window.layoutIfNeeded();
    Result out;
    ++writes_;
    views_.clear();
    json root = node(window, out);
    // Views that left the window lose their ids and their cached paintings.
    std::erase_if(ids_, [this](const auto& item) {
        auto it = views_.find(item.second);
        return it == views_.end() || it->second != item.first;
    });
    std::erase_if(drawings_, [this](const auto& item) { return !ids_.count(item.first); });
    std::erase_if(pictures_, [](const auto& item) { return item.second.image.expired(); });

    const auto& app = Application::shared();
    out.tree = {
        {"screen",
         {{"width", rounded(window.frame().width)},
          {"height", rounded(window.frame().height)},
          {"scale", Device::screenScale()},
          {"orientation", static_cast<int>(app.interfaceOrientation())},
          {"statusBarHidden", app.isStatusBarHidden()}}},
        {"keyboard",
         {{"visible", window.isKeyboardVisible()}, {"height", rounded(Device::keyboardHeight())}}},
        {"root", std::move(root)},
        {"opened", openedAddresses()},
        {"devices", fnd::DeviceFeeds::shared().describe()},
        {"sounds", playedSounds()},
    };
    return out;
}

// The addresses the program opened outside itself, latest last.
json ViewTreeWriter::openedAddresses() {
    constexpr size_t kShown = 5;
    const auto& urls = Application::shared().openedURLs();
    const size_t from = urls.size() > kShown ? urls.size() - kShown : 0;
    return json(std::vector<std::string>(urls.begin() + static_cast<long>(from), urls.end()));
}

json ViewTreeWriter::playedSounds() {
    constexpr size_t kShown = 5;
    const auto& plays = fnd::SystemSounds::shared().played();
    const size_t from = plays.size() > kShown ? plays.size() - kShown : 0;
    json out = json::array();
    for (size_t i = from; i < plays.size(); ++i)
        out.push_back({{"file", plays[i].file.filename().string()}, {"time", plays[i].time}});
    return out;
}

// A page's own files come through the display: "base" is the served folder of an HTML text's
// base address, "src" the served file of a page loaded from a file.
void ViewTreeWriter::describeWeb(WebView& web, json& n) const {
    n["html"] = web.html();
    // The page's own changes since it loaded, made in the browser's copy without reloading it.
    if (!web.innerHTMLById().empty()) n["inner"] = web.innerHTMLById();
    n["baseURL"] = web.baseURL();
    n["url"] = web.url();
    n["title"] = web.title();
    // Where the page is to be scrolled once it has loaded in the browser.
    n["scrollY"] = web.scrollView().contentOffset().y;
    if (!files_) return;
    if (!web.html().empty()) {
        if (auto base = files_->servedPath(web.baseURL())) {
            n["base"] = *base;
            n["html"] = files_->withServedSources(web.html(), *base);
        }
    } else if (auto src = files_->servedPath(web.url())) {
        n["src"] = *src;
    }
}

View* ViewTreeWriter::viewWithId(Window& window, long long id) const {
    auto it = views_.find(id);
    if (it == views_.end()) return nullptr;
    const View* wanted = it->second;
    View* found = nullptr;
    std::function<void(View&)> visit = [&](View& v) {
        if (&v == wanted) found = &v;
        for (const auto& s : v.subviews()) {
            if (!found) visit(*s);
        }
    };
    visit(window);
    return found;
}

json ViewTreeWriter::node(View& view, Result& out) {
    const std::string kind = kindOf(view);
    json n = {{"id", idOf(view)},
              {"type", view.typeName()},
              {"kind", kind},
              {"frame", rect(view.frame())}};
    if (!view.identifier().empty()) n["name"] = view.identifier();
    if (view.tag()) n["tag"] = view.tag();
    if (view.isHidden()) {
        n["hidden"] = true;
        return n;
    }
    const gfx::Rect b = view.bounds();
    if (b.x != 0 || b.y != 0) n["origin"] = json::array({rounded(b.x), rounded(b.y)});
    if (view.alpha() < 1) n["alpha"] = rounded(view.alpha());
    if (!view.backgroundColor().isClear()) n["background"] = color(view.backgroundColor(), out);
    if (view.clipsToBounds()) n["clips"] = true;
    if (!view.isUserInteractionEnabled()) n["touchable"] = false;
    const Layer& layer = view.layer();
    if (layer.cornerRadius > 0) n["cornerRadius"] = rounded(layer.cornerRadius);
    if (layer.borderWidth > 0)
        n["border"] = {{"width", rounded(layer.borderWidth)}, {"color", css(layer.borderColor)}};
    if (auto* c = dynamic_cast<Control*>(&view)) {
        if (!c->isEnabled()) n["enabled"] = false;
        if (c->isSelected()) n["selected"] = true;
        if (c->isHighlighted()) n["highlighted"] = true;
    }
    if (paintsItself(view, kind)) {
        if (auto key = ownDrawing(view, out); !key.empty()) n["drawing"] = key;
    }
    describeKind(view, n, out);
    if (auto* alert = dynamic_cast<AlertController*>(view.viewController())) {
        // The buttons are painted by the box: their frames (in the view's content, as its
        // children's) say where a finger answers with each.
        json actions = json::array();
        for (size_t i = 0; i < alert->actions().size(); ++i) {
            const auto& a = alert->actions()[i];
            actions.push_back({{"title", a.title},
                               {"style", static_cast<int>(a.style)},
                               {"frame", rect(alert->actionFrame(i))}});
        }
        n["alert"] = {{"title", alert->alertTitle()},
                      {"message", alert->message()},
                      {"messageFrame", rect(alert->messageFrame())},
                      {"sheet", alert->preferredStyle() == AlertController::Style::ActionSheet},
                      {"actions", std::move(actions)}};
    }
    // A web view's page stands for its content; its own scroll view holds nothing to show.
    if (kind == "web") return n;
    json children = json::array();
    for (const auto& sub : view.subviews()) children.push_back(node(*sub, out));
    if (!children.empty()) n["children"] = std::move(children);
    return n;
}

void ViewTreeWriter::describeKind(View& view, json& n, Result& out) {
    if (auto* l = dynamic_cast<Label*>(&view)) {
        if (!l->attributedText().empty()) {
            n["runs"] = runs(l->attributedText());
        } else {
            n["text"] = l->text();
        }
        n["font"] = font(l->fittedFont());
        n["color"] =
            css(l->isHighlighted() && l->highlightedTextColor() ? *l->highlightedTextColor()
                                                                : l->textColor());
        n["align"] = alignment(l->textAlignment());
        n["lines"] = l->numberOfLines();
        if (l->lineBreakMode() == gfx::LineBreakMode::WordWrap ||
            l->lineBreakMode() == gfx::LineBreakMode::CharWrap) {
            n["wraps"] = true;
        }
        if (l->shadowColor()) {
            n["shadow"] = {{"color", css(*l->shadowColor())},
                           {"dx", l->shadowOffset().width},
                           {"dy", l->shadowOffset().height}};
        }
        if (!l->isEnabled()) n["enabled"] = false;
    } else if (auto* b = dynamic_cast<Button*>(&view)) {
        const unsigned state = b->state();
        if (auto attributed = b->attributedTitle(state); attributed && !attributed->empty()) {
            n["runs"] = runs(*attributed);
        } else {
            n["title"] = b->currentTitle();
        }
        n["titleColor"] = css(b->titleColor(state));
        n["font"] = font(b->titleLabel().font());
        if (auto image = b->currentImage()) n["image"] = picture(image, out);
        if (auto bg = b->currentBackgroundImage()) n["backgroundImage"] = picture(bg, out);
        n["hAlign"] = static_cast<int>(b->contentHorizontalAlignment());
        if (auto in = insets(b->contentEdgeInsets()); !in.is_null()) n["insets"] = in;
        if (auto in = insets(b->imageEdgeInsets()); !in.is_null()) n["imageInsets"] = in;
        if (auto in = insets(b->titleEdgeInsets()); !in.is_null()) n["titleInsets"] = in;
    } else if (auto* iv = dynamic_cast<ImageView*>(&view)) {
        auto shown =
            iv->isHighlighted() && iv->highlightedImage() ? iv->highlightedImage() : iv->image();
        if (shown) n["image"] = picture(shown, out);
        n["contentMode"] = static_cast<int>(iv->contentMode());
    } else if (auto* f = dynamic_cast<TextField*>(&view)) {
        n["text"] = f->text();
        n["placeholder"] = f->placeholder();
        n["font"] = font(f->fittedFont());
        if (f->leftView() || f->rightView()) n["textRect"] = rect(f->textRect());
        n["color"] = css(f->textColor());
        n["align"] = alignment(f->textAlignment());
        n["borderStyle"] = static_cast<int>(f->borderStyle());
        n["keyboard"] = static_cast<int>(f->keyboardType());
        if (f->isSecureTextEntry()) n["secure"] = true;
        if (f->isEditing()) n["editing"] = true;
    } else if (auto* t = dynamic_cast<TextView*>(&view)) {
        n["text"] = t->text();
        n["font"] = font(t->font());
        n["color"] = css(t->textColor());
        n["align"] = alignment(t->textAlignment());
        n["editable"] = t->isEditable();
        if (t->isEditing()) n["editing"] = true;
    } else if (auto* s = dynamic_cast<Switch*>(&view)) {
        n["on"] = s->isOn();
        n["onTint"] = css(s->onTintColor());
    } else if (auto* sc = dynamic_cast<SegmentedControl*>(&view)) {
        json segments = json::array();
        for (int i = 0; i < sc->numberOfSegments(); ++i) {
            json seg = {{"frame", rect(sc->segmentFrame(i))}, {"enabled", sc->isEnabled(i)}};
            if (auto title = sc->title(i)) seg["title"] = *title;
            if (auto image = sc->image(i)) seg["image"] = picture(image, out);
            const unsigned state = sc->segmentState(i);
            seg["titleColor"] = css(sc->titleColor(state));
            if (auto bg = sc->backgroundImage(state)) seg["backgroundImage"] = picture(bg, out);
            if (i > 0) {
                if (auto d = sc->dividerImage(sc->segmentState(i - 1), state)) {
                    seg["divider"] = picture(d, out);
                }
            }
            segments.push_back(std::move(seg));
        }
        n["segments"] = std::move(segments);
        n["selectedIndex"] = sc->selectedSegmentIndex();
        n["tint"] = css(sc->tintColor());
    } else if (auto* p = dynamic_cast<PickerView*>(&view)) {
        json components = json::array();
        for (int c = 0; c < p->numberOfComponents(); ++c) {
            json rows = json::array();
            for (int r = 0; r < p->numberOfRows(c); ++r) {
                std::optional<std::string> title;
                if (p->delegate()) title = p->delegate()->titleForRow(*p, r, c);
                rows.push_back(title.value_or("?"));
            }
            components.push_back({{"rows", std::move(rows)}, {"selected", p->selectedRow(c)}});
        }
        n["components"] = std::move(components);
    } else if (auto* d = dynamic_cast<DatePicker*>(&view)) {
        n["mode"] = static_cast<int>(d->mode());
        n["date"] = d->date();
        if (d->minimumDate()) n["minimumDate"] = *d->minimumDate();
        if (d->maximumDate()) n["maximumDate"] = *d->maximumDate();
        n["minuteInterval"] = d->minuteInterval();
        n["countDownDuration"] = d->countDownDuration();
    } else if (auto* w = dynamic_cast<WebView*>(&view)) {
        describeWeb(*w, n);
    } else if (auto* a = dynamic_cast<ActivityIndicatorView*>(&view)) {
        n["animating"] = a->isAnimating();
        n["color"] = css(a->color());
        n["large"] = a->style() == ActivityIndicatorView::Style::WhiteLarge;
    } else if (auto* p = dynamic_cast<ProgressView*>(&view)) {
        n["progress"] = p->progress();
        n["tint"] = css(p->progressTintColor());
        n["track"] = css(p->trackTintColor());
    }
    if (auto* sv = dynamic_cast<ScrollView*>(&view)) {
        n["contentSize"] =
            json::array({rounded(sv->contentSize().width), rounded(sv->contentSize().height)});
        if (sv->isScrollEnabled()) n["scrolls"] = true;
    }
    if (auto* cell = dynamic_cast<TableViewCell*>(&view)) {
        if (cell->isSelected()) n["selected"] = true;
        if (cell->isHighlighted()) n["highlighted"] = true;
    }
}

json ViewTreeWriter::picture(const std::shared_ptr<gfx::Image>& image, Result& out) {
    auto it = pictures_.find(image.get());
    if (it == pictures_.end() || it->second.image.lock() != image) {
        Picture p;
        p.image = image;
        auto png = image->pngData();
        p.png = std::make_shared<const std::string>(png.value_or(std::string{}));
        p.key = digestOf(*p.png);
        it = pictures_.insert_or_assign(image.get(), std::move(p)).first;
    }
    out.images[it->second.key] = it->second.png;
    json j = {{"src", it->second.key},
              {"width", rounded(image->size().width)},
              {"height", rounded(image->size().height)}};
    if (image->isStretchable()) {
        j["caps"] = json::array({image->leftCapWidth(), image->topCapHeight()});
        j["scale"] = image->scale();
    }
    return j;
}

json ViewTreeWriter::color(const gfx::Color& c, Result& out) {
    if (c.pattern) {
        // Patterns are immutable pictures held by the colour; the writer's cache needs a
        // mutable handle only to look it up.
        auto image = std::const_pointer_cast<gfx::Image>(c.pattern);
        return {{"pattern", picture(image, out)}};
    }
    return css(c);
}

// Painting is the costly part of a tree. A view's painting is made again when it asked to be
// redrawn, changed its bounds or its control or cell state, and otherwise now and then, for
// classes that change their looks without asking.
std::string ViewTreeWriter::ownDrawing(View& view, Result& out) {
    constexpr long long kRepaintEvery = 10;
    const gfx::Rect b = view.bounds();
    if (b.width < 1 || b.height < 1) return {};
    std::string basis = std::to_string(view.displayRequests()) + rect(b).dump();
    if (auto* c = dynamic_cast<Control*>(&view)) basis += "c" + std::to_string(c->state());
    if (auto* cell = dynamic_cast<TableViewCell*>(&view)) {
        basis += "t" + std::to_string(cell->isSelected()) + std::to_string(cell->isHighlighted()) +
                 std::to_string(cell->isEditing());
    }
    Drawing& d = drawings_[&view];
    if (d.basis != basis || writes_ - d.madeAt >= kRepaintEvery) {
        d.basis = std::move(basis);
        d.madeAt = writes_;
        gfx::Canvas canvas(b.size(), Device::screenScale());
        canvas.translate(-b.x, -b.y);
        canvas.clipToRect(b);
        view.drawRect(canvas, b);
        auto image = canvas.makeImage();
        cairo_surface_t* s = image->surface();
        cairo_surface_flush(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        const size_t size = static_cast<size_t>(cairo_image_surface_get_stride(s)) *
                            cairo_image_surface_get_height(s);
        const std::string_view pixels(reinterpret_cast<const char*>(data), data ? size : 0);
        if (pixels.find_first_not_of('\0') == std::string_view::npos) {
            d.key.clear();
            d.png.reset();
        } else if (const size_t digest = std::hash<std::string_view>{}(pixels);
                   digest != d.pixelsDigest || !d.png) {
            auto png = image->pngData();
            d.pixelsDigest = digest;
            d.png = png ? std::make_shared<const std::string>(std::move(*png)) : nullptr;
            d.key = d.png ? digestOf(*d.png) : std::string();
        }
    }
    if (d.png) out.images[d.key] = d.png;
    return d.key;
}

}  // namespace ui
