/*
 * Builds lists of exercise headers from the exercise table and checks existing lists against it.
 * Queries are put together with placeholders, and their values are bound in the order the
 * placeholders appear; rows selected with kHdrColumns become headers in exHdrsLoadFromStatement.
 * The filtered search narrows in three stages: the SQL conditions, then the impact filter, then
 * the words of the name, the last two working on the list in memory.
 */
#include <algorithm>
#include <unordered_map>

#include "Classes/data/DataChanges.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/data/UserDb.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/ExerciseHdr.h"
#include "Classes/entities/KVExFilter.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/MetItem.h"
#include "Classes/entities/Muscle.h"
#include "Classes/entities/Muscles.h"

namespace {

// exHdrsLoadFromStatement reads these by position, 0 to 5, and takes a target value from position
// 6, so a new column here shifts both.
constexpr const char* kHdrColumns = "e.id, e.uid, e.type, e.tiso, e.name, e.price";
// An exercise whose first activity lies above this MET counts as high impact.
constexpr double kHighImpactMet = 7.0;

// Appends " IN (?,...)" for the values to the statement text and the values to its list.
void appendIn(BoundSql& query, const std::vector<int>& values) {
    // Text and values grow together, so the clauses must be added in the order they stand in the
    // query.
    query.sql += " IN (" + sqlParameters(values.size()) + ")";
    for (int value : values) query.values.emplace_back(std::int64_t{value});
}

std::vector<int> selected(std::initializer_list<std::pair<bool, int>> options) {
    std::vector<int> values;
    for (auto [on, value] : options) {
        if (on) values.push_back(value);
    }
    return values;
}

// The words that must all occur in a name: quotes are spaces, and a word that another word
// contains (case folded) says nothing more.
std::vector<std::string> searchWords(std::string text) {
    std::replace(text.begin(), text.end(), '"', ' ');
    const auto pieces = KVUtils::split(text, ' ');
    std::vector<std::string> words(pieces.begin(), pieces.end());
    // Going backwards keeps the indexes still to be visited valid after an erase. Of two equal
    // words the later one is dropped and the first then has no twin left, so "press press" keeps
    // one "press".
    for (size_t i = words.size(); i-- > 0;) {
        bool redundant = words[i].empty();
        for (size_t j = 0; j < words.size() && !redundant; ++j) {
            redundant = j != i && KVUtils::strMatchesAnyWord(words[j], {words[i]});
        }
        if (redundant) words.erase(words.begin() + static_cast<long>(i));
    }
    return words;
}

}  // namespace

void ExerciseStore::exHdrsLoadFromStatement(SqlStatement& statement, bool withTarget, bool unique,
                                            ExerciseHdrList& into) {
    while (statement.step()) {
        int idn = statement.columnInt(0);
        // An exercise linked to several of the wanted muscles comes back once for each, and the
        // first row wins. The check covers the whole list, including headers that were there
        // before the call.
        if (unique && std::any_of(into.begin(), into.end(),
                                  [idn](const auto& hdr) { return hdr->idn == idn; })) {
            continue;
        }
        into.push_back(std::make_shared<ExerciseHdr>(
            idn, statement.columnInt(1), statement.columnText(4), statement.columnInt(2),
            statement.columnInt(3), statement.columnInt(5),
            withTarget ? statement.columnInt(6) : 1));
    }
}

// Keeps the order of the list, drops headers whose exercise is gone and refreshes the names of the
// others. The headers are shared objects, so other holders see the new name too.
void ExerciseStore::exHdrListKeepExisting(ExerciseHdrList& list) {
    std::vector<int> ids;
    for (const auto& hdr : list) ids.push_back(hdr->idn);
    std::unordered_map<int, std::string> names;
    if (!ids.empty()) {
        SqlStatement statement(db_.get(), "SELECT id, name FROM exercise WHERE id IN (" +
                                              sqlParameters(ids.size()) + ")");
        statement.bindList(sqlInts(ids));
        while (statement.step()) names[statement.columnInt(0)] = statement.columnText(1);
    }
    ExerciseHdrList kept;
    for (auto& hdr : list) {
        const auto named = names.find(hdr->idn);
        if (named == names.end()) continue;
        hdr->name = named->second;
        kept.push_back(std::move(hdr));
    }
    list = std::move(kept);
}

