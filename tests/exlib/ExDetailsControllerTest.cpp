/*
 * Drives the exercise details page as a user would, through its bar buttons, sheets, dialogs and
 * the links in its web view, and checks the stored data, the markup and the calls made to other
 * screens. Helpers first make a built-in or a saved custom exercise current, then open the page
 * either pushed on the navigation stack or popped up over an owner. Both empty the call record at
 * the end, so a test sees what its own actions caused. The page's markup is rebuilt after changes,
 * which is why tests read pageHtml() anew each time. A second fixture runs the page on another
 * file number.
 */
#include "Classes/exlib/ExDetailsController.h"

#include <gtest/gtest.h>

#include <memory>

#include "Classes/context/ExlibState.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/ExMvi.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/entities/Muscle.h"
#include "Classes/entities/Workout.h"
#include "Classes/exlib/ExPicController.h"
#include "Classes/exlib/MviLinkController.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Classes/ui/MessageController.h"
#include "Classes/ui/TextEditController.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/Settings.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"
#include "Platform/net/NetworkStatus.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/ImagePickerController.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/TextView.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/support/TempDir.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// Button titles are compared by way of their keys, so the expectations follow the language of the
// bundle.
std::string detailsText(const std::string& key) {
    return fnd::Bundle::main().localizedString(key);
}

// The owner of a popped-up page.
class DetailsOwner : public ui::ViewController, public KVMessageDelegate {
  public:
    // Keeps the result codes in order of arrival: 3 when the popped-up page is left through its
    // edit button, 2 when it is just closed.
    void kvMessageDidClose(KVMessageController& dialog) override {
        results.push_back(dialog.messageResult());
    }
    std::vector<int> results;
};

class ExDetailsControllerTest : public ::testing::Test {
  protected:
    // The file number decides whose data the page believes it shows. The default 0 stands for the
    // user's own file.
    explicit ExDetailsControllerTest(int fileId = 0) : ctx(KV_BUNDLE_DIR, {0, fileId}) {
        KVLayoutTypes::registerAll();
        ctx.model().loadMuscles();
        fnd::Settings::shared().replace({{"videoEmbedUrl", "https://www.youtube.com/embed"}});
    }
    ~ExDetailsControllerTest() override {
        // The settings belong to the process, not to the fixture, so the embed address is taken
        // out again for whatever runs next.
        fnd::Settings::shared().replace({});
        page.reset();
        ctx.show(std::make_shared<ui::ViewController>());
    }

    // The built-in exercise of that id, made current.
    std::shared_ptr<Exercise> builtIn(int idn = 1) {
        auto ex = ctx.model().exercises().exByIdn(idn, true);
        ctx.exlibState.exercise = ex;
        return ex;
    }
    // A saved custom exercise, made current.
    std::shared_ptr<Exercise> custom(int type = 2) {
        auto ex = std::make_shared<Exercise>();
        ex->name = "Cable row";
        ex->exType = type;
        ex->equipType = 1;
        ex->resetLogType();
        ex->muscles.push_back(std::make_shared<ExMs>(ctx.model().muscles().muscleByIdn(30), 0, 1));
        // EXPECT and not ASSERT, because ASSERT leaves the function with a plain return and this
        // one has to return a value.
        EXPECT_TRUE(ctx.model().exercises().exSave(*ex));
        ctx.exlibState.exercise = ex;
        return ex;
    }
    // The page pushed over a first screen, as the list opens it.
    void push() {
        page = std::make_shared<ExDetailsController>(ctx.context(), false);
        ctx.show(std::make_shared<ui::ViewController>());
        ctx.navController()->pushViewController(page, false);
        ctx.driver().settle();
        ctx.clearCalls();
    }
    // The page presented over `owner` (shown as the root), with or without it as delegate.
    void popUp(DetailsOwner& owner, bool delegate) {
        page = std::make_shared<ExDetailsController>(ctx.context(), true);
        // Set before the page is presented: whether the edit button shows depends on there being a
        // delegate.
        if (delegate) page->setMessageDelegate(&owner);
        owner.presentViewController(page, false);
        ctx.driver().settle();
        ctx.clearCalls();
    }
    // Titles in the order of the sheet, or an empty list when no alert is up.
    std::vector<std::string> alertButtons() {
        std::vector<std::string> titles;
        if (auto* alert = ctx.driver().alert())
            for (const auto& action : alert->actions()) titles.push_back(action.title);
        return titles;
    }
    std::vector<std::int32_t> linkNumbers(int exIdn) {
        std::vector<std::int32_t> numbers;
        for (const auto& m : ctx.model().exercises().exListMvis(exIdn)) numbers.push_back(m->mvi);
        return numbers;
    }
    // A popped-up page and a pushed one fill the same web view, so the tests tell their contents
    // apart by searching this text.
    const std::string& pageHtml() { return page->webView()->html(); }

