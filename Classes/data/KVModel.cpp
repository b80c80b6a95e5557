/*
 * Assembles the data layer: one user database and the stores that share it, each handling its own
 * part of the data. Opening runs the upgrade first, then fills the caches the options ask for, and
 * finally recalculates sessions that depend on body data. The stores hold on to one another and to
 * caches in the model, so the order in which they are built matters.
 */
#include "Classes/data/KVModel.h"

#include <sstream>

#include "Classes/data/ComparisonStore.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/FavouriteStore.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/MaximumStore.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/data/UpgradeStore.h"

#include "Classes/data/DbTime.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/data/UserDbImportBounds.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/Muscle.h"

// Stores receive earlier stores by dereferencing their pointers, so those must exist already.
// Members are initialised in the order the class declares them, not in the order of this list, and
// the declarations must therefore keep the same sequence. The callback is registered in the body,
// when log_ is in place; it captures this, which ties it to this very object.
KVModel::KVModel(int deviceUid, std::shared_ptr<const KVFileInfo> fileInfo, std::string dbStrPath,
                 std::string resPath)
    : userDb_(deviceUid, std::move(fileInfo), std::move(dbStrPath), std::move(resPath)),
      favourites_(std::make_unique<FavouriteStore>(userDb_, exFavGroups_, wkFavGroups_)),
      measurements_(std::make_unique<MeasurementStore>(userDb_, msrCache_)),
      exercises_(std::make_unique<ExerciseStore>(userDb_, muscles_, *favourites_, cardioMETItems_)),
      log_(std::make_unique<LogStore>(userDb_, muscles_, *exercises_, *measurements_)),
      routines_(std::make_unique<RoutineStore>(userDb_, *exercises_, *favourites_, wkHeaders_)),
      maximums_(std::make_unique<MaximumStore>(userDb_, *measurements_)),
      upgrade_(std::make_unique<UpgradeStore>(userDb_, *exercises_, *measurements_, *maximums_)),
      comparison_(std::make_unique<ComparisonStore>(userDb_)) {
    // A session's figures follow the body data of its date, whichever way that data is written.
    measurements_->msrOnBodyDataChange(
        [this](fnd::AbsTime from, fnd::AbsTime to) { return log_->exlogReckonDated(from, to); });
}

// Whoever drops the data layer (the application ending, a switch of user file) must not lose the
// queued statements: they go to the database before it closes, while the stores still stand.
KVModel::~KVModel() {
    userDb_.close();
}

// Does nothing more if the file cannot be opened. The locks are read after the open steps, so they
// reflect the upgraded database, and the temporary directory is emptied last because the upgrade
// works on a copy there.
void KVModel::openUDbWithOptions(int options) {
    if (!userDb_.openFile()) return;
    runOpenSteps(options);
    lockWk_ = userDb_.dbPropInt("lockwk") == 1;
    lockMs_ = userDb_.dbPropInt("lockms") == 1;
    KVUtils::deleteContentOfDir(fileInfo()->pathTmp());
}

// Each option bit switches on one step. The upgrade and the localization come before the loads,
// which would otherwise cache rows that are about to change.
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
    // Last, with the body data read; then the profile, which may have changed while the file
    // was closed.
    if (options & OpenUpgrade) {
        reckonMarkedSessions();
        log().exlogReckonProfile();
    }
}

// Recalculates the sessions listed in a database property as whole numbers separated by blanks,
// such as "1000 2000". The list is removed only when all of them succeeded; after a single failure
// it stays complete, and the next run repeats the sessions already done.
void KVModel::reckonMarkedSessions() {
    const auto marked = userDb_.dbPropRead(UserDbImportBounds::kSessionsToReckon);
    if (!marked) return;
    // Starts as true so that an empty list is removed too. In the loop the calculation stands left
    // of the &&, so one failure does not keep later sessions from being tried.
    bool reckoned = true;
    std::istringstream keys(*marked);
    for (std::int64_t stored; keys >> stored;) {
        // A session left without moves has nothing to reckon.
        if (userDb_.queryInt("SELECT EXISTS (SELECT 1 FROM wklog WHERE dt = ?1) AND EXISTS "
                             "(SELECT 1 FROM exlog WHERE dt = ?1)",
                             0, stored) != 0)
            reckoned =
                log().exlogELDayReckon(fromDbTimeOfStart(static_cast<fnd::AbsTime>(stored))) &&
                reckoned;
    }
    // What failed is tried again at the next opening.
    if (reckoned && userDb_.exec("DELETE FROM dbprops WHERE name=?",
                                 std::string(UserDbImportBounds::kSessionsToReckon)))
        userDb_.dbPropForget(UserDbImportBounds::kSessionsToReckon);
}

// Replaces the cached muscles, so calling it again does not double them. The column numbers follow
// the order of the SELECT list and must change with it.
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
    // Runs after the last row so that the tree is built from the complete list.
    muscles_.buildTree();
}
