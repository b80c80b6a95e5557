#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include <sqlite3.h>
#include <string>

#include "Classes/context/KVExportDelegate.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/KVZip.h"
#include "Classes/entities/NotePic.h"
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
    // Everything in the inbox, hidden files too.
    std::vector<std::string> inbox() const { return fnd::FileSystem::contents(docs / "Inbox"); }
    // The rows of every table of a database, or why it is not whole.
    static std::string rowsOf(const fs::path& database) {
        sqlite3* db = nullptr;
        std::string rows;
        if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return "cannot be opened";
        }
        const auto each = [&](const std::string& sql) {
            sqlite3_exec(
                db, sql.c_str(),
                [](void* out, int n, char** values, char**) {
                    for (int i = 0; i < n; ++i)
                        *static_cast<std::string*>(out) +=
                            (values[i] ? values[i] : "NULL") + std::string(i + 1 < n ? "|" : "\n");
                    return 0;
                },
                &rows, nullptr);
        };
        each("PRAGMA integrity_check");
        std::vector<std::string> tables;
        sqlite3_exec(
            db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name",
            [](void* out, int, char** values, char**) {
                static_cast<std::vector<std::string>*>(out)->push_back(values[0]);
                return 0;
            },
            &tables, nullptr);
        for (const auto& table : tables) each("SELECT * FROM \"" + table + "\"");
        sqlite3_close(db);
        return rows;
    }
    // What is stored: the files' bytes, but a database's rows, which a rollback may leave in
    // other pages.
    std::map<fs::path, std::string> storedRows() const {
        auto files = stored();
        for (auto& [file, bytes] : files)
            if (file.extension() == ".db3") bytes = rowsOf(docs / file);
        return files;
    }
    // The first line that differs between two texts, as it was and as it is.
    static std::string firstChange(const std::string& before, const std::string& after) {
        const auto [was, is] =
            std::mismatch(before.begin(), before.end(), after.begin(), after.end());
        const auto at = static_cast<std::size_t>(was - before.begin());
        const auto start =
            before.rfind('\n', at) == std::string::npos ? 0 : before.rfind('\n', at) + 1;
        return "'" + before.substr(start, at - start + 60) + "' is now '" +
               after.substr(start, at - start + 60) + "'";
    }
    // The files that differ between two of those, with how: empty where none does.
    static std::string changes(const std::map<fs::path, std::string>& before,
                               const std::map<fs::path, std::string>& after) {
        std::string out;
        for (const auto& [file, bytes] : before) {
            const auto now = after.find(file);
            if (now == after.end())
                out += file.string() + " removed\n";
            else if (now->second != bytes)
                out += file.string() + " changed: " + firstChange(bytes, now->second) + "\n";
        }
        for (const auto& [file, bytes] : after)
            if (!before.count(file)) out += file.string() + " added\n";
        return out;
    }
};

// Bytes deflate and JPEG cannot shrink much, so that a write of them takes many pieces.
std::string noise(std::size_t size, std::uint32_t seed) {
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        c = static_cast<char>(seed);
    }
    return bytes;
}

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

