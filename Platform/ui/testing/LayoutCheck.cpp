#include "Platform/ui/testing/LayoutCheck.h"

#include <cxxabi.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <tuple>
#include <typeinfo>
#include <unordered_map>

#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/FontCoverage.h"
#include "Platform/graphics/Image.h"
#include "Platform/graphics/TextMeasurer.h"
#include "Platform/graphics/TextWatcher.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Control.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationBar.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/PopoverBackdrop.h"
#include "Platform/ui/PopoverView.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TableViewCell.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/TextView.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/InkContrast.h"
#include "Platform/ui/testing/LocaleForms.h"
#include "Platform/ui/testing/WordSources.h"

namespace ui::testing {

struct LayoutCheck::Demands {
    std::optional<WordSources> words;
    std::optional<LocaleForms> forms;
    double contrast = 0;
    double largeContrast = 0;
    // What `forms` found on each page read (by the hash of its text): a walk reads one page in
    // many states, and a page can be megabytes.
    mutable std::unordered_map<size_t, std::string> pageForms;
};

namespace {

using Rule = LayoutFinding::Rule;

// How far a control may reach past what holds it, and a line past its clip sideways, before a
// person notices (anti-aliasing and rounding).
constexpr double kSlack = 2;
// A line's box holds its leading: this share of its height, top and bottom, may be clipped or
// lie over a neighbour's without the letters being touched.
constexpr double kLeading = 0.15;
// A button's title closer than this to the edge the button draws touches it.
constexpr double kEdgeGap = 2;
// Pixels per point of the shape a button draws, read for the edge rule.
constexpr double kShapeScale = 2;
// Text and background closer than this contrast ratio read as one colour.
constexpr double kMinContrast = 1.3;
// What ends a text cut short.
const std::string kEllipsis = "\xE2\x80\xA6";

std::string controllerName(const ViewController& c) {
    int status = 0;
    char* plain = abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : typeid(c).name();
    std::free(plain);
    if (name.rfind("ui::", 0) == 0) name = name.substr(4);
    return name;
}

// The screen a view belongs to: the top screen when it is a navigation controller's.
std::string screenOf(const View& view) {
    for (const View* v = &view; v; v = v->superview()) {
        const ViewController* c = v->viewController();
        if (!c) continue;
        if (auto* nav = dynamic_cast<const NavigationController*>(c);
            nav && nav->topViewController())
            c = nav->topViewController();
        return controllerName(*c);
    }
    return "Window";
}

std::string frameText(const gfx::Rect& r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%g,%g %gx%g)", std::round(r.x * 2) / 2,
                  std::round(r.y * 2) / 2, std::round(r.width * 2) / 2,
                  std::round(r.height * 2) / 2);
    return buf;
}

gfx::Rect windowRect(const View& v) {
    return v.superview() ? v.superview()->convertRectTo(v.frame(), nullptr) : v.frame();
}

std::string nameOf(const View& v) {
    std::string n = v.typeName();
    if (!v.identifier().empty()) n += " '" + v.identifier() + "'";
    if (v.tag()) n += " tag " + std::to_string(v.tag());
    return n + " " + frameText(windowRect(v));
}

bool isBlank(const std::string& text) {
    return text.find_first_not_of(" \t\n") == std::string::npos;
}

// Whether `inner` lies in `outer`, give or take `dx` sideways and `dy` up and down.
bool within(const gfx::Rect& inner, const gfx::Rect& outer, double dx, double dy) {
    return inner.x >= outer.x - dx && inner.maxX() <= outer.maxX() + dx &&
           inner.y >= outer.y - dy && inner.maxY() <= outer.maxY() + dy;
}

// True when nine in ten of the pixels behind the text look the same with the text drawn over.
bool blendsIn(const gfx::DrawnText& line) {
    if (line.under.empty() || line.color.pattern) return false;
    size_t alike = 0;
    for (const auto& p : line.under) {
        if (InkContrast::between(InkContrast::laidOver(line.color, p), p) < kMinContrast) ++alike;
    }
    return alike * 10 >= line.under.size() * 9;
}

// The contrast of the text's colour, laid over what lies under it, against that.
InkContrast inkContrast(const gfx::DrawnText& line) {
    if (line.color.pattern) return {};
    return InkContrast::over(line.color, line.under);
}

// A view a person types into: what it shows is theirs.
bool typedIn(const View& view) {
    for (const View* v = &view; v; v = v->superview()) {
        if (dynamic_cast<const TextField*>(v) || dynamic_cast<const TextView*>(v)) return true;
    }
    return false;
}