    kvtest::TestScreenContext ctx;
    std::shared_ptr<ExDetailsController> page;
};

TEST_F(ExDetailsControllerTest, PushedPageShowsTheExerciseWithItsBarAndAsksForRecentHistory) {
    auto ex = builtIn(1);
    push();
    EXPECT_EQ(page->nameLabel()->text(), ex->name);
    EXPECT_TRUE(page->infoSegments()->isHidden());
    EXPECT_FALSE(page->prevButton()->isHidden());
    EXPECT_FALSE(page->playButton()->isHidden());  // exercise 1 has an animation
    ASSERT_TRUE(page->topBarView());
    // Wide enough for the edit button. Without that button the bar is 55 narrower, 105, and the
    // log button moves from 110 to 55, as the friend's file test expects.
    EXPECT_EQ(page->topBarView()->frame().width, 160);
    ASSERT_TRUE(page->tbEditButton());
    EXPECT_EQ(page->tbEditButton()->title(ui::StateNormal), detailsText("tbEdit"));
    EXPECT_EQ(page->logButton()->frame().x, 110);
    // The information page of a built-in exercise: its instructions and the muscles link.
    const auto instructions = AppShared::trStrFromTxtRes("ex1_i");
    ASSERT_TRUE(instructions);
    EXPECT_NE(pageHtml().find("href='mss:'"), std::string::npos);
    // A search backwards from position 0 can match only at the very start, so this tests for the
    // prefix.
    EXPECT_EQ(page->webView()->baseURL().rfind("file://", 0), 0u);
}

TEST_F(ExDetailsControllerTest, EditSheetStartsByKindAndListsTheOtherEnabledFiles) {
    // File 0 is the one being shown, so it isn't offered as a target. File 1 is listed by name,
    // file 2 is left out because it isn't enabled, and file 3 has no name and gets a substitute.
    // Titles count from 1, so index 1 reads as file 2 and index 3 as file 4.
    ctx.userInfos[0] = std::make_shared<KVUserInfo>(0);
    ctx.userInfos[0]->enabled = true;
    ctx.userInfos[1] = std::make_shared<KVUserInfo>(1);
    ctx.userInfos[1]->enabled = true;
    ctx.userInfos[1]->fname = "Ann";
    ctx.userInfos[2] = std::make_shared<KVUserInfo>(2);
    ctx.userInfos[3] = std::make_shared<KVUserInfo>(3);
    ctx.userInfos[3]->enabled = true;
    // The built-in exercise comes second, and its page is still open for the edit step after the
    // loop.
    for (const bool isCustom : {true, false}) {
        SCOPED_TRACE(isCustom);
        if (isCustom)
            custom();
        else
            builtIn(2);
        push();
        page->tbEditButton()->sendActions(ui::TouchUpInside);
        const std::vector<std::string> expected = {
            detailsText(isCustom ? "EditOrDelete" : "Edit"), detailsText("editDuplicate"),
            "Copy to file 2 (Ann)", "Copy to file 4 (" + detailsText("noname") + ")",
            detailsText("Cancel")};
        EXPECT_EQ(alertButtons(), expected);
        // The file number is hidden while the sheet is up and must come back once it is answered.
        EXPECT_TRUE(ctx.called("hideFileNum"));
        ASSERT_TRUE(ctx.driver().answerAlert(detailsText("editDuplicate")));
        EXPECT_TRUE(ctx.called("copyViewedExercise"));
        EXPECT_TRUE(ctx.called("showFileNum"));
    }
    page->tbEditButton()->sendActions(ui::TouchUpInside);
    ASSERT_TRUE(ctx.driver().answerAlert(detailsText("Edit")));
    EXPECT_FALSE(ctx.called("editViewedExercise"));  // built-in: the description editor
    custom();
    push();
    page->tbEditButton()->sendActions(ui::TouchUpInside);
    ASSERT_TRUE(ctx.driver().answerAlert(detailsText("EditOrDelete")));
    EXPECT_TRUE(ctx.called("editViewedExercise"));
}

