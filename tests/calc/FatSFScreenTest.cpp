/*
 * Drives the skinfold screen the way a person would: a test opens it for a method, types age,
 * weight and sites, and taps Calculate. It then reads the outcome from the result page, the
 * caption colours, the table's position and the rows in the user's file. The fixture's helpers
 * look things up on the screen that is open, so openSF has to come before them. Saving is tested
 * with the saveCalc preference switched on first, and a test that needs another device or colour
 * scheme calls make before opening.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Classes/calc/FatSFController.h"
#include "Classes/data/DbTime.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/WsTexts.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/ui/KVPickers.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Locale.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "Platform/ui/testing/LayoutCheck.h"
#include "tests/calc/CalcScreenFixture.h"
#include "tests/support/StoredRows.h"

namespace {

constexpr double kSFDay = 86400;

// The skinfold screen on a user file whose profile says male, 80 kg and 180 cm; metric.
class FatSFScreenTest : public calctest::CalcScreenFixture {
  protected:
    FatSFController& openSF(int method, double dt = 0, bool editing = false, int units = 1,
                            int gender = 2) {
        // The order changes here: open takes units and gender before the editing flag, while
        // openSF takes editing third and gender last.
        return open<FatSFController>(method, dt, units, gender, editing);
    }
    // The cast is unchecked, so it holds only while the screen that openSF opened is the current
    // one.
    FatSFController& sf() { return static_cast<FatSFController&>(*screen); }
    ui::TableView& table() { return find<ui::TableView>("tbl"); }
    std::vector<int> siteIds() {
        std::vector<int> ids;
        for (const auto& site : sf().sfControls()) ids.push_back(site->kvMsr);
        return ids;
    }
    // The site's field, its row scrolled into view as a person would.
    ui::TextField& site(int idn) {
        // A site's index in sfControls is also its row in the table, so the loop can ask for the
        // cell by the same number.
        const auto& sites = sf().sfControls();
        for (size_t row = 0; row < sites.size(); ++row)
            if (sites[row]->kvMsr == idn) {
                EXPECT_TRUE(d().cellAt(table(), {0, static_cast<int>(row)})) << d().lastError();
                return *sites[row]->edt;
            }
        // The age field is returned only because a reference is needed; the test has already been
        // marked as failed and can run on without a crash.
        ADD_FAILURE() << "no row for " << idn;
        return field("edtAge");
    }
    // Finds a caption by measurement id. Ids that are no site of the current method fall through
    // to the two fixed fields: 0 gives the weight caption, and another id, such as 1000, gives the
    // age caption.
    ui::Label& caption(int idn) {
        for (const auto& s : sf().sfControls())
            if (s->kvMsr == idn) return *s->lblCap;
        return label(idn == 0 ? "lblWeightCap" : "lblAgeCap");
    }
    void typeSites(const std::vector<std::pair<int, std::string>>& values) {
        // A failed ASSERT leaves only this helper, not the test that called it. Each site is
        // looked up again just before typing, because site() also scrolls its row into view.
        for (const auto& [idn, text] : values) ASSERT_TRUE(d().replaceText(site(idn), text));
    }
    // Ends editing before the tap, so that no field still has the keyboard. The loop is then moved
    // on by a picker's slide time and 0.1 s more, and the screen settled, so that timed work due
    // within that span has run before a test looks at the page.
    void calculate() {
        d().endEditing();
        ASSERT_TRUE(d().tap(find<ui::Button>("btnCalc"))) << d().lastError();
        ctx->loop().advance(0.1 + KVPickers::kSlideSeconds);
        d().settle();
    }
    std::string page() { return find<ui::WebView>("webInfo").html(); }
    // The bottom of the row's cell and the top of the keyboard's OK bar, in window points.
    std::pair<double, double> rowBottomAndBarTop(int row) {
        auto* cell = table().cellForRow({0, row});
        EXPECT_TRUE(cell);
        const double bottom =
            cell ? cell->convertPointTo({0, cell->bounds().height}, &ctx->window()).y : 0;
        // With a keyboard of 216 points and the bar of 37, a window 667 points high gives 414 and
        // one of 480 gives 227. A missing cell yields a bottom of 0, which the caller's check for
        // more than 0 also catches.
        const double barTop = ctx->window().bounds().height - ui::Device::keyboardHeight() - 37;
        return {bottom, barTop};
    }
};

TEST_F(FatSFScreenTest, RowsFollowTheMethodAndGender) {
    struct Case {
        int method, gender;
        std::vector<int> sites;
        int segment;
    };
    // Only method 102 has different sites for the two genders; 101 and 104 list the same ones for
    // both. The expected segment is the method number less 99, so 101 stands at 2 and 104 at 5.
    const Case cases[] = {
        {101, 0, {201, 200, 202, 203}, 2},
        {101, 1, {201, 200, 202, 203}, 2},
        {102, 0, {206, 204, 205}, 3},
        {102, 1, {201, 203, 205}, 3},
        {103, 1, {204, 201, 205, 203}, 4},
        {104, 0, {206, 207, 201, 202, 204, 203, 205}, 5},
        {104, 1, {206, 207, 201, 202, 204, 203, 205}, 5},
    };
    for (const auto& c : cases) {
        openSF(c.method, 0, false, 1, c.gender);
        EXPECT_EQ(siteIds(), c.sites) << c.method << " " << c.gender;
        EXPECT_EQ(table().numberOfRows(0), static_cast<int>(c.sites.size()));
        EXPECT_EQ(find<ui::SegmentedControl>("sgmType").selectedSegmentIndex(), c.segment);
        EXPECT_EQ(caption(c.sites[0]).text(), WsTexts::getMsrDefName(c.sites[0]));
    }
    // Under 102 the other gender measures other sites: the rows are built again and the day
    // read for them.
    store(201, today(), 12);
    // The value just stored belongs to site 201, which is no row for gender 0. Its 12 can
    // therefore reach a field only if the day is read again after the switch of gender.
    openSF(102, 0, false, 1, 0);
    ASSERT_TRUE(d().tapSegment(find<ui::SegmentedControl>("sgmGender"), 1));
    EXPECT_EQ(siteIds(), (std::vector<int>{201, 203, 205}));
    EXPECT_EQ(site(201).text(), "12");
    EXPECT_EQ(layoutFaults(), "");
}

// The scroll check caps the expected offset at maxContentOffset, since a table cannot scroll past
// its end even when its last row would then stand below the top.
TEST_F(FatSFScreenTest, CalculatesSavesInRowOrderAndScrollsToTheLastRow) {
    ctx->prefs.saveCalc = true;
    openSF(102, 0, false, 1, 0);
    ASSERT_TRUE(d().replaceText(field("edtAge"), "30"));
    ASSERT_TRUE(d().replaceText(field("edtWeight"), "80"));
    typeSites({{206, "10"}, {204, "20"}, {205, "15"}});
    calculate();
    EXPECT_NE(page().find("13.6"), std::string::npos) << page();
    EXPECT_EQ(ctx->callsNamed("hideActIndMsg").size(), 1u);
    // Weight, the sites in row order, then the result, dated today.
    char when[32];
    // The day is written as a whole number without an exponent, so that the text in the query
    // equals the stored dt.
    std::snprintf(when, sizeof when, "%.0f", toDbTime(today()));
    // Ordering by rowid shows the order in which the rows were inserted. The whole list is
    // compared, so an extra row for the day would fail the test as well; the age is not among the
    // rows.
    const auto rows = kvtest::storedRows(
        ctx->model().fileInfo()->pathDb(),
        std::string("SELECT idn, round(val, 2) FROM msr WHERE dt=") + when + " ORDER BY rowid");
    EXPECT_EQ(
        rows,
        (std::vector<std::vector<std::string>>{
            {"0", "80.0"}, {"206", "10.0"}, {"204", "20.0"}, {"205", "15.0"}, {"102", "13.61"}}));
    // The last row stands at the table's top.
    EXPECT_DOUBLE_EQ(table().contentOffset().y,
                     std::min(table().rectForRow({0, 2}).y, table().maxContentOffset().y));
    EXPECT_EQ(layoutFaults(), "");
}

// Leaves age, weight and one of three sites empty. Calculate must then mark just these red, keep
// the filled ones blue and store nothing, even though saving is on.
TEST_F(FatSFScreenTest, MissingSiteStopsAndMarksCaptions) {
    ctx->prefs.saveCalc = true;
    openSF(102, 0, false, 1, 0);
    ASSERT_TRUE(d().replaceText(field("edtAge"), ""));
    ASSERT_TRUE(d().replaceText(field("edtWeight"), ""));
    typeSites({{206, "10"}, {204, ""}, {205, "15"}});
    const auto& theme = ctx->theme();
    // An edit marks its caption blue.
    EXPECT_EQ(caption(206).textColor(), theme.clrBlueText);
    calculate();
    EXPECT_NE(page().find(">?<"), std::string::npos);
    EXPECT_EQ(caption(204).textColor(), theme.clrRedText);
    EXPECT_EQ(label("lblAgeCap").textColor(), theme.clrRedText);
    EXPECT_EQ(label("lblWeightCap").textColor(), theme.clrRedText);
    EXPECT_EQ(caption(206).textColor(), theme.clrBlueText);
    EXPECT_TRUE(calctest::storedAt(*ctx, today()).empty());
    // The indicator that Calculate showed goes again.
    EXPECT_EQ(ctx->callsNamed("hideActIndMsg").size(), 1u);

    // A later change of a non-zero site turns it blue; a calculation clears every mark.
    ASSERT_TRUE(d().replaceText(site(205), "16"));
    EXPECT_EQ(caption(205).textColor(), theme.clrBlueText);
    // The three empty entries are filled in turn, so the next calculation has all it needs and can
    // save.
    ASSERT_TRUE(d().replaceText(site(204), "20"));
    ASSERT_TRUE(d().replaceText(field("edtAge"), "30"));
    ASSERT_TRUE(d().replaceText(field("edtWeight"), "80"));
    calculate();
    // Besides the three sites, 0 stands for the weight caption and 1000 for the age caption, as
    // caption() maps them.
    for (const int idn : {206, 204, 205, 0, 1000})
        EXPECT_EQ(caption(idn).textColor(), theme.clrText) << idn;
    // The result is stored under the number of its method, here 102.
    EXPECT_EQ(calctest::storedAt(*ctx, today()).count(102), 1u);
}

TEST_F(FatSFScreenTest, ASitePastItsRangeIsSaidBeforeEverySiteIsFilled) {
    ctx->prefs.saveCalc = true;
    // One value lies below the range of 1 to 150 and one above it. Nothing is saved in either
    // pass, so the second starts from the same empty day as the first.
    for (const char* typed : {"0.9", "175"}) {
        openSF(102, 0, false, 1, 0);
        typeSites({{206, typed}, {204, ""}, {205, "15"}});
        calculate();
        // The site's range, at Calculate, though another site is still empty.
        EXPECT_NE(page().find("from 1 to 150 mm"), std::string::npos) << typed << page();
        EXPECT_TRUE(calctest::storedAt(*ctx, today()).empty()) << typed;
    }
}

TEST_F(FatSFScreenTest, SiteInputAndUnits) {
    ctx->prefs.saveCalc = true;
    openSF(102, 0, false, 0, 0);
    // A fifth character does not go in.
    ASSERT_TRUE(d().type(site(206), "12345"));
    EXPECT_EQ(site(206).text(), "1234");
    // A "," is read as the decimal point, and sites stay in mm in imperial units.
    ASSERT_TRUE(fnd::Locale::setCurrent("de_DE"));
    // The outcome is kept and asserted only after the locale is set back. An ASSERT here would
    // leave the test at once on failure, and later tests would run under de_DE.
    const bool typed = d().replaceText(site(206), "10,5");
    fnd::Locale::setCurrent("en_US");
    ASSERT_TRUE(typed) << d().lastError();
    // The text keeps its comma once the locale is en_US again, and the calculation must still
    // store 10.5. With four characters it just fits the field's limit.
    EXPECT_EQ(site(206).text(), "10,5");
    typeSites({{204, "20"}, {205, "15"}});
    ASSERT_TRUE(d().replaceText(field("edtAge"), "30"));
    ASSERT_TRUE(d().replaceText(field("edtWeight"), "176"));
    calculate();
    auto stored = calctest::storedAt(*ctx, today());
    EXPECT_DOUBLE_EQ(stored[206], 10.5);
    EXPECT_DOUBLE_EQ(stored[204], 20);
    // The weight is typed in pounds but stored in kilograms: 176 lb becomes about 79.83.
    EXPECT_NEAR(stored[0], 176 * 0.45359237, 1e-6);
    EXPECT_NE(page().find(fnd::localized("lb")), std::string::npos);
}

TEST_F(FatSFScreenTest, EditedRowStaysAboveTheKeyboard) {
    for (const auto& device :
         {ui::DeviceProfile::phone375x667(), ui::DeviceProfile::phone320x480()}) {
        make(0, device);
        // Method 104 has seven sites, the longest list, with 205 last in row 6. That is the row a
        // keyboard is most likely to cover.
        openSF(104);
        const gfx::Rect rest = table().frame();
        ui::TextField& last = site(205);
        ASSERT_TRUE(d().tap(last)) << d().lastError();
        ctx->loop().advance(0.5);
        d().settle();
        EXPECT_EQ(sf().kbdHeight(), 216);
        const auto [bottom, barTop] = rowBottomAndBarTop(6);
        EXPECT_LE(bottom, barTop) << device.name;
        EXPECT_GT(bottom, 0) << device.name;
        // Either way of making room is accepted: the table may move up as a whole or scroll its
        // rows.
        EXPECT_TRUE(table().frame().y < rest.y || table().contentOffset().y > 0);

        // Hiding the keyboard puts the table back where it was laid out.
        ASSERT_TRUE(d().returnKey(last)) << d().lastError();
        ctx->loop().advance(0.5);
        d().settle();
        EXPECT_EQ(table().frame().y, rest.y) << device.name;
        EXPECT_EQ(table().frame().height, rest.height) << device.name;
        drop();
    }
}

TEST_F(FatSFScreenTest, StoredResultIsCheckedAgainstItsSites) {
    const double day = today() - 3 * kSFDay;
    // The age is not stored as such. Id 1000 holds a birthday, chosen here so that the person is
    // 30 on the tested day.
    store(1000, 1, WsUtils::birthdayFromAge(30, day));
    store(0, day, 80);
    store(206, day, 10);
    store(204, day, 20);
    store(205, day, 15);
    // The same entries gave 13.61 in the saving test, so a stored 13.62 is a difference of about
    // 0.01, which must pass without an error or a correction.
    store(102, day, 13.62);
    openSF(102, day, true, 1, 0);
    EXPECT_NE(page().find("13.6"), std::string::npos) << page();
    EXPECT_EQ(page().find("class=error"), std::string::npos);

    // A site changed by hand in the file: shown recomputed, with the note.
    char when[32];
    std::snprintf(when, sizeof when, "%.0f", toDbTime(day));
    // The sites now add up to 55 instead of 45, while the stored result is still the old one.
    ASSERT_TRUE(ctx->model().sqlExecStatement(
        std::string("UPDATE msr SET val=30 WHERE idn=204 AND dt=") + when));
    // The UPDATE went straight to the file, so the measurement cache has to be loaded again before
    // the screen is reopened.
    ctx->model().measurements().msrLoadCache();
    drop();
    openSF(102, day, true, 1, 0);
    EXPECT_NE(page().find(fnd::localized("msrRecalc")), std::string::npos);
}

TEST_F(FatSFScreenTest, RowButtonsAndLinks) {
    openSF(101);
    ASSERT_TRUE(d().cellAt(table(), {0, 1}));
    auto* cell = table().cellForRow({0, 1});
    ASSERT_TRUE(cell);
    // Searches only the direct subviews of this row's cell, so the button found is sure to belong
    // to row 1, which is site 200 under method 101. Gives null when there is none.
    auto buttons = [&](const std::string& name) -> ui::Button* {
        for (const auto& sub : cell->contentView().subviews())
            if (sub->identifier() == name) return dynamic_cast<ui::Button*>(sub.get());
        return nullptr;
    };
    ASSERT_TRUE(d().tap(*buttons("btnSFInfo"))) << d().lastError();
    ASSERT_EQ(ctx->callsNamed("popupHtmlInfo").size(), 1u);
    EXPECT_EQ(ctx->callsNamed("popupHtmlInfo")[0].args[0], "infoSFBiceps");
    ASSERT_TRUE(d().tap(*buttons("btnSFGraph"))) << d().lastError();
    ASSERT_EQ(ctx->callsNamed("showLogChartForMsr").size(), 1u);
    EXPECT_EQ(ctx->callsNamed("showLogChartForMsr")[0].args,
              (std::vector<std::string>{"200", "4", "0"}));
    ASSERT_TRUE(d().clickLink(find<ui::WebView>("webInfo"), "sf:"));
    // The calls pile up in the list, and the first popup came from the row's info button, so the
    // latest one is read with back().
    EXPECT_EQ(ctx->callsNamed("popupHtmlInfo").back().args[0], "infoFatSF");
    ASSERT_TRUE(d().clickLink(find<ui::WebView>("webInfo"), "norms:"));
    EXPECT_EQ(ctx->callsNamed("popupHtmlInfo").back().args[0], "infoFatNorms");
}

// The pictures are written for a person to look at and are not compared with anything. The test
// fails only on a layout fault, a failed step or a file that cannot be written.
TEST_F(FatSFScreenTest, PicturesOnPhoneAndTablet) {
    const auto out = std::filesystem::path(KV_BUILD_DIR) / "snapshots";
    std::filesystem::create_directories(out);
    struct Case {
        int scheme;
        ui::DeviceProfile device;
        const char* name;
    };
    const Case cases[] = {{0, ui::DeviceProfile::phone375x667(), "phone"},
                          {KVTheme::kDarkScheme, ui::DeviceProfile::phone375x667(), "phone"},
                          {0, ui::DeviceProfile::tablet768x1024(), "tablet"},
                          {KVTheme::kDarkScheme, ui::DeviceProfile::tablet768x1024(), "tablet"}};
    for (const auto& c : cases) {
        make(c.scheme, c.device);
        ctx->prefs.saveCalc = true;
        openSF(102, 0, false, 1, 0);
        ASSERT_TRUE(d().replaceText(field("edtAge"), "30"));
        ASSERT_TRUE(d().replaceText(field("edtWeight"), "80"));
        typeSites({{206, "10"}, {204, "20"}, {205, "15"}});
        d().endEditing();
        ctx->loop().advance(KVPickers::kSlideSeconds);
        // Typing into the sites scrolled the table, so it is put back to the top for the first
        // picture.
        table().setContentOffset({0, 0});
        d().settle();
        EXPECT_EQ(layoutFaults(), "") << c.name << c.scheme;
        ASSERT_TRUE(ui::writeSnapshotPng(
            ctx->window(),
            (out / (std::string("FatSF-") + c.name + "-scheme" + std::to_string(c.scheme) + ".png"))
                .string()));
        // The second picture shows the screen with its result. The scheme number and the suffix
        // keep the names apart, as in FatSF-phone-scheme0.png and FatSF-phone-scheme0-result.png.
        calculate();
        EXPECT_EQ(layoutFaults(), "") << c.name << c.scheme;
        ASSERT_TRUE(
            ui::writeSnapshotPng(ctx->window(), (out / (std::string("FatSF-") + c.name + "-scheme" +
                                                        std::to_string(c.scheme) + "-result.png"))
                                                    .string()));
        drop();
    }
}

}  // namespace
