#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <set>

#include "Classes/data/DbTime.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/GpsCombo.h"
#include "Classes/entities/WMove.h"
#include "tests/entities/CalendarScope.h"
#include "tests/support/TempDir.h"

namespace {

constexpr int kMoves = 3;
constexpr int kSetsPerMove = 4;
constexpr int kMaxKills = 300;
constexpr auto kTimeBudget = std::chrono::seconds(18);

// Session i of the run: day i after the start, session 1 to 4 by i.
fnd::AbsTime sessionKey(int i) {
    fnd::Calendar calendar = fnd::Calendar::current();
    fnd::AbsTime day =
        calendar.adding(kvtest::CalendarScope::local(2020, 1, 1), fnd::Calendar::Unit::Day, i / 4);
    return day + 3600 * (i % 4);
}

// Session i with its header (heart-rate samples and a track), moves and sets; notes with a
// quote and a line feed make the statements less trivial.
std::shared_ptr<ELDay> session(int i, const std::shared_ptr<Exercise>& ex) {
    auto day = std::make_shared<ELDay>();
    day->date = sessionKey(i);
    day->title = "Session '" + std::to_string(i) + "'";
    for (int s = 0; s < 30; ++s) day->hrVals.emplace_back(day->date + 600 + s, 100 + s % 7);
    day->gpsData = std::make_shared<GpsCombo>();
    day->gpsData->addStartTime(0, 0, 0, 0, std::vector<std::uint8_t>(200, 7));
    day->moves.emplace();
    for (int m = 1; m <= kMoves; ++m) {
        auto move = std::make_shared<WMove>(day->date, m, ex);
        move->descr = "set '" + std::to_string(i) + "'\nnext";
        move->sets.emplace();
        for (int s = 0; s < kSetsPerMove; ++s) {
            auto set = std::make_shared<WSet>();
            set->reps = 8 + s;
            set->weight = 40 + m;
            move->sets->push_back(set);
        }
        day->moves->push_back(move);
    }
    return day;
}

// Logs sessions from `first` on and reports each committed one on the pipe until killed.
[[noreturn]] void writeSessions(const std::string& path, int first, int out) {
    KVModel kv(7, nullptr, "", "");
    if (!kv.switchToDb(path)) _exit(2);
    // A killed process loses nothing that reached the operating system, so syncing to the disk
    // adds time and no safety here; the rollback journal is what keeps sessions whole.
    kv.sqlExecStatement("PRAGMA synchronous=OFF");
    auto ex = std::make_shared<Exercise>();
    ex->idn = 5;
    for (int i = first;; ++i) {
        if (!kv.exlogELDayReplace(*session(i, ex))) _exit(3);
        std::string line = std::to_string(i) + "\n";
        if (write(out, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(4);
    }
}

// The session numbers reported on the pipe, line by line.
class Reports {
  public:
    explicit Reports(int in) : in_(in) {}
    // Reads until `count` reports came or the writer has gone quiet for a second.
    void waitFor(size_t count) {
        while (reported_.size() < count && readSome(1000)) {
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

// Whether session i is in the log under its key, with its own title.
bool present(sqlite3* db, int i) {
    std::string key = std::to_string(static_cast<long long>(toDbTime(sessionKey(i))));
    return count(db, "SELECT COUNT(*) FROM wklog WHERE dt=" + key + " AND title='Session ''" +
                         std::to_string(i) + "'''") == 1;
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
    std::filesystem::copy_file(KV_BUNDLE_DIR "/kv.db3", path);

    std::mt19937 random(20240615);
    std::uniform_int_distribution<int> commitsBeforeKill(0, 2);
    std::uniform_int_distribution<int> pause(0, 25000);
    std::set<int> committed;
    int next = 0;
    int kills = 0;
    auto deadline = std::chrono::steady_clock::now() + kTimeBudget;
    while (kills < kMaxKills && std::chrono::steady_clock::now() < deadline) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            writeSessions(path, next, pipeFds[1]);
        }
        close(pipeFds[1]);
        // Let a few sessions commit, then strike at a random moment of the next ones.
        Reports reports(pipeFds[0]);
        reports.waitFor(static_cast<size_t>(commitsBeforeKill(random)));
        usleep(static_cast<useconds_t>(pause(random)));
        kill(child, SIGKILL);
        reports.drain();
        close(pipeFds[0]);
        const std::vector<int>& reported = reports.reported();
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
        ++kills;
        committed.insert(reported.begin(), reported.end());
        // The session being written when the kill came may or may not have been committed.
        next = (reported.empty() ? next : reported.back() + 1) + 1;

        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        EXPECT_EQ(integrity(db), "ok");
        // Every session in the log is whole: its header, all its moves, each with all its sets,
        // and no set is left without its move.
        EXPECT_EQ(count(db,
                        "SELECT COUNT(*) FROM wklog w WHERE (SELECT COUNT(*) FROM exlog e "
                        "WHERE e.dt=w.dt)<>" +
                            std::to_string(kMoves) + " OR length(w.gps)<>200 OR length(w.hr)=0"),
                  0);
        EXPECT_EQ(count(db,
                        "SELECT COUNT(*) FROM exlog e WHERE NOT EXISTS (SELECT 1 FROM wklog "
                        "w WHERE w.dt=e.dt) OR (SELECT COUNT(*) FROM exlogset s WHERE "
                        "s.dt=e.dt AND s.movenum=e.movenum)<>" +
                            std::to_string(kSetsPerMove)),
                  0);
        EXPECT_EQ(count(db,
                        "SELECT COUNT(*) FROM exlogset s WHERE NOT EXISTS (SELECT 1 FROM exlog "
                        "e WHERE e.dt=s.dt AND e.movenum=s.movenum)"),
                  0);
        for (int i : reported) EXPECT_TRUE(present(db, i)) << "session " << i;
        sqlite3_close(db);
        if (HasFailure()) break;
    }
    EXPECT_GE(kills, 20);
    RecordProperty("kills", kills);
    RecordProperty("committed", static_cast<int>(committed.size()));
    EXPECT_FALSE(committed.empty());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    for (int i : committed) EXPECT_TRUE(present(db, i)) << "session " << i;
    sqlite3_close(db);
}

}  // namespace