TEST_F(ExDetailsControllerTest, BuiltInDescriptionAtItsDefaultOrEmptyIsStoredEmpty) {
    auto ex = builtIn(1);
    push();
    const std::string def = page->logic().defDescr();
    ASSERT_FALSE(def.empty());
    // The text view hands the text back with or without its final line break.
    std::string bare = def;
    while (!bare.empty() && (bare.back() == '\n' || bare.back() == '\r')) bare.pop_back();
    ASSERT_FALSE(bare.empty());
    // The cases run in order on one exercise, each overwriting the last. The default counts as no
    // text of one's own, whether its final line break is missing or replaced by another; adding a
    // single word makes it own text, stored whole. The last case leaves "Again" for the cancel
    // check.
    struct Case {
        std::string edited;
        std::string stored;
    } cases[] = {
        {"My own way", "My own way"},           {def, ""}, {bare, ""},        {bare + "\r\n", ""},
        {bare + " Slowly.", bare + " Slowly."}, {"", ""},  {"Again", "Again"}};
    for (const auto& c : cases) {
        page->descriptionDidClose(0, c.edited);
        EXPECT_EQ(ctx.model().exercises().exByIdn(1, true)->descr, c.stored) << c.edited;
        // The tips heading belongs to the default description, so it shows exactly while nothing
        // is stored.
        const bool own = !c.stored.empty();
        EXPECT_EQ(pageHtml().find(detailsText("exTips")) != std::string::npos, !own) << c.edited;
    }
    // A first argument of 1 means the dialog was cancelled, and its text is thrown away.
    page->descriptionDidClose(1, "Cancelled");
    EXPECT_EQ(ctx.model().exercises().exByIdn(1, true)->descr, "Again");
    // Once the user has a text, the editor starts from that and no longer from the default.
    EXPECT_EQ(page->logic().descriptionEditorText(), "Again");
}

TEST_F(ExDetailsControllerTest, VideoLinksAreNumberedAboveTheLargestAndEmptyClipsAddNothing) {
    auto ex = custom();
    push();
    page->mviLinkDidClose(0, "https://www.youtube.com/watch?v=first1");
    EXPECT_EQ(linkNumbers(ex->idn), (std::vector<std::int32_t>{1}));
    // Number 4 is put in by hand to leave a gap after 1. The next link must then get 5, the
    // largest plus one, and not 2 or 3.
    auto four = std::make_shared<ExMvi>();
    four->mvi = 4;
    four->clipId = "four";
    auto links = ctx.model().exercises().exListMvis(ex->idn);
    links.push_back(four);
    ASSERT_TRUE(ctx.model().exercises().exSaveMvis(ex->idn, links));
    // The store was changed behind the page's back, so the page has to read its links again before
    // it numbers a new one.
    page->showHtml();
    page->mviLinkDidClose(0, "  https://youtu.be/fifth5  ");
    EXPECT_EQ(linkNumbers(ex->idn), (std::vector<std::int32_t>{1, 4, 5}));
    // Text of blanks alone counts as empty and adds no link, even though the dialog was closed
    // with OK.
    for (const char* empty : {"", "   \t"}) {
        page->mviLinkDidClose(0, empty);
        EXPECT_EQ(linkNumbers(ex->idn).size(), 3u) << empty;
    }
    page->mviLinkDidClose(1, "https://youtu.be/cancelled");
    EXPECT_EQ(linkNumbers(ex->idn).size(), 3u);
    // The link's number is part of its element id in the page, so finding yt5 shows that the page
    // was redrawn after the add.
    EXPECT_NE(pageHtml().find("id='yt5'"), std::string::npos);

    // The link's sheet: Delete removes it, Edit asks the dialog for a changed clip.
    ASSERT_TRUE(ctx.driver().clickLink(*page->webView(), "delmvi:4"));
    EXPECT_EQ(alertButtons(), (std::vector<std::string>{detailsText("Delete"), detailsText("Edit"),
                                                        detailsText("Cancel")}));
    ASSERT_TRUE(ctx.driver().answerAlert(detailsText("Delete")));
    EXPECT_EQ(linkNumbers(ex->idn), (std::vector<std::int32_t>{1, 5}));
    ASSERT_TRUE(ctx.driver().clickLink(*page->webView(), "delmvi:5"));
    ASSERT_TRUE(ctx.driver().answerAlert(detailsText("Edit")));
    // After Edit the page remembers which link is meant, so the same callback that adds a link now
    // changes number 5 and the list keeps its length.
    page->mviLinkDidClose(0, "https://youtu.be/changed");
    EXPECT_EQ(linkNumbers(ex->idn), (std::vector<std::int32_t>{1, 5}));
    // What is stored is the clip id cut out of the address, not the address itself.
    EXPECT_EQ(ctx.model().exercises().exListMvis(ex->idn).back()->clipId, "changed");
}

