#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <random>
#include <set>

#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/GpsCombo.h"
#include "Classes/entities/WMove.h"
#include "tests/entities/CalendarScope.h"
#include "tests/support/TempDir.h"

namespace {

// The writer replaces the same few sessions over and over, so that a kill can strike in the middle
// of a replace as well as of a first write.
constexpr int kSlots = 8;
constexpr int kKills = 25;

// The keys of the slots: two January days, sessions 1 to 4, away from any change of the clocks.
// Made once before the first writer starts, so that no writer spends its time on the calendar.
std::array<fnd::AbsTime, kSlots> slotKeys() {
    std::array<fnd::AbsTime, kSlots> keys;
    for (int slot = 0; slot < kSlots; ++slot) {
        keys[static_cast<size_t>(slot)] =
            kvtest::CalendarScope::local(2020, 1, 6 + slot / 4, slot % 4);
    }
    return keys;
}

// Write number w goes to slot w % kSlots with contents of its own: the counts of moves and sets
// change from one write to the next, so that a mix of two writes shows.
std::shared_ptr<ELDay> session(int w, const std::array<fnd::AbsTime, kSlots>& keys,
                               const std::shared_ptr<Exercise>& ex) {
    auto day = std::make_shared<ELDay>();
    day->date = keys[static_cast<size_t>(w % kSlots)];
    day->title = "Session '" + std::to_string(w) + "'";
    for (int s = 0; s < 30; ++s) day->hrVals.emplace_back(day->date + 600 + s, 100 + s % 7);
    day->gpsData = std::make_shared<GpsCombo>();
    day->gpsData->addStartTime(0, 0, 0, 0, std::vector<std::uint8_t>(200, 7));
    day->moves.emplace();
    for (int m = 1; m <= 2 + w % 3; ++m) {
        auto move = std::make_shared<WMove>(day->date, m, ex);
        move->descr = "set '" + std::to_string(w) + "'\nnext";
        move->sets.emplace();
        for (int s = 0; s < 3 + w % 2; ++s) {
            auto set = std::make_shared<WSet>();
            set->reps = 8 + s;
            set->weight = 40 + w % 50 + m;
            move->sets->push_back(set);
        }
        day->moves->push_back(move);
    }
    return day;
}

// Replaces sessions from write `first` on and reports each committed one on the pipe until
// killed.
[[noreturn]] void writeSessions(const std::string& path,
                                const std::array<fnd::AbsTime, kSlots>& keys, int first, int out) {
    KVModel kv(7, nullptr, "", "");
    if (!kv.switchToDb(path)) _exit(2);
    // A killed process loses nothing that reached the operating system, so syncing to the disk
    // adds time and no safety here; the rollback journal is what keeps sessions whole.
    kv.sqlExecStatement("PRAGMA synchronous=OFF");
    auto ex = std::make_shared<Exercise>();
    ex->idn = 5;
    for (int w = first;; ++w) {
        if (!kv.log().exlogELDayReplace(*session(w, keys, ex))) _exit(3);
        std::string line = std::to_string(w) + "\n";
        if (write(out, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(4);
    }
}

// The session numbers reported on the pipe, line by line.
class Reports {
  public:
    explicit Reports(int in) : in_(in) {}
    // Reads until a report came, the writer ended or it was quiet for `quietMs` (then the kill
    // strikes its first write, which is as good a moment as any).
    void waitForFirst(int quietMs) {
        while (reported_.empty() && readSome(quietMs)) {
        }
    }
    // Everything left, up to the end of the pipe.
    void drain() {
        while (readSome(-1)) {
        }
    }
    const std::vector<int>& reported() const { return reported_; }

  private:
    bool readSome(int timeoutMs) {
        pollfd ready{in_, POLLIN, 0};
        if (poll(&ready, 1, timeoutMs) <= 0) return false;
        char buffer[512];
        ssize_t n = read(in_, buffer, sizeof buffer);
        if (n <= 0) return false;
        text_.append(buffer, static_cast<size_t>(n));
        for (size_t end; (end = text_.find('\n')) != std::string::npos; text_.erase(0, end + 1)) {
            reported_.push_back(std::stoi(text_.substr(0, end)));
        }
        return true;
    }
    int in_;
    std::string text_;
    std::vector<int> reported_;
};

int count(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    int value = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
    sqlite3_finalize(statement);
    return value;
}

// Whether the stored session equals write w: header, every move and every set.
bool sameSession(const ELDay& stored, const ELDay& written) {
    if (stored.title != written.title || stored.hrVals.size() != written.hrVals.size() ||
        !stored.gpsData || stored.gpsData->data() != written.gpsData->data() || !stored.moves ||
        stored.moves->size() != written.moves->size()) {
        return false;
    }
    for (size_t m = 0; m < written.moves->size(); ++m) {
        const WMove& a = *(*stored.moves)[m];
        const WMove& b = *(*written.moves)[m];
        if (a.num != b.num || a.descr != b.descr || !a.sets || a.sets->size() != b.sets->size()) {
            return false;
        }
        for (size_t s = 0; s < b.sets->size(); ++s) {
            if ((*a.sets)[s]->reps != (*b.sets)[s]->reps ||
                (*a.sets)[s]->weight != (*b.sets)[s]->weight) {
                return false;
            }
        }
    }
    return true;
}

std::string integrity(sqlite3* db) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr);
    std::string result = sqlite3_step(statement) == SQLITE_ROW
                             ? reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))
                             : "no answer";
    sqlite3_finalize(statement);
    return result;
}