// A control or label switched off, or a segment of several switched off under its title: its
// faint text says that it does nothing now.
bool disabled(const View& view, const gfx::Rect& text) {
    if (auto* l = dynamic_cast<const Label*>(&view); l && !l->isEnabled()) return true;
    for (const View* v = &view; v; v = v->superview()) {
        if (auto* c = dynamic_cast<const Control*>(v); c && !c->isEnabled()) return true;
    }
    auto* segments = dynamic_cast<const SegmentedControl*>(&view);
    if (!segments) return false;
    const gfx::Rect at = windowRect(*segments);
    for (int i = 0; i < segments->numberOfSegments(); ++i) {
        gfx::Rect r = segments->segmentFrame(i);
        r.x += at.x;
        r.y += at.y;
        if (r.contains(text.center())) return !segments->isEnabled(i);
    }
    return false;
}

// Whether a page, with the style sheets it links from its folder, sets the colour of its text.
bool declaresTextColour(const WebView& web) {
    std::string page = web.currentHTML();
    std::string base = web.baseURL();
    if (base.rfind("file://", 0) == 0) base = base.substr(7);
    for (size_t at = page.find("href="); at != std::string::npos; at = page.find("href=", at + 5)) {
        const char quote = at + 5 < page.size() ? page[at + 5] : 0;
        const size_t end = page.find(quote, at + 6);
        if ((quote != '"' && quote != '\'') || end == std::string::npos) continue;
        const std::string href = page.substr(at + 6, end - at - 6);
        if (!href.ends_with(".css") || base.empty()) continue;
        std::ifstream in(std::filesystem::path(base).parent_path() / href);
        if (!in && std::filesystem::is_directory(base)) in.open(std::filesystem::path(base) / href);
        page += std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string lower = page;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (lower.find(" text=") != std::string::npos) return true;
    for (size_t at = lower.find("color"); at != std::string::npos;
         at = lower.find("color", at + 5)) {
        const bool named = at == 0 || !(std::isalnum(static_cast<unsigned char>(lower[at - 1])) ||
                                        lower[at - 1] == '-');
        size_t after = at + 5;
        while (after < lower.size() && lower[after] == ' ') ++after;
        if (named && after < lower.size() && lower[after] == ':') return true;
    }
    return false;
}

bool insideWebView(const View& view) {
    for (const View* v = &view; v; v = v->superview()) {
        if (dynamic_cast<const WebView*>(v)) return true;
    }
    return false;
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The lower-case words of four ASCII letters or more, and how many words of four letters or
// more of any script the text has.
std::vector<std::string> asciiWords(const std::string& text, size_t* allWords = nullptr) {
    std::vector<std::string> out;
    size_t all = 0;
    std::string word;
    size_t letters = 0;
    bool ascii = true;
    const auto end = [&] {
        if (letters >= 4) {
            ++all;
            if (ascii) out.push_back(word);
        }
        word.clear();
        letters = 0;
        ascii = true;
    };
    for (size_t i = 0; i <= text.size(); ++i) {
        const unsigned char c = i < text.size() ? text[i] : ' ';
        if (std::isalpha(c)) {
            word += static_cast<char>(std::tolower(c));
            ++letters;
        } else if (c >= 0x80) {
            ascii = false;
            if ((c & 0xC0) != 0x80) ++letters;
        } else {
            end();
        }
    }
    if (allWords) *allWords = all;
    return out;
}

// Views whose texts are titles, captions and messages (charts draw their own small numbers).
bool readsAsWords(const View& v) {
    if (dynamic_cast<const Label*>(&v) || dynamic_cast<const Button*>(&v) ||
        dynamic_cast<const SegmentedControl*>(&v) || dynamic_cast<const NavigationBar*>(&v))
        return true;
    for (const View* p = &v; p; p = p->superview()) {
        if (dynamic_cast<const AlertController*>(p->viewController())) return true;
    }
    return false;
}

const TableViewCell* cellOf(const View& v) {
    for (const View* p = &v; p; p = p->superview()) {
        if (auto* cell = dynamic_cast<const TableViewCell*>(p)) return cell;
    }
    return nullptr;
}

// A line of text as drawn, with the view that drew it.
struct Text {
    gfx::DrawnText line;
    const View* owner = nullptr;
    int seq = 0;
    // The visible rectangles of the scroll views around it, outermost first.
    std::vector<gfx::Rect> viewports;
    gfx::Rect visible;
};

// An opaque background, which hides what was drawn before it.
struct Cover {
    gfx::Rect rect;
    int seq = 0;
    // Hides only the texts of scroll views: a list scrolled under a bar.
    bool scrolledOnly = false;
};

// Draws the window as View::drawHierarchy does, knowing which view draws each text.
class Painter final : public gfx::TextWatcher {
  public:
    explicit Painter(gfx::Canvas& canvas) : canvas_(canvas) { gfx::setTextWatcher(this); }
    ~Painter() override { gfx::setTextWatcher(nullptr); }
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    void paint(View& v, const gfx::Rect& clip);
    void willDrawText(const gfx::DrawnText& line) override {
        texts.push_back({line, current_, seq_++, viewports_, {}});
    }

    std::vector<Text> texts;
    std::vector<Cover> covers;

  private:
    gfx::Canvas& canvas_;
    const View* current_ = nullptr;
    int seq_ = 0;
    std::vector<gfx::Rect> viewports_;
};

void Painter::paint(View& v, const gfx::Rect& clip) {
    if (v.isHidden() || v.alpha() <= 0.01) return;
    const gfx::Rect frame = windowRect(v);
    // A screen presented over others, and a view laid over the screens (a menu, a hint, a
    // dimmed background), hide what lies under them: only what they leave free is seen.
    const ViewController* c = v.viewController();
    const bool onTop = (c && c->presentingViewController()) ||
                       (v.superview() == v.window() && v.superview() && !c);
    if (onTop) covers.push_back({frame.intersection(clip), seq_++});
    // The navigation bar's gradient is opaque: a list scrolled up runs on under it, unseen.
    // Anything else under the bar is laid out wrong and stays read.
    if (dynamic_cast<const NavigationBar*>(&v))
        covers.push_back({frame.intersection(clip), seq_++, true});
    const bool layered = v.alpha() < 1;
    if (const auto& bg = v.backgroundColor();
        !bg.isClear() && (bg.pattern || bg.alpha >= 0.9) && !layered)
        covers.push_back({frame.intersection(clip), seq_++});
    const gfx::Rect inner = v.clipsToBounds() ? clip.intersection(frame) : clip;
    auto* scroll = dynamic_cast<ScrollView*>(&v);
    const bool scrolls = scroll && scroll->isScrollEnabled();
    current_ = &v;
    v.drawOwn(canvas_, true, [&] {
        if (scrolls) viewports_.push_back(frame);
        for (const auto& sub : std::vector(v.subviews())) paint(*sub, inner);
        if (scrolls) viewports_.pop_back();
    });
}

std::string textName(const Text& t) {
    return "\"" + t.line.text + "\" of " + nameOf(*t.owner);
}

// The line's box without its leading.
gfx::Rect letters(const gfx::Rect& box) {
    return {box.x, box.y + box.height * kLeading, box.width, box.height * (1 - 2 * kLeading)};
}

// The view whose edge cuts the part of the line that should show: the view itself, a clipping
// ancestor, or the window.
const View* cutter(const Text& t, const gfx::Rect& shown) {
    const double dy = t.line.box.height * kLeading;
    for (const View* v = t.owner; v; v = v->superview()) {
        const bool clips = v == t.owner || v->clipsToBounds() || !v->superview();
        if (clips && !within(shown, windowRect(*v), kSlack, dy)) return v;
    }
    return nullptr;
}

class Checker {
  public:
    Checker(Window& window, const std::set<std::string>& forbidden,
            const LayoutCheck::Reading* reading, const LayoutCheck::Demands* demands,
            gfx::Canvas& canvas)
        : window_(window),
          forbidden_(forbidden),
          reading_(reading),
          demands_(demands),
          canvas_(canvas) {}

    std::vector<LayoutFinding> run() {
        window_.layoutIfNeeded();
        {
            Painter painter(canvas_);
            painter.paint(window_, window_.frame());
            seen_ = visibleTexts(painter);
        }
        for (const Text& t : seen_) checkText(t);
        checkBrokenWords();
        checkOverlaps();
        walkControls(window_);
        checkPresented();
        checkOverlays();
        if (demands_) checkPages(window_);
        return std::move(findings_);
    }

  private:
    void add(Rule rule, const View& view, std::string detail) {
        findings_.push_back({rule, screenOf(view), std::move(detail)});
    }

    static std::vector<Text> visibleTexts(Painter& painter) {
        std::vector<Text> out;
        auto& texts = painter.texts;
        for (size_t i = 0; i < texts.size(); ++i) {
            Text& t = texts[i];
            // A web view's page is shown by the display, not by its own drawing.
            if (!t.owner || isBlank(t.line.text) || insideWebView(*t.owner)) continue;
            // A shadow: the same line drawn again by the same view just after it.
            if (i + 1 < texts.size() && texts[i + 1].owner == t.owner &&
                texts[i + 1].line.text == t.line.text)
                continue;
            t.visible = t.line.box.intersection(t.line.clip);
            if (t.visible.width < 1 || t.visible.height < 1) continue;
            const gfx::Point centre = t.visible.center();
            const bool covered =
                std::any_of(painter.covers.begin(), painter.covers.end(), [&](const Cover& c) {
                    return c.seq > t.seq && c.rect.contains(centre) &&
                           (!c.scrolledOnly || !t.viewports.empty());
                });
            if (!covered) out.push_back(std::move(t));
        }
        return out;
    }

    // A view that shortens its own text with three dots: the line drawn is the start of the
    // text it holds, not the whole of it.
    static bool shortenedWithDots(const Text& t) {
        const std::string& text = t.line.text;
        constexpr std::string_view kDots = "...";
        if (text.size() <= kDots.size() || !text.ends_with(kDots)) return false;
        const std::string held = t.owner->describe();
        const std::string start = text.substr(0, text.size() - kDots.size());
        return held.find(text) == std::string::npos && held.find("\"" + start) != std::string::npos;
    }

    void checkText(const Text& t) {
        const auto& line = t.line;
        if ((line.text.find(kEllipsis) != std::string::npos &&
             t.owner->describe().find(line.text) == std::string::npos) ||
            shortenedWithDots(t)) {
            if (!rowName(t)) add(Rule::Cut, *t.owner, textName(t) + " does not fit its box");
        } else {
            gfx::Rect shown = line.box;
            for (const auto& viewport : t.viewports) shown = shown.intersection(viewport);
            if (!shown.isEmpty() && !within(shown, line.clip, kSlack, line.box.height * kLeading)) {
                const View* by = cutter(t, shown);
                add(Rule::Cut, *t.owner,
                    textName(t) + " at " + frameText(line.box) + " is cut by " +
                        (by ? (by == t.owner ? std::string("its own box") : nameOf(*by))
                            : "a clip " + frameText(line.clip)));
            }
        }
        if (touchesEdge(t)) {
            add(Rule::Edge, *t.owner, textName(t) + " touches the button's edge");
        }
        if (blendsIn(line)) {
            add(Rule::Unreadable, *t.owner, textName(t) + " is drawn in the colour behind it");
        }
        const std::string text = trimmed(line.text);
        if (forbidden_.count(text)) {
            add(Rule::StringKey, *t.owner, textName(t) + " is a key of the string tables");
        }
        if (reading_) checkReading(t, text);
        if (demands_) checkDemands(t, text);
        if (const auto missing = gfx::charactersWithoutGlyph(line.text); !missing.empty()) {
            std::string list;
            for (const auto& c : missing) list += (list.empty() ? "\"" : " \"") + c + "\"";
            add(Rule::Glyph, *t.owner, textName(t) + " has no glyph for " + list);
        }
    }

    // A list row's name longer than its row ends in an ellipsis, as lists show long names (an
    // exercise's, a routine's): the top line of a table cell, unless it is one of the
    // language's own texts.
    bool rowName(const Text& t) const {
        auto* label = dynamic_cast<const Label*>(t.owner);
        const TableViewCell* cell = label ? cellOf(*label) : nullptr;
        if (!reading_ || !cell || reading_->own.count(trimmed(label->text()))) return false;
        const double top = windowRect(*label).y;
        std::function<bool(const View&)> above = [&](const View& v) {
            if (v.isHidden()) return false;
            if (auto* other = dynamic_cast<const Label*>(&v);
                other && other != label && !isBlank(other->text()) && windowRect(v).y < top - 1)
                return true;
            return std::any_of(v.subviews().begin(), v.subviews().end(),
                               [&](const auto& sub) { return above(*sub); });
        };
        return !above(*cell);
    }

    void checkReading(const Text& t, const std::string& text) {
        const double size = t.line.font.size;
        if (size < LayoutCheck::kReadableSize - 0.05 &&
            (readsAsWords(*t.owner) || reading_->own.count(text))) {
            char points[16];
            std::snprintf(points, sizeof points, "%.1f", size);
            add(Rule::Small, *t.owner, textName(t) + " is drawn at " + points + " pt");
        }
        if (!reading_->foreignChecked) return;
        static const char* const kRaw[] = {"%@", "%d", "%s", "%i", "{0}", "{1}", "{2}"};
        const bool raw = std::any_of(std::begin(kRaw), std::end(kRaw), [&](const char* p) {
            return text.find(p) != std::string::npos;
        });
        // A row of a table may show a name of the library, which can be the English word.
        size_t words = 0;
        size_t english = 0;
        if (!cellOf(*t.owner)) {
            for (const auto& w : asciiWords(text, &words))
                english += reading_->englishWords.count(w);
        }
        // One English-looking word alone may be a name ("Kalvora", a user's file).
        if (raw || reading_->english.count(text) || (english >= 2 && english * 2 > words))
            add(Rule::Foreign, *t.owner,
                textName(t) + (raw ? " holds a raw placeholder" : " is English"));
    }

    void checkDemands(const Text& t, const std::string& text) {
        if (demands_->words && !typedIn(*t.owner)) {
            if (const auto words = demands_->words->unlisted(text); !words.empty())
                add(Rule::Unlisted, *t.owner, textName(t) + " has words of no table: " + words);
        }
        if (demands_->forms) {
            if (const auto why = demands_->forms->misformed(text, typedIn(*t.owner)); !why.empty())
                add(Rule::Form, *t.owner, textName(t) + ": " + why);
        }
        if (demands_->contrast > 0 && !disabled(*t.owner, t.line.box)) {
            const auto& font = t.line.font;
            const bool large = font.size >= 18 - 0.05 || (font.bold && font.size >= 14 - 0.05);
            const double floor = large ? demands_->largeContrast : demands_->contrast;
            if (const auto m = inkContrast(t.line); m.ratio < floor)
                add(Rule::Contrast, *t.owner, textName(t) + " " + m.describe(floor));
        }
    }

    // The pages of the web views shown: their dates and numbers, and the colour of their text.
    void checkPages(View& v) {
        if (v.isHidden() || v.alpha() <= 0.01) return;
        if (auto* web = dynamic_cast<WebView*>(&v)) {
            // A page without words (an empty tip) has no text to colour.
            const std::string& shown = web->shownText();
            if (web->html().empty() || isBlank(shown)) return;
            if (demands_->forms) {
                const size_t page = std::hash<std::string>{}(shown);
                auto known = demands_->pageForms.find(page);
                if (known == demands_->pageForms.end())
                    known =
                        demands_->pageForms.emplace(page, demands_->forms->misformed(shown)).first;
                if (const auto& why = known->second; !why.empty())
                    add(Rule::Form, v, "the page of " + nameOf(v) + ": " + why);
            }
            if (demands_->contrast > 0 && !declaresTextColour(*web))
                add(Rule::Contrast, v,
                    "the page of " + nameOf(v) + " does not declare the colour of its text");
            return;
        }
        for (const auto& sub : std::vector(v.subviews())) checkPages(*sub);
    }

    // A title drawn by a button with a background picture or a border, reaching the sides of
    // what the button draws at the title's height: over a rounded end the sides draw in.
    bool touchesEdge(const Text& t) {
        auto* button = dynamic_cast<const Button*>(t.owner);
        if (!button || (!button->currentBackgroundImage() && button->layer().borderWidth <= 0))
            return false;
        const gfx::Rect frame = windowRect(*button);
        const gfx::Rect ink = letters(t.line.box);
        const auto& sides = sidesOf(*button);
        double left = 0;
        double right = frame.width;
        for (int row = std::max(0, static_cast<int>(std::floor((ink.y - frame.y) * kShapeScale)));
             row < std::min(static_cast<int>(sides.size()),
                            static_cast<int>(std::ceil((ink.maxY() - frame.y) * kShapeScale)));
             ++row) {
            if (sides[row].first > sides[row].second) continue;
            left = std::max(left, sides[row].first);
            right = std::min(right, sides[row].second);
        }
        return ink.x < frame.x + left + kEdgeGap || ink.maxX() > frame.x + right - kEdgeGap;
    }

    // Where the button's background picture or border lies on each row of pixels (at
    // kShapeScale): its leftmost and rightmost points, the first above the second on a row it
    // leaves empty.
    using Sides = std::vector<std::pair<double, double>>;
    const Sides& sidesOf(const Button& button) {
        const auto picture = button.currentBackgroundImage();
        const gfx::Size size = button.bounds().size();
        const double radius = picture ? 0 : button.layer().cornerRadius;
        const auto key = std::make_tuple(picture.get(), size.width, size.height, radius);
        if (auto known = shapes_.find(key); known != shapes_.end()) return known->second;
        Sides& sides = shapes_[key];
        if (size.width < 1 || size.height < 1) return sides;
        gfx::Canvas shape(size, kShapeScale);
        const gfx::Rect local{0, 0, size.width, size.height};
        if (picture) {
            shape.drawImage(*picture, local);
        } else {
            shape.setFillColor(gfx::Color::black());
            shape.beginPath();
            shape.addRoundedRect(local, radius);
            shape.fillPath();
        }
        const std::string_view pixels = shape.pixels();
        for (int y = 0; y < shape.pixelHeight(); ++y) {
            const auto* row =
                reinterpret_cast<const std::uint32_t*>(pixels.data() + y * shape.rowBytes());
            int first = shape.pixelWidth();
            int last = -1;
            for (int x = 0; x < shape.pixelWidth(); ++x) {
                if ((row[x] >> 24) < 128) continue;
                first = std::min(first, x);
                last = x;
            }
            sides.emplace_back(first / kShapeScale, (last + 1) / kShapeScale);
        }
        return sides;
    }

    // The character that starts at `start` (up to three bytes of UTF-8).
    static char32_t codePoint(const std::string& utf8, size_t start) {
        const auto byte = [&](size_t i) { return static_cast<unsigned char>(utf8[i]); };
        if (byte(start) < 0xE0 || start + 2 >= utf8.size()) return byte(start);
        return ((byte(start) & 0x0F) << 12) | ((byte(start + 1) & 0x3F) << 6) |
               (byte(start + 2) & 0x3F);
    }
    static char32_t firstCharacter(const std::string& utf8) { return codePoint(utf8, 0); }
    static char32_t lastCharacter(const std::string& utf8) {
        size_t start = utf8.size() - 1;
        while (start > 0 && (static_cast<unsigned char>(utf8[start]) & 0xC0) == 0x80) --start;
        return codePoint(utf8, start);
    }
    // Kana, ideographs and full-width forms.
    static bool japanese(char32_t c) {
        return (c >= 0x3000 && c <= 0x9FFF) || (c >= 0xFF00 && c <= 0xFFEF);
    }

    // A view's line that ends inside a word its next line goes on with: the two lines joined
    // without a space are a part of the view's text.
    void checkBrokenWords() {
        const auto inWord = [](unsigned char c) { return std::isalnum(c) || c >= 0x80; };
        for (size_t i = 0; i + 1 < seen_.size(); ++i) {
            const Text& a = seen_[i];
            const Text& b = seen_[i + 1];
            if (a.owner != b.owner || b.line.box.y < a.line.box.maxY() - 1) continue;
            // An address or a code is broken anywhere on purpose.
            if (auto* label = dynamic_cast<const Label*>(a.owner);
                label && label->lineBreakMode() == gfx::LineBreakMode::CharWrap)
                continue;
            std::string next = b.line.text;
            if (next.size() >= kEllipsis.size() &&
                next.compare(next.size() - kEllipsis.size(), kEllipsis.size(), kEllipsis) == 0)
                next.resize(next.size() - kEllipsis.size());
            if (a.line.text.empty() || next.empty() || !inWord(a.line.text.back()) ||
                !inWord(next.front()))
                continue;
            // Japanese lines break between any two characters.
            if (japanese(lastCharacter(a.line.text)) || japanese(firstCharacter(next))) continue;
            if (a.owner->describe().find(a.line.text + next) != std::string::npos)
                add(Rule::BrokenWord, *a.owner,
                    textName(a) + " and \"" + b.line.text + "\" break a word across two lines");
        }
    }

    // The visible letters of a line without the spaces at its ends, which are room, not ink.
    static gfx::Rect inkOf(const Text& t) {
        const std::string& text = t.line.text;
        const size_t first = text.find_first_not_of(' ');
        if (first == std::string::npos) return {};
        const size_t last = text.find_last_not_of(' ');
        const auto& m = gfx::textMeasurer();
        const double lead = m.width(text.substr(0, first), t.line.font);
        const double trail = m.width(text.substr(last + 1), t.line.font);
        gfx::Rect ink = letters(t.line.box);
        ink.x += lead;
        ink.width = std::max(0.0, ink.width - lead - trail);
        return ink.intersection(letters(t.visible));
    }

    // Two lines of one label, button or field: the runs of its one text, drawn one after the
    // other on the line.
    static bool runsOfOneText(const Text& a, const Text& b) {
        const View* v = a.owner;
        return v == b.owner && (dynamic_cast<const Label*>(v) || dynamic_cast<const Button*>(v) ||
                                dynamic_cast<const TextField*>(v));
    }

    void checkOverlaps() {
        std::set<std::pair<const View*, const View*>> told;
        for (size_t i = 0; i < seen_.size(); ++i) {
            for (size_t j = i + 1; j < seen_.size(); ++j) {
                const Text& a = seen_[i];
                const Text& b = seen_[j];
                const gfx::Rect la = letters(a.visible);
                const gfx::Rect lb = letters(b.visible);
                const gfx::Rect both = la.intersection(lb);
                if (both.width > 1 && both.height > 1) {
                    if (!told.insert({a.owner, b.owner}).second) continue;
                    add(Rule::Overlap, *b.owner,
                        textName(a) + " and " + textName(b) + " overlap at " + frameText(both));
                    continue;
                }
                // Side by side on one line: the letters share rows, and what lies between them
                // (spaces at a line's ends among it) is less than the gap.
                const gfx::Rect ia = inkOf(a);
                const gfx::Rect ib = inkOf(b);
                const double rows = std::min(ia.maxY(), ib.maxY()) - std::max(ia.y, ib.y);
                const double gap = std::max(ia.x, ib.x) - std::min(ia.maxX(), ib.maxX());
                if (rows <= 1 || gap >= LayoutCheck::kTextGap - 0.05 || runsOfOneText(a, b))
                    continue;
                if (!told.insert({a.owner, b.owner}).second) continue;
                char points[16];
                std::snprintf(points, sizeof points, "%.1f", std::max(0.0, gap));
                add(Rule::Crowded, *b.owner,
                    textName(a) + " and " + textName(b) + " lie " + points + " pt apart");
            }
        }
    }

    void walkControls(View& v) {
        if (v.isHidden() || v.alpha() <= 0.01) return;
        if (auto* c = dynamic_cast<Control*>(&v);
            c && v.frame().width >= 1 && v.frame().height >= 1) {
            checkControl(*c);
        }
        for (const auto& sub : std::vector(v.subviews())) walkControls(*sub);
    }

    void checkControl(Control& c) {
        for (const View* p = c.superview(); p && p != &window_; p = p->superview()) {
            if (p->frame().width < 0.5 || p->frame().height < 0.5) {
                add(Rule::ZeroParent, c, nameOf(c) + " lies in " + nameOf(*p));
                return;
            }
        }
        const ScrollView* scroll = nullptr;
        for (const View* p = c.superview(); p && !scroll; p = p->superview()) {
            if (auto* s = dynamic_cast<const ScrollView*>(p); s && s->isScrollEnabled()) scroll = s;
        }
        if (!scroll) {
            if (!within(windowRect(c), window_.bounds(), kSlack, kSlack))
                add(Rule::Outside, c, nameOf(c) + " reaches outside the window");
            return;
        }
        // What scrolling can bring into view.
        const gfx::EdgeInsets& in = scroll->contentInset();
        const gfx::Rect content{
            -in.left, -in.top,
            std::max(scroll->contentSize().width, scroll->bounds().width) + in.left + in.right,
            std::max(scroll->contentSize().height, scroll->bounds().height) + in.top + in.bottom};
        if (!within(c.superview()->convertRectTo(c.frame(), scroll), content, kSlack, kSlack))
            add(Rule::Outside, c,
                nameOf(c) + " lies outside what " + nameOf(*scroll) + " scrolls to");
    }

    // A button a finger reaches in the view, or none.
    const Button* reachableButton(View& v) {
        if (v.isHidden() || v.alpha() <= 0.01 || !v.isUserInteractionEnabled()) return nullptr;
        if (auto* b = dynamic_cast<Button*>(&v);
            b && b->isEnabled() && v.frame().width >= 1 && v.frame().height >= 1) {
            const View* hit = window_.hitTest(windowRect(v).center());
            if (hit && hit->isDescendantOf(b)) return b;
        }
        for (const auto& sub : v.subviews()) {
            if (auto* b = reachableButton(*sub)) return b;
        }
        return nullptr;
    }

    // A view over the whole window that takes the touches (a menu's dimmed background, a
    // stand-in) is a screen too: something on it or above it must close it. A popover closes
    // with a tap beside it.
    void checkOverlays() {
        const auto subs = window_.subviews();
        for (size_t i = 0; i < subs.size(); ++i) {
            View& v = *subs[i];
            if (v.viewController() || v.isHidden() || v.alpha() <= 0.01 ||
                !v.isUserInteractionEnabled() || dynamic_cast<PopoverView*>(&v) ||
                dynamic_cast<PopoverBackdrop*>(&v) || !within(window_.bounds(), v.frame(), 0, 0)) {
                continue;
            }
            bool closable = false;
            for (size_t j = i; j < subs.size() && !closable; ++j)
                closable = reachableButton(*subs[j]) != nullptr;
            if (closable) continue;
            const ViewController* under = window_.rootViewController();
            findings_.push_back({Rule::NoClose,
                                 under && under->isViewLoaded()
                                     ? screenOf(const_cast<ViewController*>(under)->view())
                                     : "Window",
                                 "the " + nameOf(v) +
                                     " over the window has no button a finger "
                                     "reaches"});
        }
    }

    // The top presented screen: closing it brings back the one under it, checked then. A popover
    // over it closes first, with a tap beside it.
    void checkPresented() {
        for (const auto& sub : window_.subviews())
            if (dynamic_cast<PopoverView*>(sub.get()) && !sub->isHidden()) return;
        ViewController* c = window_.rootViewController();
        while (c && c->presentedViewController()) c = c->presentedViewController();
        if (c && c != window_.rootViewController() && c->isViewLoaded()) {
            if (auto* alert = dynamic_cast<AlertController*>(c)) {
                if (alert->actions().empty())
                    add(Rule::NoClose, c->view(),
                        "the alert \"" + alert->alertTitle() + "\" has no button");
            } else if (!reachableButton(c->view())) {
                add(Rule::NoClose, c->view(),
                    "the presented " + nameOf(c->view()) + " has no button a finger reaches");
            }
        }
    }

    Window& window_;
    const std::set<std::string>& forbidden_;
    const LayoutCheck::Reading* reading_;
    const LayoutCheck::Demands* demands_;
    gfx::Canvas& canvas_;
    std::vector<Text> seen_;
    std::vector<LayoutFinding> findings_;
    std::map<std::tuple<const gfx::Image*, double, double, double>, Sides> shapes_;
};

}  // namespace

const char* ruleName(Rule rule) {
    switch (rule) {
        case Rule::Overlap:
            return "overlap";
        case Rule::Crowded:
            return "crowded";
        case Rule::Cut:
            return "cut";
        case Rule::Outside:
            return "outside";
        case Rule::ZeroParent:
            return "zero-size parent";
        case Rule::Unreadable:
            return "unreadable";
        case Rule::StringKey:
            return "string key";
        case Rule::NoClose:
            return "no close";
        case Rule::Glyph:
            return "missing glyph";
        case Rule::BrokenWord:
            return "broken word";
        case Rule::Edge:
            return "touches edge";
        case Rule::Small:
            return "small";
        case Rule::Foreign:
            return "foreign";
        case Rule::Unlisted:
            return "unlisted word";
        case Rule::Form:
            return "locale form";
        case Rule::Contrast:
            return "low contrast";
    }
    return "?";
}

std::string describe(const LayoutFinding& f) {
    return f.screen + ": " + ruleName(f.rule) + ": " + f.detail;
}

std::string describe(const std::vector<LayoutFinding>& findings) {
    std::string out;
    for (const auto& f : findings) out += describe(f) + "\n";
    return out;
}

void LayoutCheck::forbidStringKeys(const std::filesystem::path& folder,
                                   const std::string& language) {
    // Every check of a test program reads the same tables: parsed once a folder and language.
    static std::map<std::pair<std::filesystem::path, std::string>, std::set<std::string>> read;
    const auto [known, isNew] = read.try_emplace({folder, language});
    if (!isNew) {
        forbidden_ = known->second;
        return;
    }
    std::set<std::string> keys, texts;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        const auto table = nlohmann::json::parse(in, nullptr, false);
        if (!table.is_object()) continue;
        const bool own = entry.path().stem() == language;
        for (const auto& [key, value] : table.items()) {
            keys.insert(key);
            if (own && value.is_string()) texts.insert(value.get<std::string>());
        }
    }
    forbidden_.clear();
    std::set_difference(keys.begin(), keys.end(), texts.begin(), texts.end(),
                        std::inserter(forbidden_, forbidden_.end()));
    known->second = forbidden_;
}