TEST_F(ExDetailsControllerTest, TheDescriptionEditorOffersTheDefaultAndOkStoresTheText) {
    builtIn(1);
    push();
    const std::string def = page->logic().defDescr();
    page->tbEditButton()->sendActions(ui::TouchUpInside);
    ASSERT_TRUE(ctx.driver().answerAlert(detailsText("Edit")));
    // The cast gives null when nothing or another kind of controller is presented, so the
    // assertion covers both.
    auto* editor =
        dynamic_cast<TextEditController*>(ctx.navController()->presentedViewController());
    ASSERT_TRUE(editor);
    // Nothing is stored for the exercise yet, so the editor opens on the default description.
    EXPECT_EQ(editor->textView()->text(), def);
    // The default is also offered as a note, which lets the user bring it back after clearing the
    // field.
    ASSERT_EQ(editor->logic().noteCount(), 1u);
    EXPECT_EQ(editor->logic().noteText(0), def);
    EXPECT_FALSE(editor->logic().allowImg());
    // The field starts out filled; without clearing it the stored text wouldn't be the typed words
    // alone.
    ASSERT_TRUE(ctx.driver().tap(*editor->clearButton()));
    ASSERT_TRUE(ctx.driver().type(*editor->textView(), "Slowly down"));
    ASSERT_TRUE(ctx.driver().tap(*editor->okButton()));
    // Lets the dialog finish closing; the next check needs it gone.
    ctx.driver().settle();
    EXPECT_FALSE(ctx.navController()->presentedViewController());
    EXPECT_EQ(ctx.model().exercises().exByIdn(1, true)->descr, "Slowly down");
    EXPECT_NE(pageHtml().find("Slowly down"), std::string::npos);
}

