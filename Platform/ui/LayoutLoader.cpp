/*
 * Turns a JSON layout file into a tree of views and hands the named ones to the caller's outlets.
 * load makes a path from a layout name and loadFile does the rest: it parses the file, lets build
 * walk the nodes from parent to child, and then matches the outlets against the names found. build
 * has makeView create each view and applyProperties fill it in. Faults in the layout travel up as
 * LayoutError or as the JSON library's exceptions, which loadFile turns into a reason text and an
 * empty result. The layout folder and the custom types are shared by the whole process and have no
 * lock; a custom type must be registered before a layout that uses it is loaded.
 */
#include "Platform/ui/LayoutLoader.h"

#include <nlohmann/json.hpp>

#include "Platform/foundation/Bundle.h"

#include <fstream>
#include <stdexcept>

#include "Platform/ui/ActivityIndicatorView.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/DatePicker.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/MapView.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/ProgressView.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/TextView.h"
#include "Platform/ui/Toolbar.h"
#include "Platform/ui/WebView.h"

namespace ui {
namespace {

using json = nlohmann::json;

// A malformed layout, reported with the path of the faulty view.
struct LayoutError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Unset: the bundle's "layouts" folder.
std::string& layoutFolder() {
    // Made on first use, so a static initialiser in another source file can set the folder
    // whatever order the files are initialised in.
    static std::string folder;
    return folder;
}

// Factories by type name, also made on first use, so types can be registered from static
// initialisers.
std::map<std::string, LayoutLoader::Factory>& customTypes() {
    static std::map<std::string, LayoutLoader::Factory> types;
    return types;
}

gfx::Color parseColor(const std::string& text) {
    // "#RRGGBB" or "#RRGGBBAA"
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        throw LayoutError("bad colour \"" + text + "\"");
    }
    // Reads two hex digits and scales them to 0..1. The offsets 1, 3, 5 and 7 step over the "#":
    // "#FF8000" gives 255/255 = 1, 128/255 = about 0.5 and 0, with alpha 1 as the text has only
    // seven characters.
    auto byte = [&](size_t at) { return std::stoi(text.substr(at, 2), nullptr, 16) / 255.0; };
    return gfx::Color::rgb(byte(1), byte(3), byte(5), text.size() == 9 ? byte(7) : 1.0);
}

// A bare number is short for the system font of that size. An object may leave out any key:
// {"bold": true} is bold, not italic, at size 17.
gfx::Font parseFont(const json& j) {
    if (j.is_number()) return gfx::Font::system(j.get<double>());
    return {j.value("size", 17.0), j.value("bold", false), j.value("italic", false)};
}

// An unknown word throws instead of falling back to left, so a misspelt alignment fails the load
// with the view's path in the message.
gfx::TextAlignment parseAlignment(const std::string& a) {
    if (a == "center") return gfx::TextAlignment::Center;
    if (a == "right") return gfx::TextAlignment::Right;
    if (a == "left") return gfx::TextAlignment::Left;
    throw LayoutError("bad alignment \"" + a + "\"");
}

// One letter for each flexible margin or dimension, in any order: "WH" gives FlexibleWidth |
// FlexibleHeight. The flags are or-ed together, so a repeated letter changes nothing and an empty
// string gives 0, no flexibility at all.
unsigned parseAutoresizing(const std::string& letters) {
    unsigned mask = 0;
    for (char c : letters) {
        switch (c) {
            case 'L':
                mask |= FlexibleLeftMargin;
                break;
            case 'W':
                mask |= FlexibleWidth;
                break;
            case 'R':
                mask |= FlexibleRightMargin;
                break;
            case 'T':
                mask |= FlexibleTopMargin;
                break;
            case 'H':
                mask |= FlexibleHeight;
                break;
            case 'B':
                mask |= FlexibleBottomMargin;
                break;
            default:
                throw LayoutError(std::string("bad autoresizing letter ") + c);
        }
    }
    return mask;
}

TableViewCell::AccessoryType parseAccessory(const std::string& a) {
    if (a == "disclosure") return TableViewCell::AccessoryType::DisclosureIndicator;
    if (a == "checkmark") return TableViewCell::AccessoryType::Checkmark;
    if (a == "detail") return TableViewCell::AccessoryType::DetailDisclosureButton;
    if (a == "none") return TableViewCell::AccessoryType::None;
    throw LayoutError("bad accessory \"" + a + "\"");
}

// Only creates the view; apart from what a constructor or a factory has to be given, the node's
// properties are left to applyProperties. A type that is neither registered nor built in throws,
// and build adds the path.
std::shared_ptr<View> makeView(const std::string& type, const json& node) {
    std::map<std::string, std::string> props;
    if (node.contains("props")) {
        for (auto& [k, v] : node.at("props").items()) {
            // Factories take strings only. A JSON string is passed without its quotes, while other
            // values are passed as their JSON text: 12 becomes "12" and true becomes "true".
            props[k] = v.is_string() ? v.get<std::string>() : v.dump();
        }
    }
    // Custom types are looked up before the built-in ones, so registering "Label" replaces the
    // built-in Label in layouts loaded from then on.
    if (auto it = customTypes().find(type); it != customTypes().end()) return it->second(props);
    if (type == "View") return std::make_shared<View>();
    if (type == "Label") return std::make_shared<Label>();
    if (type == "Button") return std::make_shared<Button>();
    if (type == "SegmentedControl") return std::make_shared<SegmentedControl>();
    if (type == "Switch") return std::make_shared<Switch>();
    if (type == "TextField") return std::make_shared<TextField>();
    if (type == "TextView") return std::make_shared<TextView>();
    if (type == "ImageView") return std::make_shared<ImageView>();
    if (type == "ScrollView") return std::make_shared<ScrollView>();
    if (type == "ActivityIndicatorView") return std::make_shared<ActivityIndicatorView>();
    if (type == "ProgressView") return std::make_shared<ProgressView>();
    if (type == "DatePicker") return std::make_shared<DatePicker>();
    if (type == "PickerView") return std::make_shared<PickerView>();
    if (type == "WebView") return std::make_shared<WebView>();
    if (type == "Toolbar") return std::make_shared<Toolbar>();
    if (type == "MapView") return std::make_shared<MapView>();
    // The style is a constructor argument, so it is read here and not in applyProperties. Any
    // style text other than "grouped" gives a plain table. The empty frame stands until
    // applyProperties finds a "frame".
    if (type == "TableView") {
        return std::make_shared<TableView>(gfx::Rect{}, node.value("style", "plain") == "grouped"
                                                            ? TableView::Style::Grouped
                                                            : TableView::Style::Plain);
    }
    // The reuse identifier too is handed over at construction; without one in the file it is an
    // empty string.
    if (type == "TableViewCell") {
        return std::make_shared<TableViewCell>(TableViewCell::Style::Default,
                                               node.value("reuseIdentifier", ""));
    }
    throw LayoutError("unknown view type \"" + type + "\"");
}

// Works in two steps: first the properties that any view can have, then those of the first
// matching class in the chain of casts. Because the casts test the real object, a view from a
// custom factory whose class derives from Label gets the label properties as well. A key that is
// absent mostly leaves the view's own default alone; where a fallback is given below, the setter
// is called either way. A value of the wrong JSON kind throws, and build reports it with the path.
void applyProperties(View& view, const json& node) {
    if (node.contains("frame")) {
        // The order is x, y, width, height. The size is checked before the four elements are
        // indexed.
        auto f = node.at("frame").get<std::vector<double>>();
        if (f.size() != 4) throw LayoutError("a frame has four numbers");
        view.setFrame({f[0], f[1], f[2], f[3]});
    }
    if (node.contains("tag")) view.setTag(node.at("tag").get<int>());
    if (node.contains("hidden")) view.setHidden(node.at("hidden").get<bool>());
    if (node.contains("alpha")) view.setAlpha(node.at("alpha").get<double>());
    if (node.contains("background")) view.setBackgroundColor(parseColor(node.at("background")));
    if (node.contains("clips")) view.setClipsToBounds(node.at("clips").get<bool>());
    if (node.contains("interaction")) view.setUserInteractionEnabled(node.at("interaction"));
    if (node.contains("autoresizing")) {
        view.setAutoresizingMask(parseAutoresizing(node.at("autoresizing")));
    }
    if (node.contains("contentMode")) {
        // The file holds the enumerator's number, so reordering ContentMode would change the
        // meaning of existing layouts.
        view.setContentMode(static_cast<ContentMode>(node.at("contentMode").get<int>()));
    }
    if (node.contains("cornerRadius")) view.layer().cornerRadius = node.at("cornerRadius");
    if (node.contains("borderWidth")) view.layer().borderWidth = node.at("borderWidth");
    if (node.contains("borderColor")) view.layer().borderColor = parseColor(node.at("borderColor"));

    // Read for every kind of view but used only by labels, text fields, text views and cells. When
    // the key is absent it is empty, which also replaces a text that a custom factory had set on a
    // label or a text view.
    std::string text = node.value("text", "");
    if (auto* label = dynamic_cast<Label*>(&view)) {
        label->setText(text);
        if (node.contains("font")) label->setFont(parseFont(node.at("font")));
        if (node.contains("textColor")) label->setTextColor(parseColor(node.at("textColor")));
        if (node.contains("alignment"))
            label->setTextAlignment(parseAlignment(node.at("alignment")));
        if (node.contains("lines")) label->setNumberOfLines(node.at("lines").get<int>());
        if (node.contains("shrink")) label->setAdjustsFontSizeToFitWidth(node.at("shrink"));
    } else if (auto* button = dynamic_cast<Button*>(&view)) {
        if (node.contains("title"))
            button->setTitle(node.at("title").get<std::string>(), StateNormal);
        if (node.contains("titleColor")) {
            button->setTitleColor(parseColor(node.at("titleColor")), StateNormal);
        }
        // Font and line count belong to the button's title label, so they are set there and not on
        // the button.
        if (node.contains("font")) button->titleLabel().setFont(parseFont(node.at("font")));
        if (node.contains("lines")) {
            button->titleLabel().setNumberOfLines(node.at("lines").get<int>());
            // A title that may take several lines has to break between words, so giving "lines"
            // also sets the break mode.
            button->titleLabel().setLineBreakMode(gfx::LineBreakMode::WordWrap);
        }
        if (node.contains("enabled")) button->setEnabled(node.at("enabled").get<bool>());
    } else if (auto* segments = dynamic_cast<SegmentedControl*>(&view)) {
        for (auto& t : node.value("segments", std::vector<std::string>{})) {
            // Inserting at the current count appends, which keeps the segments in file order.
            segments->insertSegment(t, segments->numberOfSegments());
        }
        // Comes after the segments are in place, as the index refers to them. With no "selected"
        // in the file, no segment is chosen.
        segments->setSelectedSegmentIndex(node.value("selected", SegmentedControl::NoSegment));
        segments->setMomentary(node.value("momentary", false));
    } else if (auto* sw = dynamic_cast<Switch*>(&view)) {
        sw->setOn(node.value("on", false));
    } else if (auto* bar = dynamic_cast<ProgressView*>(&view)) {
        bar->setProgress(node.value("progress", 0.0));
        if (node.contains("tint")) bar->setProgressTintColor(parseColor(node.at("tint")));
    } else if (auto* field = dynamic_cast<TextField*>(&view)) {
        field->setText(text);
        field->setPlaceholder(node.value("placeholder", ""));
        if (node.contains("font")) field->setFont(parseFont(node.at("font")));
        if (node.contains("alignment"))
            field->setTextAlignment(parseAlignment(node.at("alignment")));
        if (node.value("border", "") == "rounded") {
            field->setBorderStyle(TextField::BorderStyle::RoundedRect);
        }
    } else if (auto* textView = dynamic_cast<TextView*>(&view)) {
        textView->setText(text);
        textView->setEditable(node.value("editable", true));
        if (node.contains("font")) textView->setFont(parseFont(node.at("font")));
    } else if (auto* picker = dynamic_cast<DatePicker*>(&view)) {
        // The mode is stored as the enumerator's number, so renumbering DatePicker::Mode would
        // change existing layouts.
        picker->setMode(static_cast<DatePicker::Mode>(node.value("mode", 2)));
        picker->setMinuteInterval(node.value("minuteInterval", 1));
    } else if (auto* table = dynamic_cast<TableView*>(&view)) {
        if (node.contains("rowHeight")) table->setRowHeight(node.at("rowHeight").get<double>());
    } else if (auto* cell = dynamic_cast<TableViewCell*>(&view)) {
        // Unlike a Label, a cell without "text" keeps whatever its text label already holds.
        if (!text.empty()) cell->textLabel().setText(text);
        if (node.contains("accessory"))
            cell->setAccessoryType(parseAccessory(node.at("accessory")));
    }
}

// Builds one view and, by recursion, everything below it. `path` names the parent and serves only
// the error messages: a label "title" in an unnamed root of type View is reported as
// "/View/title". `named` is shared by all calls for one file. A "type" or "name" that is not a
// string throws before this view's path is known, so loadFile reports it with the file path alone.
std::shared_ptr<View> build(const json& node, const std::string& path,
                            std::map<std::string, std::shared_ptr<View>>& named) {
    if (!node.is_object()) throw LayoutError(path + ": a view is an object");
    std::string type = node.value("type", "View");
    std::string name = node.value("name", "");
    std::string where = path + "/" + (name.empty() ? type : name);
    std::shared_ptr<View> view;
    // Covers this view only. The children are built after the try block, so an error from below
    // already carries its full path and does not get a prefix again at each level.
    try {
        view = makeView(type, node);
        applyProperties(*view, node);
    } catch (const LayoutError& e) {
        throw LayoutError(where + ": " + e.what());
    } catch (const json::exception& e) {
        throw LayoutError(where + ": " + e.what());
    }
    if (!name.empty()) {
        // One map serves the root and the "objects" together, so a name must be unique in the
        // whole file, not just among siblings. A silent overwrite would bind an outlet to
        // whichever view came last.
        if (named.count(name)) throw LayoutError(where + ": name used twice");
        view->setIdentifier(name);
        named[name] = view;
    }
    // A cell's subviews go into its content view, as the cell lays that out.
    View* parent = view.get();
    if (auto* cell = dynamic_cast<TableViewCell*>(view.get())) parent = &cell->contentView();
    if (node.contains("subviews")) {
        // Children are added in file order, after the parent's own properties are set.
        for (const auto& child : node.at("subviews"))
            parent->addSubview(build(child, where, named));
    }
    return view;
}

}  // namespace