// A write the disk has room for only part of: it begins, fails half-way, and leaves what was
// stored before whole (the user file's rows too), no piece of itself under a file's name, and
// the person told that room is lacking, wherever the room runs out.
TEST_F(NoRoomTest, AWriteThatRunsOutOfRoomHalfWayLeavesWhatWasStoredWhole) {
    const auto sent = docs / "work" / "anna.kvf";
    fs::create_directories(sent.parent_path());
    const auto noisy = docs / "work" / "noise.bin";
    ASSERT_TRUE(fnd::FileSystem::writeFileAtomically(noisy, noise(300000, 2463534242u)));
    const auto template_ = (fs::path(KV_BUNDLE_DIR) / "kv.db3").string();
    ASSERT_TRUE(KVZip::writeArchive(sent.string(), {{"kv.db3", template_}, {"n.bin", noisy}}));
    // A user file with a weight no person logs, which is taken out of it once unpacked.
    const auto implausible = docs / "work" / "ben.db3";
    fs::copy_file(template_, implausible);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(implausible.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "INSERT INTO msr (dt, idn, val) VALUES (800000000, 0, 1e308)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    const auto inboxed = docs / "Inbox" / "0001-ben.kvf";
    const auto handIn = [&] {
        fs::create_directories(inboxed.parent_path());
        ASSERT_TRUE(KVZip::writeArchive(inboxed.string(), {{"kv.db3", implausible.string()},
                                                           {"mexpics/p.jpg", noisy.string()}}));
    };
    gfx::Canvas canvas({640, 480});
    for (int y = 0; y < 480; y += 4)
        for (int x = 0; x < 640; x += 4) {
            canvas.setFillColor(gfx::Color::rgb((x * 7 + y) % 256 / 255.0, (x * y) % 256 / 255.0,
                                                (y * 13) % 256 / 255.0));
            canvas.fillRect({static_cast<double>(x), static_cast<double>(y), 4, 4});
        }
    const auto picture = canvas.makeImage();
    const auto shown = [&] { return shownAlert() != nullptr; };
    // The jobs that write once a run after the start (the comparison's stamp) have written.
    loop.advance(400);

    struct Case {
        const char* what;
        std::function<void()> prepare;
        // Whether the write went through.
        std::function<bool()> write;
        // What may be said: a received file copied whole may still lack room to be unpacked.
        std::vector<std::string> messages;
        // Besides: the preferences, saved whole as the program leaves the front while a file
        // is handed over.
        bool savesPreferences = false;
    };
    const std::string noRoom = local("noRoomSave");
    const std::string noRoomToCopy = formatText(local("rcvNoRoom"), {"anna.kvf"});
    const std::string noRoomToUnpack = formatText(local("rcvNoRoomUnpack"), {"anna.kvf"});
    const Case cases[] = {
        {"the preferences",
         nullptr,
         [&] {
             app->prefs().prefs.tipLastType += 1;
             return app->prefsSave();
         },
         {noRoom}},
        {"a long note in the user file",
         nullptr,
         [&] {
             NotePic note;
             note.text = std::string(60000, 'n');
             return app->kv()->noteSave(note);
         },
         {noRoom}},
        {"a picture",
         nullptr,
         [&] { return MsrPicStore(*app->kv(), 1).add(*picture, 2, 0, {}) != nullptr; },
         {noRoom}},
        {"a backup",
         nullptr,
         [&] { return BackupSnapshot::make(*app->kv()).has_value(); },
         {noRoom}},
        {"an export",
         // The files the last export sent are replaced by the next.
         [&] {
             for (const auto* name : {"KalvoraMsr.html", "KalvoraMsr.zip"})
                 fs::remove(fs::path(app->kv()->fileInfo()->pathTmp()) / name);
         },
         [&] {
             KVExportRequest request;
             request.fromMe = true;
             return MsrRootLogic(app->screenContext()).exportFile(request);
         },
         {noRoom}},
        {"a received file's copy",
         nullptr,
         [&] {
             ui::Application::shared().handleURL(MyApp::fileUrlForPath(sent));
             loop.advance(0.05);
             return shown() && shownAlert()->alertTitle() == "anna.kvf";
         },
         {noRoomToCopy, noRoomToUnpack},
         true},
        {"a received file's unpacking",
         handIn,
         [&] {
             ui::Application::shared().handleURL(MyApp::fileUrlForPath(inboxed));
             loop.advance(0.05);
             return shown() && shownAlert()->alertTitle().rfind("ben.kvf\n", 0) == 0;
         },
         {formatText(local("rcvNoRoomUnpack"), {"ben.kvf"})},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The room the write takes, counted as it goes through with room.
        std::uint64_t needs = 0;
        // Writes once with room (nullopt) or with only `room` left; whether it went through.
        const auto attempt = [&](std::optional<std::uint64_t> room) {
            loop.advance(0.5);
            if (c.prepare) c.prepare();
            auto before = storedRows();
            const auto inboxBefore = inbox();
            bool through = false;
            {
                std::optional<fnd::DiskRoom::Limit> limit;
                if (room)
                    limit.emplace(*room);
                else
                    fnd::DiskRoom::setStandIn([&needs](std::size_t bytes) {
                        needs += bytes;
                        return bytes;
                    });
                through = c.write();
                loop.advance(0.05);
                fnd::DiskRoom::setStandIn(nullptr);
            }
            if (through) {
                // A received file asked about is let go.
                if (auto* sheet = shownAlert()) sheet->answer(sheet->actions().size() - 1);
                loop.advance(1);
                EXPECT_EQ(shownAlert(), nullptr);
                return true;
            }
            auto* alert = shownAlert();
            EXPECT_NE(alert, nullptr);
            if (!alert) return false;
            EXPECT_NE(std::find(c.messages.begin(), c.messages.end(), alert->message()),
                      c.messages.end())
                << alert->message();
            alert->answer(0);
            loop.advance(0.05);
            EXPECT_EQ(shownAlert(), nullptr);
            auto after = storedRows();
            if (c.savesPreferences) after["prefs.plist"] = before["prefs.plist"];
            EXPECT_EQ(changes(before, after), "");
            if (!c.prepare) EXPECT_EQ(inbox(), inboxBefore);
            return false;
        };
        ASSERT_TRUE(attempt(std::nullopt));
        // The room runs out at the start, at every sixteenth of the way and just before the
        // end (a database's commit, an archive's directory, a rename's last bytes).
        std::set<std::uint64_t> rooms = {needs - std::min<std::uint64_t>(needs, 1),
                                         needs - std::min<std::uint64_t>(needs, 512)};
        for (std::uint64_t k = 0; k < 16; ++k) rooms.insert(needs * k / 16);
        int halfWay = 0;
        for (const std::uint64_t room : rooms) {
            SCOPED_TRACE(room);
            halfWay += attempt(room) ? 0 : 1;
            if (HasFatalFailure()) return;
        }
        EXPECT_GE(halfWay, 12) << needs;
    }
}

}  // namespace
