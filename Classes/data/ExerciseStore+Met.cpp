/*
 * Reads activity groups and activity items from the kvdic.db3 dictionary, then overlays names from
 * a second database at pathDbStr(). exMetItemsForCodes does the main work: it builds the top-level
 * items, hangs variants under their parents and returns a list that the move and day loaders take
 * the first item from. Both databases are opened read-only and only for the length of a call. A
 * nullopt result means the dictionary could not be opened, while an empty list means that nothing
 * matched or that a query could not be prepared.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "Classes/data/CardioMetCodes.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/SqlConnection.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/data/UserDb.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/IdNameTag.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/MetItem.h"
#include "Classes/entities/WMove.h"

namespace {

std::vector<std::string> splitCodes(const std::string& codes) {
    const auto pieces = KVUtils::split(codes, ',');
    return {pieces.begin(), pieces.end()};
}

// Codes are bound as text, so a padded code such as 02052 reaches the query with its leading zero.
std::vector<SqlValue> textValues(const std::vector<std::string>& codes) {
    return {codes.begin(), codes.end()};
}

// Pads with zeros to five digits, the text form used when looking up a code: 2052 becomes 02052. A
// longer number keeps all its digits.
std::string fiveDigits(int code) {
    char text[16];
    snprintf(text, sizeof text, "%05d", code);
    return text;
}

// Returns a pointer borrowed from the list, valid only while the list still holds that item, or
// null when no code matches. With withVariants the search goes one level down, into the children
// of each item.
MetItem* findByCode(const MetItemList& items, int code, bool withVariants) {
    for (const auto& item : items) {
        if (item->code == code) return item.get();
        if (!withVariants) continue;
        for (const auto& variant : item->children()) {
            if (variant->code == code) return variant.get();
        }
    }
    return nullptr;
}

// Renames items in place. If the names database does not open, they keep the names they already
// have.
void nameItems(const std::string& pathDbStr, bool all, MetItemList& items) {
    SqlConnection strings;
    if (!strings.open(pathDbStr, SqlConnection::kReadOnlyFlags)) return;
    std::string sql = "SELECT code, name FROM metitem";
    std::vector<std::string> codes;
    // With all set, codes stays empty and the whole table is read without placeholders. Otherwise
    // the codes of the items and of their variants are both asked for.
    if (!all) {
        for (const auto& item : items) {
            codes.push_back(fiveDigits(item->code));
            for (const auto& variant : item->children()) codes.push_back(fiveDigits(variant->code));
        }
        sql += " WHERE code IN (" + sqlParameters(codes.size()) + ")";
    }
    SqlStatement statement(strings.get(), sql);
    statement.bindList(textValues(codes));
    while (statement.step()) {
        // A row whose code is not in the list is passed over, which matters when the whole table
        // is read.
        if (MetItem* item = findByCode(items, statement.columnInt(0), true)) {
            item->name = statement.columnText(1);
        }
    }
}

}  // namespace

// Works in two passes: the dictionary decides which groups exist and their order, and the names
// database may then replace their names.
std::optional<std::vector<std::shared_ptr<IdNameTag>>> ExerciseStore::exMetGroups() {
    std::vector<std::shared_ptr<IdNameTag>> groups;
    {
        SqlConnection dictionary;
        if (!dictionary.open(userDb_.pathRes() + "/kvdic.db3", SqlConnection::kReadOnlyFlags)) {
            return std::nullopt;
        }
        SqlStatement statement(dictionary.get(),
                               "SELECT code, name, fit FROM metgrp ORDER BY code");
        while (statement.step()) {
            auto group =
                std::make_shared<IdNameTag>(statement.columnInt(0), statement.columnText(1));
            // Only a stored 1 sets the tag; any other number becomes 0.
            group->tag = statement.columnInt(2) == 1 ? 1 : 0;
            groups.push_back(std::move(group));
        }
        if (!statement.prepared()) return groups;
    }
    SqlConnection strings;
    // Without the names database the groups go out with their dictionary names.
    if (!strings.open(userDb_.pathDbStr(), SqlConnection::kReadOnlyFlags)) return groups;
    SqlStatement statement(strings.get(), "SELECT code, name FROM metgrp");
    while (statement.step()) {
        int code = statement.columnInt(0);
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [code](const auto& g) { return g->idn == code; });
        if (group != groups.end()) (*group)->name = statement.columnText(1);
    }
    return groups;
}

// Takes comma-separated codes, or "*" for the whole dictionary. Items come back in the order asked
// for, or by code for "*", each with its variants as children. Without withNames the items are
// created with an empty string in place of a name, which spares the second database.
std::optional<MetItemList> ExerciseStore::exMetItemsForCodes(const std::string& codes,
                                                             bool withNames) {
    bool all = codes == "*";
    std::vector<std::string> asked = all ? std::vector<std::string>() : splitCodes(codes);
    MetItemList items;
    {
        SqlConnection dictionary;
        if (!dictionary.open(userDb_.pathRes() + "/kvdic.db3", SqlConnection::kReadOnlyFlags)) {
            return std::nullopt;
        }
        const std::vector<SqlValue> askedValues = textValues(asked);
        // The same placeholder list serves both queries below, so the asked values are bound once
        // to each.
        const std::string askedList = sqlParameters(asked.size());
        {
            SqlStatement top(dictionary.get(),
                             all ? "SELECT code, met, fit, speed FROM metitem WHERE parent='' "
                                   "ORDER BY code"
                                 : "SELECT code, met, fit, speed FROM metitem WHERE code IN (" +
                                       askedList + ")");
            if (!top.prepared()) return items;
            if (!all) top.bindList(askedValues);
            while (top.step()) {
                int code = top.columnInt(0);
                // Guards against a code that comes up twice; the first row wins.
                if (findByCode(items, code, false)) continue;
                items.push_back(MetItem::create(code, "", top.columnDouble(1),
                                                top.columnInt(2) == 1, top.columnDouble(3),
                                                nullptr));
            }
        }
        // SQL gives no order for an IN list, so the asked order is restored here. For
        // "02054,02052" item 2054 gets position 0 and 2052 position 1, as atoi drops the leading
        // zero. Callers that take front() rely on this to get the first asked code that was found.
        if (asked.size() > 1) {
            auto position = [&asked](int code) {
                for (size_t i = 0; i < asked.size(); ++i) {
                    if (std::atoi(asked[i].c_str()) == code) return i;
                }
                return asked.size();
            };
            std::stable_sort(items.begin(), items.end(), [&](const auto& a, const auto& b) {
                return position(a->code) < position(b->code);
            });
        }
        {
            SqlStatement variants(
                dictionary.get(),
                std::string("SELECT code, met, fit, parent, speed FROM metitem WHERE ") +
                    (all ? "parent<>''" : "parent IN (" + askedList + ")") +
                    " ORDER BY speed, code");
            if (!variants.prepared()) return items;
            if (!all) variants.bindList(askedValues);
            while (variants.step()) {
                // The parent column holds text, so it is turned into a number before it is
                // compared with the item codes.
                int parentCode = std::atoi(variants.columnText(3).c_str());
                MetItem* parent = nullptr;
                for (auto item = items.rbegin(); item != items.rend() && !parent; ++item) {
                    if ((*item)->code == parentCode) parent = item->get();
                }
                if (!parent) continue;
                // The result is dropped because the variant is reached through its parent, which
                // is passed as the last argument.
                MetItem::create(variants.columnInt(0), "", variants.columnDouble(1),
                                variants.columnInt(2) == 1, variants.columnDouble(4), parent);
            }
        }
        // An asked code may itself be a variant of another asked code. It then sits in the list
        // twice, once at the top and once as a child, and the top entry is removed here. Walking
        // from the back keeps the indexes still to be visited valid after an erase.
        if (!all) {
            for (size_t i = items.size(); i-- > 0;) {
                int code = items[i]->code;
                bool isVariant = std::any_of(items.begin(), items.end(), [code](const auto& item) {
                    const auto& children = item->children();
                    return std::any_of(children.begin(), children.end(),
                                       [code](const auto& v) { return v->code == code; });
                });
                if (isVariant) items.erase(items.begin() + static_cast<long>(i));
            }
        }
    }
    // Runs after the variants are attached, because their names are looked up through the parents.
    if (withNames) nameItems(userDb_.pathDbStr(), all, items);
    return items;
}

// Fills the shared map once, keyed by exercise id as text. A failed lookup is stored as an empty
// list, and since the map then counts as loaded, it is not tried again.
void ExerciseStore::loadCardioMETItemsIfNeeded() {
    if (cardioMETItems_) return;
    cardioMETItems_.emplace();
    for (const CardioCodes& entry : kCardioCodes) {
        (*cardioMETItems_)[std::to_string(entry.exIdn)] =
            exMetItemsForCodes(entry.codes, false).value_or(MetItemList());
    }
}

// Gives the move its activity item and resets both workout type fields. A move without an exercise
// object is left untouched.
void ExerciseStore::exLoadMetItemForMove(WMove& move) {
    auto* ex = dynamic_cast<Exercise*>(move.ex.get());
    if (!move.ex) return;
    if (ex) {
        // The loaded list stays on the exercise, so later moves that share it skip the query. If
        // its own codes yield nothing, defMET() is tried, except for exercise type 2.
        if (!ex->metItems && !ex->metCodes.empty()) {
            ex->metItems = exMetItemsForCodes(ex->metCodes, false).value_or(MetItemList());
        }
        if ((!ex->metItems || ex->metItems->empty()) && ex->exType != 2) {
            ex->metItems = exMetItemsForCodes(ex->defMET(), false).value_or(MetItemList());
        }
    }
    // From 2 upwards caltype is itself an activity code, so 2052 is looked up as 02052. Values
    // from -1 to 1 take the first item of the exercise, and -2 or less leaves metItem as it was.
    if (move.caltype >= 2) {
        auto items = exMetItemsForCodes(fiveDigits(move.caltype), false);
        if (items && !items->empty()) move.metItem = items->front();
    } else if (move.caltype > -2 && ex && ex->metItems && !ex->metItems->empty()) {
        move.metItem = ex->metItems->front();
    }
    move.hkWkType = 0;
    move.hkLocType = 0;
}

// A day without a code gets 2052, and this default is written back to the day. If the lookup finds
// nothing, metItem keeps its earlier value.
void ExerciseStore::exLoadMetItemForDay(CDay& day) {
    if (day.metCode == 0) day.metCode = 2052;
    // A negative code is a hand-entered calorie count, not an activity.
    if (day.metCode < 0) return;
    auto items = exMetItemsForCodes(fiveDigits(day.metCode), false);
    if (items && !items->empty()) day.metItem = items->front();
}