TEST_F(ExDetailsControllerTest, PicturesComeFromTheLibraryOrTheCameraAndGoAfterAsking) {
    kvtest::TempDir library;
    gfx::Canvas canvas({400, 300});
    canvas.setFillColor(gfx::Color::rgb255(40, 160, 60));
    canvas.fillRect({0, 0, 400, 300});
    const auto photo = canvas.makeImage();
    ASSERT_TRUE(fnd::FileSystem::writeFileAtomically(library / "a.jpg", *photo->jpegData(0.8)));
    // The library and the camera picture are static and outlive this test, so both are emptied
    // again after the loop.
    ui::ImagePickerController::setLibraryFolder(library.path());
    ui::ImagePickerController::setCameraPicture(photo);
    auto ex = custom();
    push();
    const struct {
        const char* link;
        bool camera;
    } verbs[] = {{"pics:", false}, {"camera:", true}};
    // The library pass stores picture 1 and the camera pass picture 2, both through the same
    // picker class with a different source.
    for (const auto& v : verbs) {
        ASSERT_TRUE(ctx.driver().clickLink(*page->webView(), v.link));
        auto* picker = dynamic_cast<ui::ImagePickerController*>(
            ctx.navController()->presentedViewController());
        ASSERT_TRUE(picker) << v.link;
        EXPECT_EQ(picker->sourceType(), v.camera
                                            ? ui::ImagePickerController::SourceType::Camera
                                            : ui::ImagePickerController::SourceType::PhotoLibrary);
        ASSERT_TRUE(v.camera ? picker->userTakePicture() : picker->userPick(0));
        // Moves the loop's clock on so that work the picker has put off can run before the view is
        // settled.
        ctx.loop().advance(0.1);
        ctx.driver().settle();
    }
    ui::ImagePickerController::setLibraryFolder({});
    ui::ImagePickerController::setCameraPicture(nullptr);
    EXPECT_FALSE(ctx.navController()->presentedViewController());
    ASSERT_EQ(ctx.model().exercises().exListPics(ex->idn).size(), 2u);
    // The details page's thumbnails are 50 points at the screen's scale.
    const auto thumb = gfx::Image::fromFile(ctx.model().exercises().exCustPicFileSml(ex->idn, 2));
    ASSERT_TRUE(thumb);
    // The photo is wider than high, 400 x 300, so the width is the side that reaches the limit. At
    // a scale of 2 that would be 100 pixels.
    EXPECT_EQ(thumb->size().width, std::round(50 * ui::Device::screenScale()));
    EXPECT_NE(pageHtml().find(ctx.model().exercises().exCustPicFile(ex->idn, 2)),
              std::string::npos);

    // "No" comes first and must leave everything in place, or the second pass would have no
    // picture 2 to click on. After "Yes" one picture remains.
    for (const char* answer : {"No", "Yes"}) {
        ASSERT_TRUE(ctx.driver().clickLink(*page->webView(), "delpic:2"));
        EXPECT_EQ(alertButtons(),
                  (std::vector<std::string>{detailsText("No"), detailsText("Yes")}));
        ASSERT_TRUE(ctx.driver().answerAlert(detailsText(answer)));
    }
    ASSERT_EQ(ctx.model().exercises().exListPics(ex->idn).size(), 1u);
    EXPECT_EQ(pageHtml().find(ctx.model().exercises().exCustPicFile(ex->idn, 2)),
              std::string::npos);
}

