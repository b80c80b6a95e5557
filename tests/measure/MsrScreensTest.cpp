/*
 * Drives the measurements list and its entry screen as a user would: taps, typed text, alerts and
 * the date picker go through the driver, and the results are read from the screen and from the
 * store. The fixture prepares the locale and device, builds the context, and open() puts a new
 * list at the root of a navigation stack. Screen changes run on the context's loop, so after a tap
 * that opens or closes a screen a test advances the loop and settles before it looks at the top
 * controller. Two derived fixtures measure names with real fonts, in German and in every language.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "Classes/context/KVExportDelegate.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/entities/Msr.h"
#include "Classes/measure/MsrController.h"
#include "Classes/measure/MsrInfoEditCell.h"
#include "Classes/measure/MsrRootController.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Classes/ui/KVPickers.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Locale.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/DatePicker.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "Platform/ui/testing/LayoutCheck.h"
#include "tests/support/MeasuredInLanguage.h"
#include "tests/support/screens/DeviceMailSend.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

struct Device {
    const char* name;
    ui::DeviceProfile (*profile)();
};
const Device kDevices[] = {{"phone", ui::DeviceProfile::phone375x667},
                           {"tablet", ui::DeviceProfile::tablet768x1024}};

// The measurements screen at the root of a stack, on a device.
class MsrScreensTest : public ::testing::TestWithParam<Device> {
  protected:
    // The comma expression runs setUp() before ctx is constructed, so the context is built with
    // the device and locale in place. locale is declared first and has saved the old setting by
    // then.
    MsrScreensTest() : locale(fnd::Locale::current()), ctx((setUp(GetParam()), KV_BUNDLE_DIR)) {
        fnd::Bundle::main().setLanguage("en");
    }
    // The test's own reference goes first, then the window's root, so the screens are let go while
    // the context they were built on still exists.
    ~MsrScreensTest() override {
        screen.reset();
        ctx.window().setRootViewController(nullptr);
        fnd::Locale::setCurrent(locale);
    }
    static void setUp(const Device& device) {
        fnd::Locale::setCurrent("en_US");
        ui::Device::setProfile(device.profile());
        KVLayoutTypes::registerAll();
    }
    // Makes a new controller on each call, so it reads the model and language as they are now;
    // values a test wants listed at once are stored before it.
    void open() {
        screen = std::make_shared<MsrRootController>(ctx.context());
        ctx.show(screen);
    }
    void expectLayoutClean() {
        ui::testing::LayoutCheck check;
        check.forbidStringKeys(std::string(KV_BUNDLE_DIR) + "/strings", "en");
        const auto findings = check.run(ctx.window());
        EXPECT_TRUE(findings.empty()) << ui::testing::describe(findings);
    }
    void snapshot(const std::string& state) {
        const auto out = std::filesystem::path(KV_BUILD_DIR) / "snapshots";
        std::filesystem::create_directories(out);
        ASSERT_TRUE(ui::writeSnapshotPng(
            ctx.window(),
            (out / ("Msr-" + std::string(GetParam().name) + "-" + state + ".png")).string()));
    }
    ui::ViewController* top() { return ctx.navController()->topViewController(); }
    // The value button of a measurement row.
    ui::Button& valueButton(int row) {
        auto* cell = screen->table()->cellForRow({0, row});
        auto* button =
            cell ? dynamic_cast<ui::Button*>(cell->contentView().viewWithTag(13)) : nullptr;
        EXPECT_TRUE(button) << row;
        return *button;
    }
    template <class T>
    T& find(const std::string& name) {
        auto* v = ctx.driver().find<T>(name);
        EXPECT_TRUE(v) << name;
        return *v;
    }
    double today() { return ctx.model().tdDate(); }

    std::string locale;
    kvtest::TestScreenContext ctx;
    std::shared_ptr<MsrRootController> screen;
};

}  // namespace

TEST_P(MsrScreensTest, AWeightTypedForTodayIsStoredAndShown) {
    open();
    expectLayoutClean();
    auto& d = ctx.driver();
    // The first row is the body weight; no value yet.
    auto& value = valueButton(0);
    EXPECT_EQ(value.currentTitle(), "…");
    ASSERT_TRUE(d.tap(value)) << d.lastError();
    // A second on the loop's clock gives the entry screen time to come in; settle() then finishes
    // the layout before top() is asked.
    ctx.loop().advance(1);
    d.settle();
    auto* entry = dynamic_cast<MsrController*>(top());
    ASSERT_TRUE(entry);
    expectLayoutClean();
    // The profile weight stands in the field; typed over.
    ASSERT_TRUE(d.replaceText(find<ui::TextField>("edtWgt"), "80")) << d.lastError();
    snapshot("weight");
    ASSERT_TRUE(d.endEditing());
    ctx.loop().advance(1);
    d.settle();
    expectLayoutClean();
    ASSERT_TRUE(d.tap(find<ui::Button>("btnSave"))) << d.lastError();
    ctx.loop().advance(1);
    d.settle();
    EXPECT_EQ(top(), screen.get());
    // The field takes the figure in the shown unit and the store keeps kilograms: typed 80 is 80 *
    // 0.45359237 = 36.287 kg in system 0 and 80 kg otherwise. The list reads "80.0" either way.
    const double kg = screen->logic().msrSys() == 0 ? 80 * 0.45359237 : 80;
    EXPECT_NEAR(ctx.model().measurements().msrLoad(0, today())->val, kg, 1e-6);
    EXPECT_EQ(valueButton(0).currentTitle(), "80.0");
    snapshot("list");
    EXPECT_TRUE(ctx.called("hkSyncMeasurements"));
}

TEST_P(MsrScreensTest, AnImplausibleValueMarksItsFieldAndStays) {
    open();
    auto& d = ctx.driver();
    ASSERT_TRUE(d.tap(valueButton(0)));
    ctx.loop().advance(1);
    d.settle();
    auto& weight = find<ui::TextField>("edtWgt");
    ASSERT_TRUE(d.replaceText(weight, "10"));
    ASSERT_TRUE(d.tap(find<ui::Button>("btnSave")));
    ctx.loop().advance(0.2);
    d.settle();
    // The entry screen is still on top, so the save was refused; the bezel border marks the field,
    // and no record was written for today.
    EXPECT_TRUE(dynamic_cast<MsrController*>(top()));
    EXPECT_EQ(weight.borderStyle(), ui::TextField::BorderStyle::Bezel);
    EXPECT_FALSE(ctx.model().measurements().msrLoad(0, today()));
}

TEST_P(MsrScreensTest, ZeroOverAStoredWeightDeletesItOnlyWhenConfirmed) {
    Msr logged;
    logged.idn = 0;
    logged.date = today();
    logged.val = 80;
    logged.units = 1;
    ASSERT_TRUE(ctx.model().measurements().msrSave(logged));
    open();
    auto& d = ctx.driver();
    ASSERT_TRUE(d.tap(valueButton(0)));
    ctx.loop().advance(1);
    d.settle();
    // Used twice: first to cancel, then to confirm. The asserts inside leave only the lambda, and
    // the last one requires the question to be open before the test answers it.
    const auto saveZero = [&] {
        ASSERT_TRUE(d.replaceText(find<ui::TextField>("edtWgt"), "0")) << d.lastError();
        ASSERT_TRUE(d.tap(find<ui::Button>("btnSave"))) << d.lastError();
        ctx.loop().advance(0.2);
        d.settle();
        ASSERT_TRUE(d.alert());
    };
    saveZero();
    snapshot("delete-question");
    ASSERT_TRUE(d.answerAlert("Cancel")) << d.lastError();
    ctx.loop().advance(0.2);
    d.settle();
    EXPECT_TRUE(dynamic_cast<MsrController*>(top()));
    // The cache is reloaded from the database before each look, so the check sees what is stored
    // and not what memory still holds.
    ctx.model().measurements().msrLoadCache();
    EXPECT_EQ(ctx.model().measurements().msrLoad(0, today())->val, 80);
    // After Cancel the entry screen stays usable, so the same zero can be saved again and raises
    // the question anew.
    saveZero();
    ASSERT_TRUE(d.answerAlert("Delete")) << d.lastError();
    ctx.loop().advance(1);
    d.settle();
    EXPECT_EQ(top(), screen.get());
    ctx.model().measurements().msrLoadCache();
    EXPECT_FALSE(ctx.model().measurements().msrLoad(0, today()));
}

TEST_P(MsrScreensTest, ALoggedValueMovesToThePickedDate) {
    Msr logged;
    logged.idn = 8;
    logged.date = today() - 40 * 86400;
    logged.val = 80;
    logged.units = 1;
    ASSERT_TRUE(ctx.model().measurements().msrSave(logged));
    // A plain controller serves as the root, so the entry screen is pushed on top of something,
    // opened directly on the logged date without going through the list.
    ctx.show(std::make_shared<ui::ViewController>());
    ctx.navController()->pushViewController(
        std::make_shared<MsrController>(ctx.context(), 8, 1, logged.date), false);
    auto& d = ctx.driver();
    d.settle();
    expectLayoutClean();
    ASSERT_TRUE(d.tap(find<ui::TextField>("edtDate"))) << d.lastError();
    d.settle();
    auto& pickers = ctx.pickers();
    EXPECT_EQ(pickers.btnPickerOK().currentTitle(), "Move");
    EXPECT_EQ(pickers.btnPickerNow().currentTitle(), "Duplicate");
    expectLayoutClean();
    snapshot("date");
    // The value goes from 40 to 45 days back. Picking the date alone is not enough; the OK button,
    // titled "Move" here, carries it out.
    ASSERT_TRUE(d.pickDate(pickers.dtp(), logged.date - 5 * 86400)) << d.lastError();
    ASSERT_TRUE(d.tap(pickers.btnPickerOK())) << d.lastError();
    d.settle();
    // Nothing may remain on the old date: a value found on both dates would be a duplicate, not a
    // move.
    EXPECT_FALSE(ctx.model().measurements().msrLoad(8, logged.date));
    EXPECT_EQ(ctx.model().measurements().msrLoad(8, logged.date - 5 * 86400)->val, 80);
}

TEST_P(MsrScreensTest, EditModeListsHiddenRowsAndSavesTheOrder) {
    open();
    auto& d = ctx.driver();
    auto& table = *screen->table();
    const int shown = table.numberOfRows(0);
    ASSERT_TRUE(d.tap(find<ui::Button>("btnEditSave")));
    d.settle();
    EXPECT_TRUE(screen->logic().editing());
    EXPECT_EQ(table.numberOfRows(0), shown - 1 + 7);  // no "more" row, the seven hidden ones
    expectLayoutClean();
    snapshot("edit");
    // Idn 0 leads the list, so moving row 0 below row 1 puts idn 1 first in the saved property.
    ASSERT_TRUE(d.moveRow(table, {0, 0}, {0, 1})) << d.lastError();
    ASSERT_TRUE(d.tap(find<ui::Button>("btnEditSave")));
    d.settle();
    EXPECT_FALSE(screen->logic().editing());
    const auto stored = ctx.model().dbPropRead("msrinfo").value_or("");
    // rfind() with position 0 can match only at the very start, which makes this a test for the
    // prefix "1^".
    EXPECT_EQ(stored.rfind("1^", 0), 0u) << stored;
}

TEST_P(MsrScreensTest, RenamingMovesTheTableAboveTheKeyboardAndBack) {
    open();
    auto& d = ctx.driver();
    auto& table = *screen->table();
    const auto rest = table.frame();
    ASSERT_TRUE(d.tap(find<ui::Button>("btnEditSave")));
    d.settle();
    MsrInfoEditCell* renamed = nullptr;
    // Walks up from the last row until a cell shows its name field, as only some rows can be
    // renamed. Each row is scrolled into view first, so that the table has a cell for it; on the
    // way the cells are checked for their reorder image.
    for (int row = table.numberOfRows(0) - 1; row >= 0 && !renamed; --row) {
        table.scrollToRow({0, row}, ui::TableView::ScrollPosition::None, false);
        auto* cell = dynamic_cast<MsrInfoEditCell*>(table.cellForRow({0, row}));
        ASSERT_TRUE(cell) << row;
        EXPECT_TRUE(cell->reorderImage()) << row;
        if (!cell->edtName().isHidden()) renamed = cell;
    }
    ASSERT_TRUE(renamed);
    ASSERT_TRUE(d.type(renamed->edtName(), "x")) << d.lastError();
    d.settle();
    // The top edge rises by 44 points while the bottom edge stays, so the table grows by 44
    // instead of sliding up. Ending the edit must bring back the exact frame.
    EXPECT_EQ(table.frame().y, rest.y - 44);
    EXPECT_EQ(table.frame().y + table.frame().height, rest.y + rest.height);
    snapshot("rename");
    ASSERT_TRUE(d.endEditing());
    d.settle();
    EXPECT_EQ(table.frame(), rest);
}

// The expected offsets follow from rows of 44 points below the 47-point header. Row 10 ends at 47
// + 11 * 44 = 531, and 600 - 260 = 340 points stay free above the keyboard, so the offset is 531 -
// 340 = 191. Row 6 ends at 355, which gives 15; at offset 45 its end is at 310, already clear of
// the edge. Row 0 ends at 91, and 91 - 340 is negative, so no scroll is asked for.
TEST(MsrRenameScroll, TheRenamedRowComesAboveTheKeyboard) {
    // row, offset, table height, keyboard height -> offset or none (header 47)
    struct Case {
        int row;
        double offset, height, kbd;
        std::optional<double> want;
    } const cases[] = {
        {10, 0, 600, 260, 191},            // under the keyboard: scrolls up to it
        {6, 0, 600, 260, 15},              // 15 points under the edge: scrolls
        {6, 45, 600, 260, std::nullopt},   // 30 points above the edge: stays
        {10, 500, 600, 260, 191},          // above the view: scrolls back down to it
        {0, 300, 600, 260, std::nullopt},  // the offset would fall under 1
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MsrRootLogic::renameScrollOffset(c.row, 47, c.offset, c.height, c.kbd), c.want)
            << c.row << " " << c.offset;
    }
}

TEST_P(MsrScreensTest, TheExportGoesThroughTheEmailScreen) {
    open();
    ASSERT_TRUE(ctx.driver().tap(find<ui::Button>("btnEmail")));
    ASSERT_TRUE(ctx.called("showEmailTheLog"));
    // The list hands itself over as the exporter when it asks for the email screen; the report is
    // made only when that screen calls back, as the test does here.
    ASSERT_NE(ctx.emailExporter, nullptr);
    KVExportRequest request;
    request.option = 4;
    EXPECT_TRUE(ctx.emailExporter->kvExportFile(request));
    // fromMe is left unset in the request, so the report comes as plain HTML and not as a zip.
    EXPECT_EQ(request.fileName, "KalvoraMsr.html");
}

TEST_P(MsrScreensTest, WithAMailAccountTheReportGoesFromMyMailAsAZip) {
    kvtest::DeviceMailSend mail;
    open();
    ASSERT_TRUE(ctx.driver().tap(find<ui::Button>("btnEmail")));
    const auto sent = mail.send(ctx, *screen, "friend@mail.example");
    EXPECT_TRUE(sent.offered);
    EXPECT_TRUE(sent.chosen);
    EXPECT_EQ(sent.attachmentName, "KalvoraMsr.zip");
    // Comparing the whole list of entries also rules out a second file in the zip.
    EXPECT_EQ(mail.zipEntries(sent.attachment), std::vector<std::string>{"KalvoraMsr.html"});
    EXPECT_NE(sent.message.find("KalvoraMsr.zip"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Devices, MsrScreensTest, ::testing::ValuesIn(kDevices),
                         [](const auto& info) { return std::string(info.param.name); });

// The rows' names in German with the real fonts: a name wraps between its words only, never
// inside one ("Oberschenkel" whole on one line); the body mass index is "BMI", as Germans say.
class MsrNamesGerman : public MsrScreensTest {
  protected:
    // Built after the base fixture's constructor has set English, so German is what the test sees,
    // and destroyed before the base fixture is taken down.
    MeasuredInLanguage german{"de"};
};

TEST_P(MsrNamesGerman, EveryWordOfANameFitsItsLine) {
    open();
    auto& table = *screen->table();
    bool sawBmi = false;
    for (int row = 0; row < table.numberOfRows(0); ++row) {
        table.scrollToRow({0, row}, ui::TableView::ScrollPosition::Middle, false);
        ctx.driver().settle();
        auto* cell = table.cellForRow({0, row});
        auto* name = cell ? dynamic_cast<ui::Label*>(cell->contentView().viewWithTag(1)) : nullptr;
        // Rows without a name label or with an empty one have nothing to measure.
        if (name == nullptr || name->text().empty()) continue;
        sawBmi = sawBmi || name->text() == "BMI";
        std::istringstream words(name->text());
        // Splits the name at white space and measures each word alone in the label's own font: a
        // word wider than the label would have to break inside.
        for (std::string word; words >> word;)
            EXPECT_LE(gfx::textMeasurer().width(word, name->font()), name->frame().width)
                << name->text() << ": " << word << " at " << name->font().size;
    }
    // Fails if no row was named "BMI", which also catches a loop that skipped all its rows.
    EXPECT_TRUE(sawBmi);
}

// Parameterised tests are instantiated by fixture, so the derived class needs its own line; the
// base class's tests are not run again through it.
INSTANTIATE_TEST_SUITE_P(Devices, MsrNamesGerman, ::testing::ValuesIn(kDevices),
                         [](const auto& info) { return std::string(info.param.name); });

// The list in edit mode on the 320-point phone, in every language with the real fonts: each
// measurement's name reads whole in its field or label, the renamed custom ones too, row by row
// down to the last.
class MsrEditNarrow : public MsrScreensTest {};

TEST_P(MsrEditNarrow, EveryNameReadsWholeInEveryLanguage) {
    for (const char* language : fnd::Bundle::kLanguages) {
        // Holds the language for one pass of the loop. It is made before open(), so that the
        // screen is built in that language, and ends with the pass.
        MeasuredInLanguage in(language);
        open();
        auto& d = ctx.driver();
        ASSERT_TRUE(d.tap(find<ui::Button>("btnEditSave"))) << d.lastError();
        d.settle();
        auto& table = *screen->table();
        ui::testing::LayoutCheck check;
        check.readAs(std::string(KV_BUNDLE_DIR) + "/strings", language);
        for (int row = 0; row < table.numberOfRows(0); ++row) {
            // Rows are checked one at a time: the layout check runs on the window, so a row has to
            // be scrolled in and settled before its name can be judged.
            table.scrollToRow({0, row}, ui::TableView::ScrollPosition::Bottom, false);
            d.settle();
            auto findings = check.run(ctx.window());
            // The test's stand-in bar does not fit its buttons to their titles as the program's
            // does (the display walk reads that one).
            std::erase_if(findings, [](const ui::testing::LayoutFinding& f) {
                return f.detail.find("'btnNavBack'") != std::string::npos;
            });
            EXPECT_TRUE(findings.empty()) << language << " row " << row << "\n"
                                          << ui::testing::describe(findings);
        }
        // The old screen is taken down while its language still applies, and the next pass opens a
        // new one.
        screen.reset();
        ctx.window().setRootViewController(nullptr);
    }
}

// This fixture runs on the narrow phone alone, where names have the least width.
const Device kNarrowPhone[] = {{"phone320", ui::DeviceProfile::phone320x480}};
INSTANTIATE_TEST_SUITE_P(Devices, MsrEditNarrow, ::testing::ValuesIn(kNarrowPhone),
                         [](const auto& info) { return std::string(info.param.name); });