// An empty string goes back to the bundle's "layouts" folder, as folder() takes empty to mean
// unset.
void LayoutLoader::setFolder(const std::string& folder) {
    layoutFolder() = folder;
}

std::string LayoutLoader::folder() {
    if (!layoutFolder().empty()) return layoutFolder();
    return (fnd::Bundle::main().resourcePath() / "layouts").string();
}

// Registering a name again replaces the earlier factory. Views that were already built are not
// affected.
void LayoutLoader::registerType(const std::string& type, Factory factory) {
    customTypes()[type] = std::move(factory);
}

std::optional<LayoutLoader::Layout> LayoutLoader::load(const std::string& name,
                                                       const std::vector<Outlet>& outlets,
                                                       std::string* error) {
    // The name is a bare file stem: "login" opens "login.json" in the layout folder, while
    // "a/login" and "../login" are refused before any file is touched.
    if (name.empty() || name.find('/') != std::string::npos ||
        name.find("..") != std::string::npos) {
        if (error) *error = "bad layout name \"" + name + "\"";
        return std::nullopt;
    }
    return loadFile(folder() + "/" + name + ".json", outlets, error);
}

// Takes the path as it is, without the name check that load makes. When the load succeeds, `error`
// is left as it was.
std::optional<LayoutLoader::Layout> LayoutLoader::loadFile(const std::string& path,
                                                           const std::vector<Outlet>& outlets,
                                                           std::string* error) {
    // Gives every early exit the same form: the reason goes to the caller if it asked for one, and
    // the result is empty.
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return std::nullopt;
    };
    std::ifstream in(path);
    if (!in) return fail("no layout file " + path);
    Layout layout;
    try {
        json doc = json::parse(in);
        if (!doc.contains("root")) return fail(path + ": no root view");
        // The root is built before the objects, into the same name map, so when both use a name
        // the error names the view in "objects".
        layout.root = build(doc.at("root"), "", layout.named);
        if (doc.contains("objects")) {
            for (const auto& node : doc.at("objects")) {
                layout.objects.push_back(build(node, "", layout.named));
            }
        }
    } catch (const LayoutError& e) {
        return fail(path + ": " + e.what());
    } catch (const json::exception& e) {
        return fail(path + ": " + e.what());
    }
    // A missing outlet fails the load before any field is filled.
    for (const auto& o : outlets) {
        // Only required outlets count here; an optional one without a view is skipped again in the
        // loop below.
        if (o.required && !layout.named.count(o.name)) {
            return fail(path + ": no outlet \"" + o.name + "\"");
        }
    }
    for (const auto& o : outlets) {
        auto it = layout.named.find(o.name);
        if (it == layout.named.end()) continue;
        // bind answers false when the view is of another kind than the outlet expects. The message
        // then gives the view's actual type.
        if (!o.bind(it->second)) {
            return fail(path + ": outlet \"" + o.name + "\" is a " + it->second->typeName());
        }
    }
    return layout;
}

}  // namespace ui
