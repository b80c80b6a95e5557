#include "Classes/data/KVModel.h"

#include "Classes/data/ComparisonStore.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/FavouriteStore.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/MaximumStore.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/data/UpgradeStore.h"

#include <sqlite3.h>

#include "Classes/data/SqlStatement.h"
#include "Classes/data/SqlTransaction.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/Muscle.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/Clock.h"
#include "Platform/foundation/TimeZone.h"

KVModel::KVModel(int deviceUid, std::shared_ptr<const KVFileInfo> fileInfo, std::string dbStrPath,
                 std::string resPath)
    : fileInfo_(std::move(fileInfo)),
      pathDbStr_(std::move(dbStrPath)),
      pathRes_(std::move(resPath)),
      deviceUid_(deviceUid),
      favourites_(std::make_unique<FavouriteStore>(*this, db_, exFavGroups_, wkFavGroups_)),
      routines_(std::make_unique<RoutineStore>(*this, db_, wkHeaders_)),
      exercises_(std::make_unique<ExerciseStore>(*this, db_, cardioMETItems_)),
      log_(std::make_unique<LogStore>(*this, db_)),
      measurements_(
          std::make_unique<MeasurementStore>(*this, db_, changes_, msrCache_, pendingSqls_)),
      maximums_(std::make_unique<MaximumStore>(*this, db_)),
      upgrade_(std::make_unique<UpgradeStore>(*this, db_)),
      comparison_(std::make_unique<ComparisonStore>(*this, db_)) {
    db_.watch(&changes_);
    refreshCurrentDateIfNeeded();
    if (fileInfo_) fileInfo_->checkOrMakePaths();
}

// Whoever drops the data layer (the application ending, a switch of user file) must not lose the
// queued statements: they go to the database before it closes.
KVModel::~KVModel() {
    closeUDb();
}

void KVModel::closeUDb() {
    if (!db_.isOpen()) return;
    rollbackSilently(db());
    sqlExecPending();
    db_.close();
}

bool KVModel::openHandle(const std::string& path) {
    if (!db_.open(path, SqlConnection::kReadWriteFlags)) return false;
    sqlite3_busy_timeout(db(), 100);
    return true;
}

void KVModel::openUDbWithOptions(int options) {
    closeUDb();
    if (!fileInfo_ || !openHandle(fileInfo_->pathDb())) return;
    dbPropCache_.clear();
    runOpenSteps(options);
    lockWk_ = dbPropInt("lockwk") == 1;
    lockMs_ = dbPropInt("lockms") == 1;
    KVUtils::deleteContentOfDir(fileInfo_->pathTmp());
}

void KVModel::runOpenSteps(int options) {
    if (options & OpenUpgrade) {
        upgrade().updateDbIfNeeded();
        upgrade().enforceExLogValsIfNeeded();
    }
    if (options & OpenLocalize) upgrade().localizeDbIfNeeded();
    if (options & OpenMuscles) loadMuscles();
    if (options & OpenWkHeaders) routines().loadWkHeaders();
    if (options & OpenExFavGroups) favourites().exFavGrpLoad();
    if (options & OpenWkFavGroups) favourites().wkFavGrpLoad();
    if (options & OpenMsrGoals) measurements().msrLoadGoals();
    if (options & OpenMsrCache) measurements().msrLoadCache();
}

void KVModel::loadMuscles() {
    muscles_.list().clear();
    SqlStatement statement(db(),
                           "SELECT id, name, nic, grp, expand, descr, ordno FROM muscle "
                           "ORDER BY ordno",
                           SqlStatement::Report::Nothing);
    while (statement.step()) {
        auto muscle = std::make_shared<Muscle>();
        muscle->idn = statement.columnInt(0);
        muscle->name = statement.columnText(1);
        muscle->nic = statement.columnText(2);
        muscle->grp = statement.columnInt(3);
        muscle->expand = statement.columnInt(4) != 0;
        muscle->descr = statement.columnText(5);
        muscle->ordno = statement.columnInt(6);
        muscles_.list().push_back(std::move(muscle));
    }
    muscles_.buildTree();
}

bool KVModel::switchToFile(std::shared_ptr<const KVFileInfo> file) {
    if (file && !file->checkOrMakePaths()) return false;
    fileInfo_ = std::move(file);
    return switchToDb(fileInfo_ ? fileInfo_->pathDb() : std::string());
}

bool KVModel::switchToDb(const std::string& path) {
    closeUDb();
    dbPropCache_.clear();
    if (path.empty()) return true;
    return openHandle(path);
}

bool KVModel::refreshCurrentDateIfNeeded() {
    // The zone is read before the day is taken, so that a move to another zone counts now.
    fnd::TimeZone::reloadHost();
    std::uint64_t zoneRevision = fnd::TimeZone::currentRevision();
    fnd::Calendar calendar = fnd::Calendar::current();
    fnd::AbsTime now = fnd::clock().now();
    fnd::AbsTime midnight = calendar.startOfDay(now);
    if (tdDate_ != 0 && tdDate_ == midnight && tdZoneRevision_ == zoneRevision) return false;
    fnd::DateComponents today = calendar.components(now);
    tdZoneRevision_ = zoneRevision;
    tdDate_ = midnight;
    tdWeekDay_ = today.weekday;
    tdYear_ = today.year;
    return true;
}
