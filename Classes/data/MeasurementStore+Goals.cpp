#include <filesystem>
#include <string>
#include <system_error>

#include "Classes/data/DbTime.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/data/SqlTimeRange.h"
#include "Classes/data/SqlTransaction.h"
#include "Classes/data/UserDb.h"
#include "Classes/entities/IdNameTag.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/MsrPic.h"
#include "Classes/entities/WsUtils.h"

namespace fs = std::filesystem;

namespace {

std::string picPath(const KVFileInfo* file, const std::string& name) {
    return file ? (fs::path(file->pathPics()) / name).string() : std::string();
}

}  // namespace

void MeasurementStore::msrLoadGoals() {
    SqlStatement query(db_.get(),
                       "SELECT msr,startval,startdt,shortval,shortdt,longval,longdt FROM msrgoal "
                       "ORDER BY msr");
    while (query.step()) {
        const int idn = query.columnInt(0);
        if (idn < 0 || idn >= kMsrGoalCount) continue;
        MsrGoalStruct& goal = msrgoals_[idn];
        goal.startval = query.columnDouble(1);
        goal.startdt = fromDbTime(query.columnDouble(2));
        goal.shortval = query.columnDouble(3);
        goal.shortdt = fromDbTime(query.columnDouble(4));
        goal.longval = query.columnDouble(5);
        goal.longdt = fromDbTime(query.columnDouble(6));
    }
}

void MeasurementStore::msrSaveGoal(int idn) {
    if (idn < 0 || idn >= kMsrGoalCount) return;
    const MsrGoalStruct& goal = msrgoals_[idn];
    SqlTransaction transaction(db_.get());
    if (!userDb_.exec("DELETE FROM msrgoal WHERE msr=?", idn)) return;
    if (!userDb_.exec(
            "INSERT INTO msrgoal (msr,startval,startdt,shortval,shortdt,longval,longdt) VALUES "
            "(?,?,?,?,?,?,?)",
            idn, sqlReal(goal.startval), msrStoredTime(goal.startdt), sqlReal(goal.shortval),
            msrStoredTime(goal.shortdt), sqlReal(goal.longval), msrStoredTime(goal.longdt))) {
        return;
    }
    transaction.commit();
}

int MeasurementStore::msrPicNextId() {
    return userDb_.sqlInt("SELECT IFNULL(MAX(id),0)+1 FROM msrpic", 1);
}

void MeasurementStore::msrPicInsert(const MsrPic& pic) {
    SqlTransaction transaction(db_.get());
    if (userDb_.exec("INSERT INTO msrpic (id,msr,dt,ordno,note,md5) VALUES (?,?,?,?,?,?)", pic.idn,
                     pic.msrIdn, msrStoredTime(pic.dt), pic.ord, pic.note, pic.md5)) {
        transaction.commit();
    }
}

bool MeasurementStore::msrPicExists(int picId) {
    return userDb_.queryExists("SELECT 1 FROM msrpic WHERE id=?", picId);
}

void MeasurementStore::msrPicUpdate(const MsrPic& pic) {
    SqlTransaction transaction(db_.get());
    if (userDb_.exec("UPDATE msrpic SET msr=?,dt=?,ordno=?,note=?,md5=? WHERE id=?", pic.msrIdn,
                     msrStoredTime(pic.dt), pic.ord, pic.note, pic.md5, pic.idn)) {
        transaction.commit();
    }
}

void MeasurementStore::msrPicDelete(int picId) {
    userDb_.exec("DELETE FROM msrpic WHERE id=?", picId);
}

std::string MeasurementStore::msrPicFile(int picId) const {
    return picPath(userDb_.fileInfo().get(), "msr" + std::to_string(picId) + ".jpg");
}

std::string MeasurementStore::msrPicFileSml(int picId) const {
    return picPath(userDb_.fileInfo().get(), "msr" + std::to_string(picId) + "s.jpg");
}

void MeasurementStore::msrPicFileDelete(int picId) {
    std::error_code ignored;
    fs::remove(msrPicFile(picId), ignored);
    fs::remove(msrPicFileSml(picId), ignored);
}

std::vector<std::shared_ptr<MsrPic>> MeasurementStore::msrPicsFromDate(int idn, fnd::AbsTime from,
                                                                       fnd::AbsTime to) {
    BoundSql range = sqlTimeRange("dt", from, to);
    SqlStatement query(db_.get(), "SELECT id,dt,ordno,note,md5 FROM msrpic WHERE msr=?" +
                                      range.sql + " ORDER BY dt,ordno");
    query.bindInt(1, idn);
    query.bindList(range.values, 2);
    std::vector<std::shared_ptr<MsrPic>> pics;
    while (query.step()) {
        auto pic = std::make_shared<MsrPic>();
        pic->msrIdn = idn;
        pic->idn = query.columnInt(0);
        pic->dt = fromDbTime(query.columnDouble(1));
        pic->ord = query.columnInt(2);
        pic->note = query.columnText(3);
        pic->md5 = query.columnText(4);
        pics.push_back(std::move(pic));
    }
    return pics;
}

std::vector<std::shared_ptr<MsrPic>> MeasurementStore::msrPicsForYear(int idn, std::int64_t year) {
    KVTimeBoundsRec bounds = WsUtils::boundariesOfYear(year);
    return msrPicsFromDate(idn, bounds.start, bounds.end);
}

std::vector<std::shared_ptr<IdNameTag>> MeasurementStore::msrListAllPics() {
    SqlStatement query(db_.get(), "SELECT id,md5 FROM msrpic");
    std::vector<std::shared_ptr<IdNameTag>> pics;
    while (query.step()) {
        pics.push_back(std::make_shared<IdNameTag>(query.columnInt(0), query.columnText(1)));
    }
    return pics;
}