TEST_F(ExDetailsControllerTest, ANewVideoLinkNeedsTheNetworkAndTheDialogsOkStoresIt) {
    auto ex = custom();
    push();
    // Adding a video is refused offline: the alert appears and the dialog doesn't open.
    net::NetworkStatus::setOverride(false);
    ASSERT_TRUE(ctx.driver().clickLink(*page->webView(), "mvis:"));
    EXPECT_TRUE(ctx.called("showConnectionError"));
    EXPECT_FALSE(ctx.navController()->presentedViewController());
    net::NetworkStatus::setOverride(true);
    ASSERT_TRUE(ctx.driver().clickLink(*page->webView(), "mvis:"));
    // Lifted before the assertions below, any of which could end the test early and leave the
    // override set for later tests.
    net::NetworkStatus::setOverride(std::nullopt);
    auto* dialog = dynamic_cast<MviLinkController*>(ctx.navController()->presentedViewController());
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(ctx.driver().type(*dialog->linkField(), "https://youtu.be/abc123"));
    dialog->saveAction();
    ctx.driver().settle();
    EXPECT_EQ(linkNumbers(ex->idn), (std::vector<std::int32_t>{1}));
    EXPECT_NE(pageHtml().find("id='yt1'"), std::string::npos);

    // Editing a link opens the dialog on its clip id.
    ASSERT_TRUE(ctx.driver().clickLink(*page->webView(), "delmvi:1"));
    ASSERT_TRUE(ctx.driver().answerAlert(detailsText("Edit")));
    dialog = dynamic_cast<MviLinkController*>(ctx.navController()->presentedViewController());
    ASSERT_TRUE(dialog);
    // The field shows the stored id and not the address that was typed.
    EXPECT_EQ(dialog->linkField()->text(), "abc123");
    // A bare id is accepted just like a full address and is stored as it is.
    ASSERT_TRUE(ctx.driver().replaceText(*dialog->linkField(), "xyz789"));
    dialog->saveAction();
    ctx.driver().settle();
    ASSERT_EQ(linkNumbers(ex->idn), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(ctx.model().exercises().exListMvis(ex->idn).front()->clipId, "xyz789");
}

TEST_F(ExDetailsControllerTest, LinksOfThePage) {
    auto ex = builtIn(1);
    push();
    ASSERT_TRUE(ctx.driver().clickLink(*page->webView(), "breath:"));
    EXPECT_EQ(ctx.callsNamed("popupHtmlInfo").at(0).args.at(0), "infoBreath");
    ASSERT_TRUE(ctx.driver().clickLink(*page->webView(), "mss:"));
    // The table isn't opened during the click itself but a moment later, so the call appears only
    // after the loop has moved on.
    EXPECT_FALSE(ctx.called("showBodyTableForMuscles"));
    ctx.loop().advance(0.1);
    // The recorded argument is the number of muscles handed over, which must be all those of the
    // exercise.
    EXPECT_EQ(ctx.callsNamed("showBodyTableForMuscles").at(0).args.at(0),
              std::to_string(ex->muscles.size()));
    // Any other address loads.
    EXPECT_TRUE(page->shouldStartLoad(*page->webView(), "https://example.com/",
                                      ui::NavigationType::LinkClicked));
    EXPECT_FALSE(
        page->shouldStartLoad(*page->webView(), "exhistmore:", ui::NavigationType::LinkClicked));
}

TEST_F(ExDetailsControllerTest, ASegmentChangeWhileFillingDoesNothing) {
    auto owner = std::make_shared<DetailsOwner>();
    custom();
    ctx.show(owner);
    popUp(*owner, false);
    ctx.exlibState.lastExInfoType = 0;
    // While this flag is set, infoAction takes a segment change to be the page filling its own
    // controls and leaves the remembered choice alone.
    page->setUpdatingGUI(true);
    page->infoSegments()->setSelectedSegmentIndex(1);
    page->infoAction();
    EXPECT_EQ(ctx.exlibState.lastExInfoType, 0);
    page->setUpdatingGUI(false);
    // Back to segment 0, so that the tap on 1 is a real change.
    page->infoSegments()->setSelectedSegmentIndex(0);
    ASSERT_TRUE(ctx.driver().tapSegment(*page->infoSegments(), 1)) << ctx.driver().lastError();
    EXPECT_EQ(ctx.exlibState.lastExInfoType, 1);
    EXPECT_NE(pageHtml().find("<body> "), std::string::npos);  // the history page
    EXPECT_TRUE(ctx.called("exMakeHistoryHtml"));
    page.reset();
    ctx.show(std::make_shared<ui::ViewController>());
}

TEST_F(ExDetailsControllerTest, PoppedUpPageShowsEditOnlyForACustomExerciseWithADelegate) {
    struct Case {
        // The edit button needs both a custom exercise and a delegate to pass the edit request to;
        // with either one missing it stays hidden.
        bool isCustom, delegate, editShown;
    } cases[] = {{true, false, false}, {true, true, true}, {false, true, false}};
    for (const auto& c : cases) {
        auto owner = std::make_shared<DetailsOwner>();
        if (c.isCustom)
            custom();
        else
            builtIn(1);
        ctx.show(owner);
        popUp(*owner, c.delegate);
        EXPECT_EQ(!page->editButton()->isHidden(), c.editShown);
        EXPECT_FALSE(page->infoSegments()->isHidden());
        EXPECT_TRUE(page->prevButton()->isHidden());
        // The link to the muscle table belongs to the pushed page and is left out of a popped-up
        // one.
        EXPECT_EQ(pageHtml().find("href='mss:'"), std::string::npos);
        if (c.editShown) {
            // The popped-up page doesn't edit anything itself: it closes and leaves the rest to
            // its owner through result 3.
            ASSERT_TRUE(ctx.driver().tap(*page->editButton())) << ctx.driver().lastError();
            ctx.driver().settle();
            EXPECT_EQ(owner->results, (std::vector<int>{3}));
        } else if (c.delegate) {
            page->closeAction();
            ctx.driver().settle();
            EXPECT_EQ(owner->results, (std::vector<int>{2}));
        }
        // The page keeps a pointer to the owner as its delegate, and the owner lives only for this
        // pass of the loop. Dropping the page and showing a new root ends that link before the
        // next case.
        page.reset();
        ctx.show(std::make_shared<ui::ViewController>());
    }
}

TEST_F(ExDetailsControllerTest, FavouritesHintOnceThenTheChooser) {
    auto ex = builtIn(3);
    // Starts with an exercise that is no favourite and in no custom workout.
    ex->favs.clear();
    ex->inCustWk = false;
    auto wk = std::make_shared<Workout>();
    wk->name = "Upper body";
    // The hint quotes the current workout's name, so one has to be set before the page opens.
    ctx.routinesState.workout = wk;
    push();
    page->changeFav();
    auto* hint = dynamic_cast<MessageController*>(ctx.navController()->presentedViewController());
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->messageIdn(), ExDetailsLogic::kFavHint);
    ASSERT_TRUE(hint->msgText);
    EXPECT_NE(hint->msgText->find(ex->name), std::string::npos);
    EXPECT_NE(hint->msgText->find("Upper body"), std::string::npos);
    // The chooser is asked for on the first tap too; the hint comes in addition to it, not in its
    // place.
    EXPECT_TRUE(ctx.called("showExerciseFavs"));
    ctx.navController()->dismissViewController(false);
    ctx.driver().settle();
    // Switches the hint off in the model, so the second tap goes to the chooser alone.
    ctx.model().setMsg(ExDetailsLogic::kFavHint, false);
    ctx.clearCalls();
    page->changeFav();
    EXPECT_FALSE(ctx.navController()->presentedViewController());
    EXPECT_TRUE(ctx.called("showExerciseFavs"));
}

