#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "Classes/context/KVExportDelegate.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/KVZip.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/measure/MsrPicStore.h"
#include "Classes/measure/MsrRootLogic.h"
#include "Classes/server/BackupSnapshot.h"
#include "Classes/timers/PlayList.h"
#include "Platform/audio/CafFile.h"
#include "Platform/foundation/DiskRoom.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Snapshot.h"
#include "tests/myapp/MyAppTest.h"
#include "tests/support/DiskRoomVfs.h"

namespace {

namespace fs = std::filesystem;

// Every write of the program that finds the disk full: the person is told that room is
// lacking, and what was stored before stays as it was.
class NoRoomTest : public MyAppTest {
  protected:
    NoRoomTest() { kvtest::useDiskRoomForSqlite(); }
    void SetUp() override { ASSERT_TRUE(launch()); }

    // Every file of the documents folder with its bytes, the inbox's aside.
    std::map<fs::path, std::string> stored() const {
        std::map<fs::path, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(docs.path())) {
            const auto relative = entry.path().lexically_relative(docs.path());
            if (!entry.is_regular_file() || *relative.begin() == "Inbox") continue;
            files[relative] = fnd::FileSystem::readFile(entry.path()).value_or("");
        }
        return files;
    }
    ui::AlertController* shownAlert() const {
        return dynamic_cast<ui::AlertController*>(app->navController()->presentedViewController());
    }
    std::string local(const std::string& key) const {
        return fnd::Bundle::main().localizedString(key);
    }
};

TEST_F(NoRoomTest, EveryWriteThatFindsTheDiskFullSaysSoAndKeepsWhatWasStored) {
    const auto sent = docs / "work" / "anna.kvf";
    fs::create_directories(sent.parent_path());
    ASSERT_TRUE(KVZip::writeArchive(sent.string(), "kv.db3",
                                    (fs::path(KV_BUNDLE_DIR) / "kv.db3").string()));
    const auto inboxed = docs / "Inbox" / "ben.kvf";
    fs::create_directories(inboxed.parent_path());
    ASSERT_TRUE(KVZip::writeArchive(inboxed.string(),
                                    {{"kv.db3", (fs::path(KV_BUNDLE_DIR) / "kv.db3").string()},
                                     {"mexpics/p.jpg", sent.string()}}));
    gfx::Canvas canvas({400, 300});
    canvas.setFillColor(gfx::Color::rgb(1, 0, 0));
    canvas.fillRect({0, 0, 400, 300});
    const auto picture = canvas.makeImage();
    // The files a write puts in place whole hold what they held before it.
    const auto snapshot = docs / "kvtrainer-window.png", png = docs / "picture.png",
               sound = docs / "beep.caf", songs = docs / "music.txt";
    for (const auto& file : {snapshot, png, sound, songs})
        ASSERT_TRUE(fnd::FileSystem::writeFileAtomically(file, "before"));
    PlayList playList(songs.string(), "", "");
    playList.assignItems({std::make_shared<MusicItem>()});

    struct Case {
        const char* what;
        std::function<void()> write;
        std::string message;
    };
    const Case cases[] = {
        {"the preferences",
         [&] {
             ++app->prefs().prefs.tipLastType;
             EXPECT_FALSE(app->prefsSave());
         },
         local("noRoomSave")},
        {"the user file", [&] { EXPECT_FALSE(app->kv()->setMsg(7, false)); }, local("noRoomSave")},
        {"a picture",
         [&] { EXPECT_EQ(MsrPicStore(*app->kv(), 1).add(*picture, 2, 0, {}), nullptr); },
         local("noRoomSave")},
        {"a backup", [&] { EXPECT_EQ(BackupSnapshot::make(*app->kv()), std::nullopt); },
         local("noRoomSave")},
        {"an export",
         [&] {
             KVExportRequest request;
             EXPECT_FALSE(MsrRootLogic(app->screenContext()).exportFile(request));
         },
         local("noRoomSave")},
        {"the window's snapshot",
         [&] { EXPECT_FALSE(ui::writeSnapshotPng(*app->window(), snapshot.string())); },
         local("noRoomSave")},
        {"a picture as PNG", [&] { EXPECT_FALSE(picture->writePng(png.string())); },
         local("noRoomSave")},
        {"a sound",
         [&] {
             EXPECT_FALSE(audio::CafFile::writePcm16(sound, 8000, {0, 1000, -1000}));
         },
         local("noRoomSave")},
        {"the play list", [&] { playList.save(); }, local("noRoomSave")},
        {"a received file's copy",
         [&] { ui::Application::shared().handleURL(MyApp::fileUrlForPath(sent)); },
         formatText(local("rcvNoRoom"), {"anna.kvf"})},
        {"a received file's unpacking",
         [&] { ui::Application::shared().handleURL(MyApp::fileUrlForPath(inboxed)); },
         formatText(local("rcvNoRoomUnpack"), {"ben.kvf"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        loop.advance(0.5);
        const auto before = stored();
        {
            const fnd::DiskRoom::Limit full(0);
            c.write();
            loop.advance(0.05);
        }
        auto* alert = shownAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->message(), c.message);
        alert->answer(0);
        loop.advance(0.05);
        EXPECT_EQ(shownAlert(), nullptr);
        EXPECT_EQ(stored(), before);
    }
    EXPECT_TRUE(fs::exists(sent));
    EXPECT_TRUE(app->kv()->shouldShowMsg(7));
    // With room again, the same writes go through.
    EXPECT_TRUE(app->kv()->setMsg(7, false));
    EXPECT_FALSE(app->kv()->shouldShowMsg(7));
    EXPECT_NE(BackupSnapshot::make(*app->kv()), std::nullopt);
    EXPECT_EQ(shownAlert(), nullptr);
}

}  // namespace
