/*
 * Drives a display over loopback HTTP as a browser page would and checks both directions: the tree
 * and pictures it publishes for a window of many kinds of views, and the input it plays back into
 * them. An event is first accepted by the server and then handled when the test runs the main
 * loop, so the tests post, run the loop and only then look at the views or the next tree. Changes
 * made directly on a view are followed by an explicit publish. Other tests cover who may connect,
 * malformed input, and many connections at once.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/PickerViewDataSource.h"
#include "Platform/ui/PickerViewDelegate.h"
#include "Platform/ui/ProgressView.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewDataSource.h"
#include "Platform/ui/TableViewDelegate.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/TextFieldDelegate.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/display/Display.h"
#include "UiTest.h"
#include "tests/support/LoopbackSocket.h"
#include "tests/support/display/DisplayClient.h"

using namespace ui;
using nlohmann::json;

namespace {

// A view that paints itself, as charts do.
class Swatch : public View {
  public:
    using View::View;
    void drawRect(gfx::Canvas& canvas, const gfx::Rect& rect) override {
        canvas.setFillColor(color);
        canvas.fillRect(rect);
    }
    // A bare field, so a new colour shows only in what drawRect paints.
    gfx::Color color = gfx::Color::rgb(1, 0, 0);
};

// A subclass that paints nothing of its own.
class Container : public View {
  public:
    using View::View;
};

// Takes no digits; remembers the return key.
class NoDigits : public TextFieldDelegate {
  public:
    // One digit anywhere refuses the whole edit. A deletion passes, as its replacement text is
    // empty.
    bool shouldChangeCharacters(TextField&, TextRange, const std::string& s) override {
        return s.find_first_of("0123456789") == std::string::npos;
    }
    bool textFieldShouldReturn(TextField&) override {
        ++returns;
        return true;
    }
    int returns = 0;
};

class Sets : public PickerViewDataSource, public PickerViewDelegate {
  public:
    int numberOfComponents(PickerView&) override { return 1; }
    int numberOfRows(PickerView&, int) override { return 3; }
    // Titles count from 1 while rows count from 0: row 2 is "3 sets".
    std::optional<std::string> titleForRow(PickerView&, int row, int) override {
        return std::to_string(row + 1) + " sets";
    }
    // Each reported selection is added in order, so a test also sees a report that should not have
    // come.
    void didSelectRow(PickerView&, int row, int component) override { chosen.push_back(row); }
    std::vector<int> chosen;
};

class Rows : public TableViewDataSource, public TableViewDelegate {
  public:
    int numberOfRows(TableView&, int) override { return 30; }
    std::shared_ptr<TableViewCell> cellForRow(TableView& table, const IndexPath& path) override {
        auto cell = table.dequeueReusableCell("row");
        if (!cell) cell = std::make_shared<TableViewCell>(TableViewCell::Style::Default, "row");
        cell->textLabel().setText("Row " + std::to_string(path.row));
        return cell;
    }
    void didSelectRow(TableView&, const IndexPath& path) override { chosen.push_back(path.row); }
    std::vector<int> chosen;
};

class Links : public WebViewDelegate {
  public:
    // Refuses every load it is asked about but records clicked links only, so a load begun by the
    // program leaves no entry.
    bool shouldStartLoad(WebView&, const std::string& url, NavigationType type) override {
        if (type == NavigationType::LinkClicked) asked.push_back(url);
        return false;
    }
    std::vector<std::string> asked;
};

}  // namespace

class DisplayTest : public UiTest {
  protected:
    void SetUp() override {
        root = std::make_shared<ViewController>();
        window->setRootViewController(root);
        View& v = root->view();
        button = add<Button>("ok", {10, 10, 100, 40});
        button->setTitle("OK", StateNormal);
        button->addTarget(this, TouchUpInside, [this](Control&) { ++taps; });
        auto off = add<Button>("off", {120, 10, 100, 40});
        off->setEnabled(false);
        // Counts into the same taps as the enabled button, so a tap that wrongly reached the
        // disabled one would show.
        off->addTarget(this, TouchUpInside, [this](Control&) { ++taps; });
        add<Label>("gone", {10, 60, 100, 20})->setHidden(true);
        field = add<TextField>("name", {10, 90, 200, 30});
        field->setPlaceholder("Name");
        field->setDelegate(&noDigits);
        picker = add<PickerView>("sets", {0, 130, 320, 100});
        picker->setDataSource(&sets);
        picker->setDelegate(&sets);
        // The picker reads its rows only now that both its data source and its delegate are set.
        picker->reloadAllComponents();
        table = add<TableView>("list", {0, 240, 320, 100});
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        web = add<WebView>("page", {0, 350, 320, 60});
        web->setDelegate(&links);
        swatch = add<Swatch>("chart", {0, 420, 40, 40});
        add<Container>("box", {50, 420, 40, 40});
        add<ProgressView>("bar", {100, 430, 100, 2})->setProgress(0.25);
        v.layoutIfNeeded();
        driver->settle();
        // Port 0 lets the system choose a free port; the tests read the chosen one from
        // display.port().
        ASSERT_TRUE(display.start(0, std::string(KV_BUNDLE_DIR) + "/display"));
        client = std::make_unique<DisplayClient>(display);
    }

    // Puts a view of type T into the root view under the name its tree node will carry. The
    // returned pointer does not own the view: it is good only while the view stays in its
    // superview, since the shared pointer made here ends with the call.
    template <class T>
    T* add(const std::string& name, const gfx::Rect& frame) {
        auto view = std::make_shared<T>(frame);
        view->setIdentifier(name);
        root->view().addSubview(view);
        return view.get();
    }

    // Posts the event as the page does, lets the main loop play it, and reads the tree.
    json play(const json& event) {
        // The post returns before this thread runs the loop, so the 204 says that the event was
        // accepted and not yet that it was played.
        EXPECT_EQ(client->post(event), 204) << event.dump();
        loop.runUntilIdle();
        return client->tree();
    }
    long long idOf(const std::string& name) {
        // Reads a fresh tree on each call, so the id belongs to the view as it is now; -1 means
        // that no node has the name.
        const json tree = client->tree();
        auto* node = DisplayClient::named(tree, name);
        return node ? (*node)["id"].get<long long>() : -1;
    }

    std::shared_ptr<ViewController> root;
    Button* button = nullptr;
    TextField* field = nullptr;
    PickerView* picker = nullptr;
    TableView* table = nullptr;
    WebView* web = nullptr;
    Swatch* swatch = nullptr;
    int taps = 0;
    NoDigits noDigits;
    Sets sets;
    Rows rows;
    Links links;
    Display display;
    std::unique_ptr<DisplayClient> client;
};

TEST_F(DisplayTest, RequestsWithoutTheTokenAreRefused) {
    const std::string token = display.token();
    ASSERT_EQ(token.size(), 32u);
    // Wrong in every part of the path: no token, another of the same length, one character short,
    // one too many, and a path that reaches the right token only by climbing with "..".
    const std::string refused[] = {
        "/",
        "/tree",
        "/index.html",
        "/0123456789abcdef0123456789abcdef/tree",
        "/" + token.substr(0, 31) + "/tree",
        "/" + token + "0/tree",
        "/" + token.substr(0, 31) + "/../" + token + "/tree",
    };
    // The paths go out as written, without the prefix the client otherwise adds.
    for (const auto& path : refused) EXPECT_EQ(client->status(path, true), 403) << path;
    httplib::Client raw("127.0.0.1", display.port());
    auto posted = raw.Post("/input", R"({"type":"tap","x":1,"y":1})", "application/json");
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->status, 403);

    EXPECT_EQ(client->status("tree"), 200);
    // The token without its closing slash is answered with a redirect, not with the page.
    EXPECT_EQ(client->status("/" + token, true), 302);
    EXPECT_NE(client->body("").find("display.js"), std::string::npos);
    // Behind the right token an unknown name is a plain 404; 403 is kept for requests without it.
    EXPECT_EQ(client->status("secrets.txt"), 404);
}

// A page of another site that learnt the token posts input as a form or a script would; only
// the display's own page (or a client that names no page) is played.
TEST_F(DisplayTest, InputFromAnotherSitesPageIsRefused) {
    const std::string path = "/" + display.token() + "/input";
    const std::string own = "http://127.0.0.1:" + std::to_string(display.port());
    const std::string tap = R"({"type":"tap","x":20,"y":20})";
    httplib::Client raw("127.0.0.1", display.port());
    // Either header alone is enough for a refusal: a foreign Origin without Sec-Fetch-Site, or
    // "cross-site" without an Origin. The display's port under the name localhost is taken as its
    // own, and so is a request with neither header.
    const struct {
        httplib::Headers headers;
        int status;
    } cases[] = {
        {{{"Origin", "https://evil.example"}, {"Sec-Fetch-Site", "cross-site"}}, 403},
        {{{"Origin", "https://evil.example"}}, 403},
        {{{"Origin", "null"}}, 403},
        {{{"Origin", "http://127.0.0.1:1"}, {"Sec-Fetch-Site", "same-site"}}, 403},
        {{{"Sec-Fetch-Site", "cross-site"}}, 403},
        {{{"Origin", own}, {"Sec-Fetch-Site", "same-origin"}}, 204},
        {{{"Origin", "http://localhost:" + std::to_string(display.port())}}, 204},
        {{}, 204},
    };
    // The taps expected so far. The loop runs after every case, refused ones too, so a refused tap
    // that was queued all the same would raise taps above this count.
    int played = 0;
    for (const auto& c : cases) {
        // A browser lets a page of another site send text/plain without asking the server first,
        // so the content type gives no protection here.
        auto posted = raw.Post(path, c.headers, tap, "text/plain");
        ASSERT_TRUE(posted);
        // The message shows the first header's value; the case without headers has none to take.
        EXPECT_EQ(posted->status, c.status) << (c.headers.empty() ? "" : c.headers.begin()->second);
        loop.runUntilIdle();
        if (c.status == 204) ++played;
        EXPECT_EQ(taps, played);
    }
}

// Local processes without the token open connections and stall in every way a header can;
// the owner's page still loads.
TEST_F(DisplayTest, StalledConnectionsWithoutTheTokenDoNotKeepThePageWaiting) {
    // Nothing at all, half a request line, and headers without the empty line that ends them. Over
    // 200 connections the three take turns, 67, 67 and 66 times.
    const std::string stalls[] = {"", "GET /", "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n"};
    std::vector<int> held;
    for (int i = 0; i < 200; ++i) {
        const int sock = kvtest::connectToLoopback(display.port());
        ASSERT_GE(sock, 0);
        const std::string& stall = stalls[i % std::size(stalls)];
        // MSG_NOSIGNAL makes a connection the server has closed fail this check instead of ending
        // the process with SIGPIPE. For the empty stall, send returns 0, which matches its size.
        ASSERT_EQ(send(sock, stall.data(), stall.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(stall.size()));
        held.push_back(sock);
    }
    httplib::Client owner("127.0.0.1", display.port());
    owner.set_connection_timeout(std::chrono::seconds(30));
    owner.set_read_timeout(std::chrono::seconds(30));
    auto page = owner.Get(("/" + display.token() + "/").c_str());
    // Closed before the checks, because a failed ASSERT returns at once and would leave 200
    // sockets open.
    for (int sock : held) close(sock);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("display.js"), std::string::npos);
}

TEST_F(DisplayTest, TreeShowsEachViewAsTheWindowHoldsIt) {
    const json tree = client->tree();
    ASSERT_TRUE(tree.is_object());
    EXPECT_EQ(tree["screen"]["width"], 320);
    EXPECT_EQ(tree["screen"]["height"], 480);
    EXPECT_EQ(tree["keyboard"]["visible"], false);

    const auto* ok = DisplayClient::named(tree, "ok");
    ASSERT_TRUE(ok);
    EXPECT_EQ((*ok)["kind"], "button");
    EXPECT_EQ((*ok)["title"], "OK");
    EXPECT_EQ((*ok)["frame"], json::array({10, 10, 100, 40}));
    EXPECT_EQ((*DisplayClient::named(tree, "off"))["enabled"], false);
    // A hidden view keeps its node in the tree and is only marked as hidden.
    const auto* gone = DisplayClient::named(tree, "gone");
    ASSERT_TRUE(gone);
    EXPECT_EQ((*gone)["hidden"], true);
    EXPECT_FALSE(gone->contains("text"));
    EXPECT_EQ((*DisplayClient::named(tree, "name"))["placeholder"], "Name");
    const auto& component = (*DisplayClient::named(tree, "sets"))["components"][0];
    EXPECT_EQ(component["rows"], json::array({"1 sets", "2 sets", "3 sets"}));
    EXPECT_EQ(component["selected"], 0);

    // The page shows the program's own picture of the window: the chart's pixels are there,
    // and the web view leaves its place to the page the browser lays over it.
    const auto picture = client->picture(tree);
    ASSERT_TRUE(picture);
    // The tree counts in points and the picture in pixels: at scale 2 a window 320 points wide
    // gives 640 pixels.
    EXPECT_EQ(picture->pixelWidth(), 320 * picture->scale());
    const auto chart = client->pictureOf(tree, *DisplayClient::named(tree, "chart"));
    ASSERT_TRUE(chart);
    // Pixel (20, 20) lies inside the 40-point chart at any scale from 1 up.
    EXPECT_EQ(chart->pixel(20, 20), gfx::Color::rgb(1, 0, 0));
    const auto page = client->pictureOf(tree, *DisplayClient::named(tree, "page"));
    ASSERT_TRUE(page);
    // Adds one for each pixel that is not white, so 0 means that nothing was painted in the web
    // view's place.
    int drawn = 0;
    for (int y = 0; y < page->pixelHeight(); ++y) {
        for (int x = 0; x < page->pixelWidth(); ++x)
            drawn += page->pixel(x, y) != gfx::Color::white();
    }
    EXPECT_EQ(drawn, 0);
    const auto* bar = DisplayClient::named(tree, "bar");
    ASSERT_TRUE(bar);
    EXPECT_EQ((*bar)["kind"], "progress");
    EXPECT_EQ((*bar)["progress"], 0.25);
    // A well-formed key that names no picture is not found.
    EXPECT_EQ(client->status("img/0000000000000000.png"), 404);
}

TEST_F(DisplayTest, PictureShowsTheKeyboardPanelWhileAFieldIsEdited) {
    // Editing begins by a direct call and not by a posted event, so the tree is published by hand.
    ASSERT_TRUE(field->becomeFirstResponder());
    display.publish();
    const json tree = client->tree();
    ASSERT_EQ(tree["keyboard"]["visible"], true);
    const auto& panel = tree["keyboard"]["frame"];
    const auto picture = client->picture(tree);
    ASSERT_TRUE(picture);
    const double scale = picture->scale();
    // Two points below the panel's top edge, turned into pixels. For a panel that began at y 264
    // at scale 2 this would be (264 + 2) * 2 = 532.
    const auto y = static_cast<int>((panel[1].get<double>() + 2) * scale);
    EXPECT_NE(picture->pixel(2, y), gfx::Color::white());
    EXPECT_EQ(panel[3], Device::keyboardHeight());
    // Its hide button lies inside it.
    EXPECT_GT(tree["keyboard"]["hide"][1].get<double>(), panel[1].get<double>());
}

TEST_F(DisplayTest, TreeIsRepublishedOnlyWhenItChanges) {
    const auto first = client->tree()["version"].get<std::uint64_t>();
    display.publish();
    // Publishing an unchanged window keeps the version, so a page waiting for a newer tree is not
    // woken.
    EXPECT_EQ(client->tree()["version"], first);
    button->setTitle("Done", StateNormal);
    display.publish();
    const json next = client->tree(first);
    // One change gives exactly one version more, which lets a page ask for what follows the tree
    // it holds.
    EXPECT_EQ(next["version"], first + 1);
    EXPECT_EQ((*DisplayClient::named(next, "ok"))["title"], "Done");
}

TEST_F(DisplayTest, PictureIsSentAgainWhenTheDrawingChanges) {
    const json before = client->tree();
    // No setter is called, so the change can be found only by drawing the view.
    swatch->color = gfx::Color::rgb(0, 0, 1);
    display.publish();
    const json after = client->tree(before["version"].get<std::uint64_t>());
    // A picture is fetched under its key, so a changed one must get a new key for the page to ask
    // for it.
    EXPECT_NE(after["picture"]["src"], before["picture"]["src"]);
    const auto chart = client->pictureOf(after, *DisplayClient::named(after, "chart"));
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->pixel(20, 20), gfx::Color::rgb(0, 0, 1));
    // The picture the page may still be fetching stays for a while.
    EXPECT_EQ(client->status("img/" + before["picture"]["src"].get<std::string>() + ".png"), 200);
}

// Where a few views changed, the page is sent only their part of the picture: painted over the
// picture it holds, the patches make the new picture pixel for pixel.
TEST_F(DisplayTest, AChangedLabelIsSentAsAPatchOfThePicture) {
    auto* label = add<Label>("note", {10, 460, 150, 20});
    label->setText("Before");
    display.publish();
    const json before = client->tree();
    const auto old = client->picture(before);
    ASSERT_TRUE(old);
    label->setText("After");
    display.publish();
    const json after = client->tree(before["version"].get<std::uint64_t>());
    const json& picture = after["picture"];
    // The base names the picture the patches go over. It has to be the one the page already holds;
    // if the field were missing, the empty default would fail here.
    ASSERT_EQ(picture.value("base", ""), before["picture"]["src"]);
    ASSERT_FALSE(picture["patches"].empty());
    const double scale = old->scale();
    // Starts from the old picture at its own scale, so one pixel of it is one pixel of the canvas.
    gfx::Canvas painted(old->size(), scale);
    painted.drawImage(*old, {{0, 0}, old->size()});
    double patched = 0;
    for (const auto& p : picture["patches"]) {
        const auto part = gfx::Image::fromData(
            client->body("img/" + p["src"].get<std::string>() + ".png"), scale);
        ASSERT_TRUE(part);
        // Patches are given in whole pixels and the canvas takes points: at scale 2, x 20 becomes
        // 10. The scale is a double, so an odd pixel keeps its half point.
        const gfx::Rect r{p["x"].get<int>() / scale, p["y"].get<int>() / scale,
                          p["w"].get<int>() / scale, p["h"].get<int>() / scale};
        gfx::Canvas piece(r.size(), scale);
        // The patch begins at (sx, sy) inside the picture it comes in. Drawing that picture
        // shifted back by as much brings the corner to the origin, and the small canvas cuts off
        // the rest: sx 40 at scale 2 shifts it by -20 points.
        piece.drawImage(*part, {-p["sx"].get<int>() / scale, -p["sy"].get<int>() / scale,
                                part->size().width, part->size().height});
        // Cleared first, so the patch replaces the old pixels; see-through ones would otherwise
        // mix with what was there.
        painted.clearRect(r);
        painted.drawImage(*piece.makeImage(), r);
        patched += r.width * r.height;
    }
    // The patches must stay under a tenth of the window. The label covers 150 x 20 = 3,000 of its
    // 153,600 square points, well below the 15,360 allowed.
    EXPECT_LT(patched * 10, old->size().width * old->size().height);
    const auto now = client->picture(after);
    ASSERT_TRUE(now);
    const auto result = painted.makeImage();
    int differing = 0;
    for (int y = 0; y < now->pixelHeight(); ++y) {
        for (int x = 0; x < now->pixelWidth(); ++x)
            differing += result->pixel(x, y) != now->pixel(x, y);
    }
    // Counted over the whole window, so a change the patches left out shows as much as a patch
    // laid in the wrong place.
    EXPECT_EQ(differing, 0);

    // Where the whole window changed, the patches come in bands of rows, each a picture of its
    // own, which the page fetches side by side.
    root->view().setBackgroundColor(gfx::Color::rgb(0, 0, 1));
    // With every subview hidden only the new background is left, so the change reaches the whole
    // window.
    for (const auto& view : root->view().subviews()) view->setHidden(true);
    display.publish();
    const json whole = client->tree(after["version"].get<std::uint64_t>());
    ASSERT_EQ(whole["picture"].value("base", ""), after["picture"]["src"]);
    // A set counts a key once even if several bands share it, so the last check needs at least two
    // different pictures.
    std::set<std::string> bands;
    int covered = 0;
    for (const auto& p : whole["picture"]["patches"]) {
        EXPECT_LE(p["h"].get<int>(), 256);
        bands.insert(p["src"].get<std::string>());
        covered += p["w"].get<int>() * p["h"].get<int>();
    }
    // Added up, the patches have exactly the window's pixels; one band too many or too few would
    // show.
    EXPECT_EQ(covered, now->pixelWidth() * now->pixelHeight());
    EXPECT_GT(bands.size(), 1u);
}

struct TapCase {
    const char* what;
    double x, y;
    int taps;
};

TEST_F(DisplayTest, TapsGoToTheEnabledControlUnderThePoint) {
    // The enabled button spans x 10 to 110 and y 10 to 50, so (11, 49) is just inside a corner.
    // The disabled one begins at x 120, which leaves 115 in the gap, and x 500 is past the
    // 320-point window.
    const TapCase cases[] = {
        {"on the button", 60, 30, 1},       {"on its edge", 11, 49, 1},
        {"beside it", 115, 30, 0},          {"on the disabled one", 170, 30, 0},
        {"outside the window", 500, 30, 0},
    };
    for (const auto& c : cases) {
        taps = 0;
        // A tap that hits nothing is still accepted with 204; only the count tells the cases
        // apart.
        play({{"type", "tap"}, {"x", c.x}, {"y", c.y}});
        EXPECT_EQ(taps, c.taps) << c.what;
    }
    taps = 0;
    // Named by its view instead of a point, the tap has to find its place on the button by itself.
    play({{"type", "tap"}, {"view", idOf("ok")}});
    EXPECT_EQ(taps, 1);
}

TEST_F(DisplayTest, TapOnATableRowSelectsIt) {
    const json tree = client->tree();
    const auto* list = DisplayClient::named(tree, "list");
    ASSERT_TRUE(list);
    // The rows' labels are nodes below the table's own node, so the search starts there.
    EXPECT_TRUE(
        DisplayClient::find(*list, [](const json& n) { return n.value("text", "") == "Row 1"; }));

    // The table begins at y 240; one row of 44 points and half of the next lead to 306, the middle
    // of row 1.
    play({{"type", "tap"}, {"x", 160}, {"y", 240 + 44 + 22}});
    EXPECT_EQ(rows.chosen, std::vector<int>{1});
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 1}));

    // A row's label takes no touches itself: a tap on it by id lands on the row under it.
    const auto* label =
        DisplayClient::find(*list, [](const json& n) { return n.value("text", "") == "Row 0"; });
    ASSERT_TRUE(label);
    EXPECT_EQ((*label)["touchable"], false);
    // The id comes from the tree read before the first tap and still holds after it.
    play({{"type", "tap"}, {"view", (*label)["id"]}});
    // Row 1 is from the tap above; the list keeps every selection.
    EXPECT_EQ(rows.chosen, (std::vector<int>{1, 0}));
}

TEST_F(DisplayTest, TypingGoesThroughTheFieldsDelegateAndShowsTheKeyboard) {
    const long long id = idOf("name");
    json tree = play({{"type", "tap"}, {"view", id}});
    EXPECT_TRUE(field->isEditing());
    EXPECT_EQ(tree["keyboard"]["visible"], true);
    EXPECT_EQ((*DisplayClient::named(tree, "name"))["editing"], true);

    // The page shows each edit at once and counts the next one in what it shows, before the
    // delegate's refusal of the digit has come back.
    std::string shown;
    // Numbers the edits as the page does, so that the tree can say how far it has played them.
    int seq = 0;
    for (const char* c : {"a", "1", "b"}) {
        // Each edit carries the text its position was counted in. "b" comes with start 2 in "a1"
        // while the field holds only "a", as the digit was refused, and it must still land after
        // the "a". Positions count UTF-16 units, as a browser's strings do.
        tree = play({{"type", "text"},
                     {"view", id},
                     {"start", utf16Length(shown)},
                     {"length", 0},
                     {"text", c},
                     {"before", shown},
                     {"seq", ++seq}});
        // Grows by the refused digit as well, because the page has not heard of the refusal yet.
        shown += c;
    }
    EXPECT_EQ(field->text(), "ab");
    // The page keeps showing its own edits until the tree has played them.
    EXPECT_EQ(tree["input"], 3);
    // Without an earlier text the range counts in the field's own: one unit from 0 in "ab" becomes
    // "Zo", which gives "Zob".
    tree = play({{"type", "text"}, {"view", id}, {"start", 0}, {"length", 1}, {"text", "Zo"}});
    EXPECT_EQ((*DisplayClient::named(tree, "name"))["text"], "Zob");
    // A range past the text is stale input: nothing changes.
    play({{"type", "text"}, {"view", id}, {"start", 9}, {"length", 0}, {"text", "x"}});
    // The field has three units, so a start of 9 fits nowhere. The event is accepted with 204 all
    // the same and dropped when it is played.
    EXPECT_EQ(field->text(), "Zob");

    // The return key reaches the field's delegate and is not typed as text.
    play({{"type", "return"}, {"view", id}});
    EXPECT_EQ(noDigits.returns, 1);
    tree = play({{"type", "endEditing"}});
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(tree["keyboard"]["visible"], false);
}

TEST_F(DisplayTest, PickerScrollLinkAndRotationArePlayed) {
    json tree = play({{"type", "pick"}, {"view", idOf("sets")}, {"component", 0}, {"row", 2}});
    EXPECT_EQ(sets.chosen, std::vector<int>{2});
    EXPECT_EQ((*DisplayClient::named(tree, "sets"))["components"][0]["selected"], 2);
    // The picker has rows 0 to 2. Picking row 7 is accepted as well-formed input, but no selection
    // is reported.
    play({{"type", "pick"}, {"view", idOf("sets")}, {"component", 0}, {"row", 7}});
    EXPECT_EQ(sets.chosen, std::vector<int>{2});
    // The mouse wheel over the picker (window point 160, 180) turns it a row at a time.
    tree = play({{"type", "scroll"},
                 {"view", idOf("sets")},
                 {"dx", 0},
                 {"dy", -100},
                 {"x", 160},
                 {"y", 180}});
    // Turning by -100 took the picker from row 2 back to row 1, and the delegate heard of it as of
    // a pick.
    EXPECT_EQ(sets.chosen, (std::vector<int>{2, 1}));
    EXPECT_EQ((*DisplayClient::named(tree, "sets"))["components"][0]["selected"], 1);

    // 30 rows of 44 points in 100 points of table.
    tree = play({{"type", "scroll"}, {"view", idOf("list")}, {"dx", 0}, {"dy", 2000}});
    // The content is 30 * 44 = 1,320 points high, so the last offset that fills the table is 1,320
    // - 100 = 1,220; the 2,000 asked for stop there.
    EXPECT_EQ(table->contentOffset().y, 1220);
    // The page needs this origin to place the rows, whose frames are in the table's content.
    EXPECT_EQ((*DisplayClient::named(tree, "list"))["origin"], json::array({0, 1220}));

    // Loading the markup is no click, so the list of asked links holds only the one followed
    // below.
    web->loadHTMLString("<a href='kv:edit?set=2'>Edit</a>", "file:///res/");
    play({{"type", "link"}, {"view", idOf("page")}, {"url", "kv:edit?set=2"}});
    EXPECT_EQ(links.asked, std::vector<std::string>{"kv:edit?set=2"});

    tree = play({{"type", "rotate"}, {"orientation", 3}});
    EXPECT_EQ(Application::shared().interfaceOrientation(), InterfaceOrientation::LandscapeRight);
    // The window's long side now lies across: its width went from 320 to 480.
    EXPECT_EQ(tree["screen"]["width"], 480);
}

// The program turns a device held otherwise once its first screen shows, in work it asks the
// loop to do when idle: the page gets the turned window at once, not at the first input.
TEST_F(DisplayTest, AWindowTurnedInIdleWorkIsPublishedTurned) {
    // No input is posted and publish is not called: running the loop has to be enough for the
    // turned window to appear in the tree.
    loop.performWhenIdle(
        [] { Application::shared().rotate(InterfaceOrientation::LandscapeRight); });
    loop.runUntilIdle();
    const json tree = client->tree();
    EXPECT_EQ(tree["screen"]["width"], 480);
    EXPECT_EQ(tree["screen"]["height"], 320);
}

TEST_F(DisplayTest, AlertIsAnsweredByTappingItsButton) {
    auto alert = std::make_shared<AlertController>("Delete?", "", AlertController::Style::Alert);
    std::vector<std::string> answers;
    for (const char* title : {"Cancel", "Delete", "Keep"}) {
        alert->addAction({title, AlertAction::Style::Default,
                          [&answers](AlertAction& a) { answers.push_back(a.title); }});
    }
    root->presentViewController(alert, false);
    driver->settle();
    // The alert was presented by a direct call, so the tree is published by hand before it is
    // read.
    display.publish();
    const json tree = client->tree();
    // Looked for by the "alert" field, as the alert was given no name. The result points into
    // tree, which has to outlive it.
    const auto* shown =
        DisplayClient::find(tree["root"], [](const json& n) { return n.contains("alert"); });
    ASSERT_TRUE(shown);
    EXPECT_EQ((*shown)["alert"]["actions"][1]["title"], "Delete");

    // The box is 270 x 222 in the middle of the 320 x 480 window; its rows are 44 high under
    // 90 points of title and message.
    play({{"type", "tap"}, {"x", 160}, {"y", 129 + 90 + 44 + 22}});
    // The box begins at (480 - 222) / 2 = 129 and its rows at 219. The second row spans 263 to
    // 307, so the tap at 285 hits its middle, "Delete".
    EXPECT_EQ(answers, std::vector<std::string>{"Delete"});
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(DisplayTest, MalformedInputIsRefusedAndStaleInputIgnored) {
    // Each body fails in its own way: no JSON, no object, an unknown type, missing or wrongly
    // typed fields, a negative start, a fractional id, an orientation out of range, too many
    // bytes, or too deep a nesting.
    const std::string bodies[] = {
        "",
        "not json",
        "[]",
        R"({"type":"explode"})",
        R"({"type":"tap"})",
        R"({"type":"tap","x":"1","y":2})",
        R"({"type":"text","view":1,"start":-1,"length":0,"text":"a"})",
        R"({"type":"pick","view":1.5,"component":0,"row":0})",
        R"({"type":"rotate","orientation":9})",
        std::string(70000, ' '),
        // A well-formed tap nested 100,000 levels deep is not built.
        R"({"type":"tap","x":1,"y":1,"d":)" + std::string(100000, '[') + std::string(100000, ']') +
            "}",
    };
    // Only a 204 is ruled out, because different faults may be refused with different statuses.
    for (const auto& body : bodies) EXPECT_NE(client->postBody(body), 204) << body.substr(0, 60);

    // The id of a view that has left the window is no longer anyone's.
    const long long id = idOf("ok");
    // The id is read before the view leaves. Removing it may destroy the button, so the pointer is
    // not used after this.
    button->removeFromSuperview();
    // The event is well-formed and gets its 204; that the view is gone comes out only when it is
    // played.
    play({{"type", "tap"}, {"view", id}});
    EXPECT_EQ(taps, 0);
}

// A page open in many tabs, or reloaded, leaves a poll for the next tree waiting per page; taps
// and pictures are still answered well within a poll's wait, and every page hears of the tree
// that follows.
TEST_F(DisplayTest, ManyPagesPollingLeaveTapsAndPicturesAnswered) {
    const json shown = client->tree();
    const auto version = shown["version"].get<std::uint64_t>();
    // Asks for a tree newer than the current one, so the server has nothing to send until
    // something changes.
    const std::string poll = "GET /" + display.token() + "/tree?since=" + std::to_string(version) +
                             " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    // Plain sockets let one thread keep twenty requests open without waiting for any answer.
    std::vector<int> pages;
    for (int i = 0; i < 20; ++i) {
        const int sock = kvtest::connectToLoopback(display.port());
        ASSERT_GE(sock, 0);
        ASSERT_EQ(send(sock, poll.data(), poll.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(poll.size()));
        pages.push_back(sock);
    }
    // The polls reach the server before the tap.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    // Half a poll's wait: a tap queued behind the polls would not be answered by then.
    httplib::Client page("127.0.0.1", display.port());
    page.set_read_timeout(std::chrono::seconds(10));
    const std::string prefix = "/" + display.token() + "/";
    // The main loop is not running here, so the server must answer the tap without it; the tap
    // itself waits to be played.
    auto tapped = page.Post(prefix + "input", R"({"type":"tap","x":20,"y":20})", "text/plain");
    ASSERT_TRUE(tapped);
    EXPECT_EQ(tapped->status, 204);
    auto picture = page.Get(prefix + "img/" + shown["picture"]["src"].get<std::string>() + ".png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->status, 200);

    // Added after the tap was accepted but before the loop plays it, so that tap changes the title
    // and brings about the next tree.
    button->addTarget(this, TouchUpInside,
                      [this](Control&) { button->setTitle("Done", StateNormal); });
    loop.runUntilIdle();
    EXPECT_EQ(taps, 1);
    // The change raises the version by one; this piece of text marks the new tree in each raw
    // answer.
    const std::string next = "\"version\":" + std::to_string(version + 1);
    for (int sock : pages) {
        timeval wait{10, 0};
        // Bounds each recv to ten seconds, so a page that is never answered fails the test instead
        // of blocking it.
        setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        std::string answer;
        char chunk[4096];
        ssize_t n;
        // Stops as soon as the new version has been read, since the server may keep the connection
        // open after its answer. The search covers all the text so far, so a version split between
        // two chunks is found too.
        while (answer.find(next) == std::string::npos &&
               (n = recv(sock, chunk, sizeof chunk, 0)) > 0)
            answer.append(chunk, static_cast<std::size_t>(n));
        close(sock);
        EXPECT_TRUE(answer.starts_with("HTTP/1.1 200")) << answer.substr(0, 80);
        EXPECT_NE(answer.find(next), std::string::npos) << answer.substr(0, 200);
    }
}