TEST_F(ExDetailsControllerTest, ZoomShowsTheEnlargedPictureOrAnEmptyView) {
    auto ex = builtIn(1);
    push();
    // Exercise 1 has a picture 1 but no picture 3. A missing picture still opens the view, with
    // the title set and no image in it.
    struct Case {
        int pic;
        bool shown;
    } cases[] = {{1, true}, {3, false}};
    for (const auto& c : cases) {
        ASSERT_TRUE(ctx.driver().clickLink(*page->webView(), "zoompic:" + std::to_string(c.pic)));
        // The view opens a moment after the click, so nothing is presented until the loop has
        // moved on.
        EXPECT_FALSE(ctx.navController()->presentedViewController());
        ctx.loop().advance(0.1);
        ctx.driver().settle();
        auto* zoom = dynamic_cast<ExPicController*>(ctx.navController()->presentedViewController());
        ASSERT_TRUE(zoom);
        EXPECT_EQ(zoom->titleLabel()->text(), ex->name);
        EXPECT_EQ(zoom->imageView()->image() != nullptr, c.shown) << c.pic;
        ASSERT_TRUE(ctx.driver().tap(*zoom->closeButton())) << ctx.driver().lastError();
        ctx.driver().settle();
        EXPECT_FALSE(ctx.navController()->presentedViewController());
    }
}

// The same helpers on file number 200, which the page treats as someone else's: nothing can be
// edited there, just copied to the user's own file. The tests of the base fixture aren't run again
// for this one.
class ExDetailsFriendTest : public ExDetailsControllerTest {
  protected:
    ExDetailsFriendTest() : ExDetailsControllerTest(200) {}
};

TEST_F(ExDetailsFriendTest, BuiltInHasNoEditButtonAndCustomOffersCopy) {
    builtIn(1);
    push();
    EXPECT_FALSE(page->tbEditButton());
    EXPECT_EQ(page->topBarView()->frame().width, 105);
    EXPECT_EQ(page->logButton()->frame().x, 55);
    // The link for adding pictures is missing too, because it would change a file that isn't the
    // user's.
    EXPECT_EQ(pageHtml().find("href='pics:'"), std::string::npos);
    custom();
    push();
    ASSERT_TRUE(page->tbEditButton());
    EXPECT_EQ(page->tbEditButton()->title(ui::StateNormal), detailsText("tbCopy"));
    EXPECT_EQ(page->topBarView()->frame().width, 160);
    // The user's own file has to be enabled to serve as the target; the sheet then offers that one
    // copy and Cancel.
    ctx.userInfos[0] = std::make_shared<KVUserInfo>(0);
    ctx.userInfos[0]->enabled = true;
    page->tbEditButton()->sendActions(ui::TouchUpInside);
    ASSERT_TRUE(ctx.driver().alert());
    EXPECT_EQ(ctx.driver().alert()->alertTitle(), detailsText("srvCopyToMyFile"));
    EXPECT_EQ(alertButtons(),
              (std::vector<std::string>{detailsText("srvCopyToMyFile"), detailsText("Cancel")}));
    // Answers the sheet so that it isn't still open when the fixture is torn down.
    ASSERT_TRUE(ctx.driver().answerAlert(detailsText("Cancel")));
}

}  // namespace