TEST(LogCrash, KilledWriterLeavesOnlyWholeSessions) {
    kvtest::CalendarScope calendar("en_US", "Europe/Berlin");
    kvtest::TempDir dir;
    std::string path = (dir / "kv.db3").string();
    std::filesystem::copy_file(std::string(KV_BUNDLE_DIR) + "/kv.db3", path);
    auto ex = std::make_shared<Exercise>();
    ex->idn = 5;
    const std::array<fnd::AbsTime, kSlots> keys = slotKeys();

    std::mt19937 random(20240615);
    // Long enough to cover a few writes of the slowest build, short enough to strike a random
    // moment of one.
    std::uniform_int_distribution<int> pause(0, 15000);
    // Every slot holds a session before the first writer starts, so that every write the kills
    // strike is a replace.
    std::array<std::set<int>, kSlots> possible;
    {
        KVModel seeder(7, nullptr, "", "");
        ASSERT_TRUE(seeder.switchToDb(path));
        for (int w = 0; w < kSlots; ++w) {
            ASSERT_TRUE(seeder.log().exlogELDayReplace(*session(w, keys, ex)));
            possible[static_cast<size_t>(w)] = {w};
        }
    }
    int next = kSlots;
    // However slow the machine, every writer is struck once it is under way: the kill lands in
    // some write, and every write is checked.
    for (int strike = 0; strike < kKills && !HasFailure(); ++strike) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            writeSessions(path, keys, next, pipeFds[1]);
        }
        close(pipeFds[1]);
        // Once the writer is under way, strike at a random moment of its next writes.
        Reports reports(pipeFds[0]);
        reports.waitForFirst(60000);
        usleep(static_cast<useconds_t>(pause(random)));
        kill(child, SIGKILL);
        reports.drain();
        close(pipeFds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
        for (int w : reports.reported()) possible[static_cast<size_t>(w % kSlots)] = {w};
        // The write under way when the kill came may or may not have been committed.
        int inFlight = reports.reported().empty() ? next : reports.reported().back() + 1;
        possible[static_cast<size_t>(inFlight % kSlots)].insert(inFlight);
        next = inFlight + 1;

        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        EXPECT_EQ(integrity(db), "ok");
        // No move is left without its header, and no set without its move.
        EXPECT_EQ(count(db,
                        "SELECT COUNT(*) FROM exlog e WHERE NOT EXISTS (SELECT 1 FROM wklog w "
                        "WHERE w.dt=e.dt)"),
                  0);
        EXPECT_EQ(count(db,
                        "SELECT COUNT(*) FROM exlogset s WHERE NOT EXISTS (SELECT 1 FROM exlog "
                        "e WHERE e.dt=s.dt AND e.movenum=s.movenum)"),
                  0);
        sqlite3_close(db);
        // Every slot holds one of the writes it may hold, whole.
        KVModel reader(7, nullptr, "", "");
        ASSERT_TRUE(reader.switchToDb(path));
        for (int slot = 0; slot < kSlots; ++slot) {
            auto stored = reader.log().exlogELDay(keys[static_cast<size_t>(slot)], nullptr);
            const std::set<int>& writes = possible[static_cast<size_t>(slot)];
            bool matches = std::any_of(writes.begin(), writes.end(), [&](int w) {
                return sameSession(*stored, *session(w, keys, ex));
            });
            EXPECT_TRUE(matches) << "slot " << slot << " holds \"" << stored->title << "\" with "
                                 << stored->moves->size() << " moves; expected write "
                                 << *writes.rbegin();
        }
    }
}

}  // namespace
