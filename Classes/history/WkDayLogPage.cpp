/*
 * Answers lookups made while a page is written: body weight by date, colour labels, best estimates
 * and date texts. Pictures and date formatters stay in the page after first use, so a repeated
 * request costs only a search. Body weights and colour keys must be loaded beforehand, or the
 * lookups give 0 and empty names.
 */
#include "Classes/history/WkDayLogPage.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "Classes/data/KVModel.h"
#include "Classes/data/MaximumStore.h"
#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/FileSystem.h"

// Needs `hist` in ascending date order, as the scan stops at the first later entry. With entries
// on days 10 and 20, both day 15 and day 5 give the entry of day 10. The result points into
// `hist`.
const DatedVals* WkDayLogPage::bdyWgtForDate(double date, const std::vector<DatedVals>& hist) {
    if (hist.empty()) return nullptr;
    const DatedVals* found = &hist.front();
    for (const auto& v : hist) {
        if (v.date > date) break;
        found = &v;
    }
    return found;
}

double WkDayLogPage::bdyWgtKg(double date) const {
    const DatedVals* v = bdyWgtForDate(date, bdyWgts);
    return v ? v->getVals()[1] : 0;
}

int WkDayLogPage::label(int color) {
    return color >= 0 && color <= 7 ? color : 0;
}

const char* WkDayLogPage::labelColor(int l) {
    static const char* const colors[] = {"ffffff", "ff6666", "ffcc66", "ffff66",
                                         "ccff66", "66ccff", "cc66ff", "cccccc"};
    return colors[label(l)];
}

std::string WkDayLogPage::labelName(int l) const {
    l = label(l);
    if (l < 1 || static_cast<size_t>(l) > colorKeys.size()) return {};
    return colorKeys[static_cast<size_t>(l - 1)].name;
}

void WkDayLogPage::readMarkPic(const std::string& fileName) {
    const std::string name = fileName.substr(0, fileName.rfind('.'));
    if (std::any_of(markPics.begin(), markPics.end(),
                    [&](const auto& p) { return p.first == name; }))
        return;
    std::string base64;
    if (const auto bytes = fnd::FileSystem::readFile(env.pathRes + "/" + fileName)) {
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
        base64 = WsUtils::encodeBase64WithData(std::span(data, bytes->size())).value_or("");
    }
    // An unreadable file is stored too, with empty text, so it is not tried again.
    markPics.emplace_back(name, base64);
}

std::map<int, DatedVals> WkDayLogPage::bestOrms(const std::vector<int>& exIds, double date) {
    // Without a preloaded answer for this request, the store is asked over the same window.
    if (ormHistory)
        if (auto best = ormHistory->best(exIds, date, kBestOrmDays)) return *std::move(best);
    return env.kv ? env.kv->maximums().bestOrmForExIds(exIds, date, kBestOrmDays)
                  : std::map<int, DatedVals>{};
}

std::string WkDayLogPage::dateText(const std::string& pattern, double t) {
    auto found = formatters_.find(pattern);
    if (found == formatters_.end())
        found = formatters_.emplace(pattern, fnd::DateFormatter::withPattern(pattern)).first;
    return found->second.format(t);
}