void ExerciseStore::exHdrListFiltered(const KVExFilter& filter,
                                      const std::optional<std::string>& nameSearched,
                                      ExerciseHdrList& toArray) {
    std::vector<int> subtree;
    // When no muscle has this id the subtree stays empty, and the search runs over all exercises
    // without the muscle table.
    if (Muscle* muscle = muscles_.muscleByIdn(filter.msIdn)) {
        std::vector<Muscle*> list;
        muscle->listAllTo(list, false);
        for (Muscle* m : list) subtree.push_back(m->idn);
    }
    bool byMuscle = !subtree.empty();
    // Both forms end their columns with a seventh, the link's opt or a constant 1, so the rows can
    // be read the same way.
    BoundSql query{std::string("SELECT ") + kHdrColumns +
                       (byMuscle ? ", em.opt FROM exms AS em, exercise AS e WHERE em.ex=e.id AND "
                                 : ", 1 FROM exercise AS e WHERE ") +
                       "e.diff<=?",
                   {std::int64_t{filter.maxDif}}};
    if (byMuscle) {
        query.sql += " AND em.ms";
        appendIn(query, subtree);
    }
    // Each group lists the values whose flags are on: exWgt and exCar together give two
    // placeholders bound to 2 and 4. A group with no flag on matches no exercise, so every group
    // needs at least one.
    query.sql += " AND e.type";
    appendIn(
        query,
        selected({{filter.exWgt, 2}, {filter.exCar, 4}, {filter.exStr, 3}, {filter.exPlyo, 5}}));
    query.sql += " AND e.tweight";
    appendIn(query, selected({{filter.eqZ, 1}, {filter.eqW, 2}, {filter.eqM, 4}, {filter.eqP, 6}}));
    query.sql += " AND e.tiso";
    appendIn(query, selected({{filter.isoIso, 0}, {filter.isoCmp, 1}}));
    if (byMuscle) {
        query.sql += " AND em.lvl<=?";
        query.values.emplace_back(std::int64_t{filter.maxLvl});
    }
    // The descending opt decides which row of a repeated exercise comes first, and so which target
    // value its header keeps.
    query.sql += byMuscle ? " ORDER BY em.opt DESC, e.name" : " ORDER BY e.name";
    {
        // The inner block finishes this statement before the impact filter prepares its own.
        SqlStatement statement(db_.get(), query.sql);
        if (!statement.prepared()) return;
        statement.bindList(query.values);
        exHdrsLoadFromStatement(statement, true, true, toArray);
    }
    if (filter.impactType != 0) {
        if (!applyImpactFilter(filter.impactType, toArray)) return;
    }
    if (!nameSearched || nameSearched->empty()) return;
    std::vector<std::string> words = searchWords(*nameSearched);
    // A name must match every word to stay. Text made of spaces or quotes alone leaves no words,
    // and then the whole list is kept.
    for (size_t i = toArray.size(); i-- > 0;) {
        const std::string& name = toArray[i]->name;
        bool all = std::all_of(words.begin(), words.end(), [&name](const std::string& word) {
            return KVUtils::strMatchesAnyWord(name, {word});
        });
        if (!all) toArray.erase(toArray.begin() + static_cast<long>(i));
    }
}

// Removes the exercises whose MET is known and on the wrong side of the limit. Those without a
// configuration or without any MET item stay. Returns false, with the list untouched, when the
// query cannot be prepared.
bool ExerciseStore::applyImpactFilter(int impactType, ExerciseHdrList& list) {
    std::vector<int> ids;
    for (const auto& hdr : list) ids.push_back(hdr->idn);
    SqlStatement statement(db_.get(), "SELECT id, type, conf FROM exercise WHERE id IN (" +
                                          sqlParameters(ids.size()) + ")");
    if (!statement.prepared()) return false;
    statement.bindList(sqlInts(ids));
    while (statement.step()) {
        if (statement.isNull(2)) continue;
        Exercise ex;
        ex.idn = statement.columnInt(0);
        ex.exType = statement.columnInt(1);
        ex.decodeConf(statement.columnText(2));
        MetItemList items = exMetItemsForCodes(ex.metCodes, false).value_or(MetItemList());
        // An exercise without usable codes of its own is judged by the defaults, except for type
        // 2, which then stays unjudged.
        if (items.empty() && ex.exType != 2) {
            items = exMetItemsForCodes(ex.defMET(), false).value_or(MetItemList());
        }
        if (items.empty()) continue;
        double met = items.front()->met;
        // Type 1 keeps what lies above 7.0 and any other type keeps the rest: a MET of 8.0 passes
        // for 1 and is removed for 2, while exactly 7.0 is removed for 1.
        bool keep = impactType == 1 ? met > kHighImpactMet : met <= kHighImpactMet;
        if (keep) continue;
        // The query runs on ids copied beforehand, so the list can shrink while its rows are still
        // being read.
        auto found = std::find_if(list.begin(), list.end(),
                                  [&ex](const auto& hdr) { return hdr->idn == ex.idn; });
        if (found != list.end()) list.erase(found);
    }
    return true;
}

ExerciseHdrList ExerciseStore::exHdrListByUids(const std::vector<std::int32_t>& uids) {
    ExerciseHdrList list;
    if (uids.empty()) return list;
    std::vector<int> values(uids.begin(), uids.end());
    // No order is asked for, so the result need not follow the order of the uids, and a uid
    // without an exercise is simply absent.
    SqlStatement statement(db_.get(), std::string("SELECT ") + kHdrColumns +
                                          " FROM exercise AS e WHERE e.uid IN (" +
                                          sqlParameters(values.size()) + ")");
    statement.bindList(sqlInts(values));
    exHdrsLoadFromStatement(statement, false, false, list);
    return list;
}

ExerciseHdrList ExerciseStore::exHdrListCustom() {
    ExerciseHdrList list;
    // Negative ids mark the custom exercises; exCountCustom uses the same test, and the two must
    // agree.
    SqlStatement statement(db_.get(), std::string("SELECT ") + kHdrColumns +
                                          " FROM exercise AS e WHERE e.id<0 ORDER BY e.name");
    exHdrsLoadFromStatement(statement, false, false, list);
    return list;
}

void ExerciseStore::exHdrListAnimated(ExerciseHdrList& array) {
    // The list is replaced here, whereas exHdrListFiltered adds to what it is given.
    array.clear();
    SqlStatement statement(db_.get(), std::string("SELECT ") + kHdrColumns +
                                          " FROM exercise AS e WHERE e.media>0 ORDER BY e.name");
    exHdrsLoadFromStatement(statement, false, false, array);
}

int ExerciseStore::exCountCustom() {
    return userDb_.sqlInt("SELECT COUNT(*) FROM exercise WHERE id<0", 0);
}
