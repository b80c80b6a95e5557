#include "Classes/data/KVModel.h"

#include <sqlite3.h>

#include "Classes/data/SqlStatement.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/Clock.h"

KVModel::KVModel(int deviceUid, std::shared_ptr<const KVFileInfo> fileInfo, std::string dbStrPath,
                 std::string resPath)
    : fileInfo_(std::move(fileInfo)),
      pathDbStr_(std::move(dbStrPath)),
      pathRes_(std::move(resPath)),
      deviceUid_(deviceUid) {
    refreshCurrentDateIfNeeded();
    if (fileInfo_) fileInfo_->checkOrMakePaths();
}

KVModel::~KVModel() = default;

void KVModel::closeUDb() {
    if (!db_.isOpen()) return;
    if (!sqlite3_get_autocommit(db())) {
        SqlStatement rollback(db(), "ROLLBACK", SqlStatement::Report::Nothing);
        rollback.step();
    }
    sqlExecPending();
    db_.close();
}

bool KVModel::openHandle(const std::string& path) {
    if (!db_.open(path, SqlConnection::kReadWriteFlags)) return false;
    sqlite3_busy_timeout(db(), 100);
    return true;
}

bool KVModel::switchToDb(const std::string& path) {
    closeUDb();
    dbPropCache_.clear();
    if (path.empty()) return true;
    return openHandle(path);
}

bool KVModel::refreshCurrentDateIfNeeded() {
    fnd::Calendar calendar = fnd::Calendar::current();
    fnd::AbsTime now = fnd::clock().now();
    fnd::AbsTime midnight = calendar.startOfDay(now);
    if (tdDate_ != 0 && tdDate_ == midnight) return false;
    fnd::DateComponents today = calendar.components(now);
    tdDate_ = midnight;
    tdWeekDay_ = today.weekday;
    tdYear_ = today.year;
    return true;
}