void LayoutCheck::readAs(const std::filesystem::path& folder, const std::string& language) {
    const auto texts = [&](const std::string& lang) {
        std::set<std::string> out;
        std::ifstream in(folder / (lang + ".json"));
        const auto table = nlohmann::json::parse(in, nullptr, false);
        if (!table.is_object()) return out;
        for (const auto& [key, value] : table.items()) {
            if (value.is_string()) out.insert(trimmed(value.get<std::string>()));
        }
        return out;
    };
    reading_ = std::make_unique<Reading>();
    reading_->own = texts(language);
    if (language == "en") return;
    reading_->foreignChecked = true;
    std::set<std::string> ownWords;
    for (const auto& text : reading_->own) {
        for (auto& w : asciiWords(text)) ownWords.insert(std::move(w));
    }
    for (const auto& text : texts("en")) {
        if (reading_->own.count(text)) continue;
        reading_->english.insert(text);
        for (auto& w : asciiWords(text)) {
            if (!ownWords.count(w)) reading_->englishWords.insert(std::move(w));
        }
    }
}

void LayoutCheck::requireListedWords(const std::filesystem::path& folder,
                                     const std::string& language,
                                     const std::vector<std::string>& dataTexts,
                                     const std::string& localeId) {
    if (!demands_) demands_ = std::make_unique<Demands>();
    auto& words = demands_->words.emplace();
    std::ifstream in(folder / (language + ".json"));
    const auto table = nlohmann::json::parse(in, nullptr, false);
    std::vector<std::string> texts;
    if (table.is_object()) {
        for (const auto& [key, value] : table.items())
            if (value.is_string()) texts.push_back(value.get<std::string>());
    }
    words.add(texts);
    words.add(dataTexts);
    words.addCalendarNames(localeId);
}

void LayoutCheck::requireLocaleForms(const std::string& localeId) {
    if (!demands_) demands_ = std::make_unique<Demands>();
    demands_->forms.emplace(localeId);
}

void LayoutCheck::requireContrast(double ratio, double largeRatio) {
    if (!demands_) demands_ = std::make_unique<Demands>();
    demands_->contrast = ratio;
    demands_->largeContrast = largeRatio;
}

LayoutCheck::LayoutCheck() = default;
LayoutCheck::~LayoutCheck() = default;

std::vector<LayoutFinding> LayoutCheck::run(Window& window) const {
    window.layoutIfNeeded();
    // The bitmap is kept from check to check: a new one each time costs the kernel fresh pages.
    const gfx::Size size = window.frame().size();
    if (!canvas_ || canvas_->size() != size) {
        canvas_ = std::make_unique<gfx::Canvas>(size, 1);
    } else {
        canvas_->reset();
    }
    return Checker(window, forbidden_, reading_.get(), demands_.get(), *canvas_).run();
}

}  // namespace ui::testing
