/*
 * Answers queries about MET activities from two read-only databases: kvdic.db3 gives codes, values
 * and the links from variants to parents, and the string database at pathDbStr_ gives names.
 * exMetItemsForCodes builds a two-level tree, first the top items and then the variants hung under
 * them, and adds names last if asked. loadCardioMETItemsIfNeeded runs it once for each entry of
 * the built-in table and keeps the results in cardioMETItems_. A string database that does not
 * open costs only the translated names, while a dictionary that does not open gives nullopt.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "Classes/data/KVModel.h"
#include "Classes/data/SqlConnection.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/entities/IdNameTag.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/MetItem.h"

namespace {

// Built-in cardio exercises and the activities the workout sync chooses a workout type from.
struct CardioCodes {
    // Becomes the text key in cardioMETItems_, so it must be unique in the table; a repeated one
    // would overwrite the earlier list.
    int exIdn;
    // Comma-separated without spaces, because splitCodes does not trim. The order counts, since
    // loaded items are put back in it, and leading zeros must stay because the codes go into SQL
    // as quoted text.
    const char* codes;
};
// A code may stand in several entries, such as 12150 under 31 and 41. Each entry is loaded by its
// own call, so the lists do not share MetItem objects.
constexpr CardioCodes kCardioCodes[] = {
    {24, "03015,03020,03021,03022,03016,03017,03018,02040"},
    {25, "15055,15040,15050,15060,15070,15072,15075,15140"},
    {26, "15430"},
    {27, "02080"},
    {29, "02068,15550,15551,15552"},
    {30, "01015,01003,01004,01008,01009,01010,01011,01013,01065,01066,01070"},
    {31, "12150,12010,12020,12025,12027,12140,12180,12190,12200"},
    {32, "02010,02011,02012,02013,02014,02015,02017,02019"},
    {33, "15590"},
    {34, "02070,02071,02072,02073,02074"},
    {35,
     "17160,17021,17085,17100,17105,17110,17150,17165,17180,17210,17211,17235,17250,17260,"
     "17262,17270"},
    {37, "15530,15520,15652,15650"},
    {38, "02065,17130,17133,17134"},
    {39,
     "18310,18230,18240,18250,18255,18260,18265,18270,18280,18290,18300,18320,18330,18340,"
     "18350"},
    {40, "15675,15680,15685,15690,15695"},
    {41, "12150,02065"},
    {42, "02010,02011,02012,02013,02014,02015,02017,02019"},
    {43, "15710,15711,15720,15725"},
    {44, "18355,18366,18367,18368,18369"},
    {342, "03031,03022,03025,03038,03040,03050,03060"},
    {343, "02048"},
    {344, "17080,17082,17085,17010,17012,17033,17035,17040,17050,17060"},
    {345, "02003,02001"},
    {346, "17130,17133,17134,02065,12170"},
    {376, "15230,15210,15232,15235"},
    {377, "15010"},
    {378, "15230,15210,15232,15235"},
    {379, "15030,15020"},
    {380, "15620,15235"},
    {382, "15090,15092,15150,15465"},
    {383, "15120,15100,15110,15425,15430"},
    {384, "15533,15535,15537,15540,17033,17035,17040,17050,17060"},
    {385, "02062,02140,02143,02146,02030,02020,02022,02024"},
    {386, "15150"},
    {387, "19075,19130,19135,19140,19175"},
    {388, "15170"},
    {389, "19160,19150,19170"},
    {390, "15370,15390,15395,15400,15402,15408,15510"},
    {391, "15200"},
    {392, "04001,04005,04007,04020,04030,04040,04050,04060,04061,04062,04063,04065,19011"},
    {393, "15255,15265,15270,15285,15290"},
    {394, "15300,15138"},
    {395, "15320,15330"},
    {396, "15360,15362,15350"},
    {397,
     "04100,04070,04080,04081,04083,04085,04086,04090,04095,04110,04115,04120,04123,"
     "04125"},
    {398, "15430,15425"},
    {399, "07075"},
    {400, "01009,01003,01004"},
    {401, "17302,17305,17310"},
    {402, "18110,18225"},
    {403, "02105"},
    {404, "18070,18080"},
    {405, "15562,15560"},
    {406, "18120,18130,18140"},
    {407, "19030,19018,19020,19040,19050"},
    {408, "19160,19150"},
    {409, "15610,15605"},
    {410, "15733"},
    {411, "18220,18222"},
    {412, "15660"},
    {413, "15733,15732,15734"},
    {414, "15075"},
    {415, "15730"},
    {416, "11593,02140,02150,02160,02170,02180"},
};

// Keeps empty pieces: "a,,b" gives three entries and an empty text gives one empty entry, so the
// result is never an empty list.
std::vector<std::string> splitCodes(const std::string& codes) {
    std::vector<std::string> list;
    size_t start = 0;
    while (true) {
        size_t comma = codes.find(',', start);
        list.push_back(codes.substr(start, comma == std::string::npos ? comma : comma - start));
        if (comma == std::string::npos) return list;
        start = comma + 1;
    }
}

// Builds the inside of an SQL IN (...) list; no codes give an empty text.
std::string quotedList(const std::vector<std::string>& codes) {
    std::string text;
    for (const std::string& code : codes) {
        if (!text.empty()) text += ',';
        text += KVUtils::strQuoteForSQL(code);
    }
    return text;
}

// Turns an integer code back into the zero-padded text used in queries, so 2040 becomes "02040".
std::string fiveDigits(int code) {
    char text[16];
    snprintf(text, sizeof text, "%05d", code);
    return text;
}

// Checks an item before its variants and returns the first match, or null. The pointer is borrowed
// and stays valid only while the items own the match.
MetItem* findByCode(const KVModel::MetItemList& items, int code, bool withVariants) {
    for (const auto& item : items) {
        if (item->code == code) return item.get();
        if (!withVariants) continue;
        for (const auto& variant : item->children()) {
            if (variant->code == code) return variant.get();
        }
    }
    return nullptr;
}

// Overwrites names in place. Items without a row in the string database, or all of them if it does
// not open, keep the name they had.
void nameItems(const std::string& pathDbStr, bool all, KVModel::MetItemList& items) {
    SqlConnection strings;
    if (!strings.open(pathDbStr, SqlConnection::kReadOnlyFlags)) return;
    std::string sql = "SELECT code, name FROM metitem";
    if (!all) {
        std::vector<std::string> codes;
        for (const auto& item : items) {
            codes.push_back(fiveDigits(item->code));
            for (const auto& variant : item->children()) codes.push_back(fiveDigits(variant->code));
        }
        // With no items the list is empty, which SQLite accepts and which matches no row.
        sql += " WHERE code IN (" + quotedList(codes) + ")";
    }
    SqlStatement statement(strings.get(), sql);
    while (statement.step()) {
        if (MetItem* item = findByCode(items, statement.columnInt(0), true)) {
            item->name = statement.columnText(1);
        }
    }
}

}  // namespace

// Returns nullopt only if the dictionary does not open. If just the string database is missing,
// the groups come back with the dictionary's own names.
std::optional<std::vector<std::shared_ptr<IdNameTag>>> KVModel::exMetGroups() {
    std::vector<std::shared_ptr<IdNameTag>> groups;
    {
        SqlConnection dictionary;
        if (!dictionary.open(pathRes_ + "/kvdic.db3", SqlConnection::kReadOnlyFlags)) {
            return std::nullopt;
        }
        SqlStatement statement(dictionary.get(),
                               "SELECT code, name, fit FROM metgrp ORDER BY code");
        while (statement.step()) {
            auto group =
                std::make_shared<IdNameTag>(statement.columnInt(0), statement.columnText(1));
            group->tag = statement.columnInt(2) == 1 ? 1 : 0;
            groups.push_back(std::move(group));
        }
        if (!statement.prepared()) return groups;
    }
    SqlConnection strings;
    if (!strings.open(pathDbStr_, SqlConnection::kReadOnlyFlags)) return groups;
    SqlStatement statement(strings.get(), "SELECT code, name FROM metgrp");
    while (statement.step()) {
        int code = statement.columnInt(0);
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [code](const auto& g) { return g->idn == code; });
        // A translated name replaces the dictionary's; a code that has no group is ignored.
        if (group != groups.end()) (*group)->name = statement.columnText(1);
    }
    return groups;
}

// "*" asks for the whole catalogue, anything else is a comma-separated list of codes. A dictionary
// that does not open gives nullopt, while a query that does not prepare gives the items gathered
// so far.
std::optional<KVModel::MetItemList> KVModel::exMetItemsForCodes(const std::string& codes,
                                                                bool withNames) {
    bool all = codes == "*";
    // Stays empty for "*", which also skips the reordering further down.
    std::vector<std::string> asked = all ? std::vector<std::string>() : splitCodes(codes);
    MetItemList items;
    {
        SqlConnection dictionary;
        if (!dictionary.open(pathRes_ + "/kvdic.db3", SqlConnection::kReadOnlyFlags)) {
            return std::nullopt;
        }
        std::string askedList = quotedList(asked);
        {
            SqlStatement top(dictionary.get(),
                             all ? "SELECT code, met, fit, speed FROM metitem WHERE parent='' "
                                   "ORDER BY code"
                                 : "SELECT code, met, fit, speed FROM metitem WHERE code IN (" +
                                       askedList + ")");
            if (!top.prepared()) return items;
            while (top.step()) {
                int code = top.columnInt(0);
                // Keeps the first row of a code, so codes are unique among the top items and the
                // parent lookup below is unambiguous.
                if (findByCode(items, code, false)) continue;
                items.push_back(MetItem::create(code, "", top.columnDouble(1),
                                                top.columnInt(2) == 1, top.columnDouble(3),
                                                nullptr));
            }
        }
        // IN (...) promises no row order, so the caller's order is restored here. For
        // "03015,03020,03021" the item 3020 gets position 1 and lands second.
        if (asked.size() > 1) {
            auto position = [&asked](int code) {
                for (size_t i = 0; i < asked.size(); ++i) {
                    // atoi drops the leading zeros, so "02040" equals the integer code 2040.
                    if (std::atoi(asked[i].c_str()) == code) return i;
                }
                // A code that was not asked for sorts behind the listed ones.
                return asked.size();
            };
            std::stable_sort(items.begin(), items.end(), [&](const auto& a, const auto& b) {
                return position(a->code) < position(b->code);
            });
        }
        {
            // Sorting by speed here fixes the order in which variants are attached to each parent:
            // slowest first, then by code.
            SqlStatement variants(
                dictionary.get(),
                std::string("SELECT code, met, fit, parent, speed FROM metitem WHERE ") +
                    (all ? "parent<>''" : "parent IN (" + askedList + ")") +
                    " ORDER BY speed, code");
            if (!variants.prepared()) return items;
            while (variants.step()) {
                // The parent column holds text, while items carry integer codes.
                int parentCode = std::atoi(variants.columnText(3).c_str());
                MetItem* parent = nullptr;
                for (auto item = items.rbegin(); item != items.rend() && !parent; ++item) {
                    if ((*item)->code == parentCode) parent = item->get();
                }
                // A variant whose parent is not among the loaded items is dropped.
                if (!parent) continue;
                // The result is not kept, because passing the parent is what ties the variant to
                // the tree.
                MetItem::create(variants.columnInt(0), "", variants.columnDouble(1),
                                variants.columnInt(2) == 1, variants.columnDouble(4), parent);
            }
        }
        // If the list names both a parent and one of its variants, the variant was loaded twice:
        // as a top item and as a child. The top-level copy is removed so that it shows up once.
        if (!all) {
            // Runs backwards so that an erase shifts only items already checked. The test comes
            // before the decrement, so the unsigned index stops cleanly after 0.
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
    // Comes after the pruning, so names are looked up for the final tree only. Without it the
    // names stay empty.
    if (withNames) nameItems(pathDbStr_, all, items);
    return items;
}

void KVModel::loadCardioMETItemsIfNeeded() {
    if (cardioMETItems_) return;
    // Set before the loop, so later calls return at once. An entry that could not be loaded is
    // stored as an empty list and is not tried again.
    cardioMETItems_.emplace();
    for (const CardioCodes& entry : kCardioCodes) {
        (*cardioMETItems_)[std::to_string(entry.exIdn)] =
            exMetItemsForCodes(entry.codes, false).value_or(MetItemList());
    }
}
