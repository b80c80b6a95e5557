/*
 * Keeps the values of the heart-rate calculator, checks and stores them, and turns them into the
 * zone's range and an HTML table. Typed text arrives through setMaxText and setRestText. The
 * caller is expected to settle ageQuestion first, passing the reply to answerAgeQuestion, and then
 * to call rebuild, whose result page formats. The ages remembered as original, agreed and kept
 * decide between them whether to ask and whether the profile may change.
 */
#include "Classes/calc/HRCalcLogic.h"

#include "Classes/calc/CalcFormulas.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/data/MsrProfile.h"
#include "Classes/entities/CellNumber.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/PlausibleRange.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/ui/KVHtmlRes.h"
#include "Platform/foundation/Bundle.h"

namespace {

constexpr const char* kMaxProp = "hrmax";
constexpr const char* kRestProp = "hrrest";
constexpr const char* kMaxTypeProp = "hrmaxtype";
constexpr const char* kRestTypeProp = "hrresttype";

// A value outside 0 to choices - 1 falls back to the first choice, as does a missing model: with
// two choices 1 stays 1, while 2 or -1 gives 0.
int choiceOf(KVModel* kv, const char* name, int choices) {
    const int value = kv ? kv->dbPropInt(name) : 0;
    return value >= 0 && value < choices ? value : 0;
}

std::string rateText(std::optional<int> rate) {
    return rate ? std::to_string(*rate) : "?";
}

}  // namespace

// ageOrig_ is the mark that later ages are compared with, so opening the form and leaving the age
// alone neither asks nor stores. Without a model the two rates keep their initial values.
HRCalcLogic::HRCalcLogic(const KVScreenContext& context) : form_(context) {
    age_ = ageOrig_ = form_.defaultAge();
    if (KVModel* kv = form_.context().data.kv()) {
        hrMax_ = kv->dbPropInt(kMaxProp);
        hrRest_ = kv->dbPropInt(kRestProp);
    }
}

// The zone is not among the stored properties, so it is left at its default here and the form
// picks it itself.
HRCalcLogic::Choices HRCalcLogic::storedChoices() const {
    KVModel* kv = form_.context().data.kv();
    return {.maxType = choiceOf(kv, kMaxTypeProp, 2), .restType = choiceOf(kv, kRestTypeProp, 2)};
}

std::string HRCalcLogic::maxCaption(int maxType) {
    return fnd::localized(maxType == kEstimated ? "Age" : "msrHRmax");
}

// The average's caption carries the rate itself, because the form hides the field for that choice.
std::string HRCalcLogic::restCaption(int restType) {
    if (restType == kAverage)
        return formatText(fnd::localized("msrNbpm"),
                          {std::to_string(CalcFormulas::kAverageRestHr)});
    return fnd::localized("msrHRrest");
}

void HRCalcLogic::setMaxText(int maxType, const std::string& text) {
    const auto value = static_cast<int>(CalcFormLogic::plainValue(text));
    // The age and the measured maximum are kept apart, so switching between them and back loses
    // neither.
    if (maxType == kEstimated)
        age_ = value;
    else
        hrMax_ = value;
}

void HRCalcLogic::setRestText(const std::string& text) {
    hrRest_ = static_cast<int>(CalcFormLogic::plainValue(text));
}

void HRCalcLogic::store(const Choices& c) {
    KVModel* kv = form_.context().data.kv();
    // Nothing below runs without a model or when the form does not log, the profile's age and
    // birthday included.
    if (!form_.shouldLog() || !kv) return;
    // Both rates are saved whatever the choices are, so a measured value is still there when the
    // person switches back from the estimate or the average.
    kv->dbProp(kMaxProp, std::to_string(hrMax_));
    kv->dbProp(kRestProp, std::to_string(hrRest_));
    kv->dbProp(kMaxTypeProp, std::to_string(c.maxType));
    kv->dbProp(kRestTypeProp, std::to_string(c.restType));
    // An empty or 0 age says nothing: the profile keeps its age and birthday, as it does for an
    // age the person did not agree to store.
    if (age_ == ageOrig_ || age_ <= 0 || (age_ != ageAgreed_ && form_.rangesAgeChangesFor(age_)))
        return;
    auto& data = form_.context().data;
    data.setProfileAge(age_);
    data.prefsSave();
    auto birthday = MsrProfile::defMsr(kv->measurements(), CalcFormLogic::kBirthdayIdn,
                                       form_.context().ui.lang());
    birthday->date = MsrProfile::kProfileDate;
    birthday->val = form_.birthdayFromAge(age_);
    birthday->src = 0;
    kv->measurements().msrSave(*birthday);
    // The stored age becomes the new reference, so the next rebuild does not write the birthday
    // again.
    ageOrig_ = age_;
}

// An age is asked about once, whatever the answer. If the form opened with 40 and 45 is typed, 45
// may be asked about; after a yes or a no it is not asked again, but typing 46 may bring a new
// question. birthdayQuestion can also return none.
std::optional<std::string> HRCalcLogic::ageQuestion(const Choices& c) const {
    if (c.maxType != kEstimated || age_ == ageOrig_ || age_ == ageAgreed_ || age_ == ageKept_)
        return std::nullopt;
    return form_.birthdayQuestion(age_);
}

void HRCalcLogic::answerAgeQuestion(bool stores) {
    (stores ? ageAgreed_ : ageKept_) = age_;
}

// Reports one problem at most, the maximum's before the resting rate's, and sets maxOutOfRange so
// that the form knows which caption to mark. The average resting rate is not checked, since it is
// not typed.
void HRCalcLogic::checkRanges(const Choices& c, Result& r) const {
    const auto heartRate = PlausibleRange::of(PlausibleRange::Kind::HeartRate);
    // 0 is an empty field.
    if (c.maxType == kEstimated) {
        if (const auto bad = CalcFormLogic::ageOutOfRange(static_cast<double>(age_))) {
            r.outOfRange = bad->text;
            r.maxOutOfRange = true;
        }
    } else if (hrMax_ != 0 && !heartRate.contains(hrMax_)) {
        r.outOfRange = heartRate.message(fnd::localized("msrHRMaxHdr"), false);
        r.maxOutOfRange = true;
    }
    if (r.outOfRange.empty() && c.restType != kAverage && hrRest_ != 0 &&
        !heartRate.contains(hrRest_))
        r.outOfRange = heartRate.message(fnd::localized("msrHRRestHdr"), false);
}

HRCalcLogic::Result HRCalcLogic::rebuild(const Choices& c) {
    Result r;
    checkRanges(c, r);
    r.rest = c.restType == kAverage ? CalcFormulas::kAverageRestHr : hrRest_;
    r.max = c.maxType == kEstimated ? CalcFormulas::estimatedMaxHr(age_) : hrMax_;
    // Zones between a resting rate at or above the maximum run backwards ("125-112").
    if (r.outOfRange.empty() && r.rest != 0 && r.max != 0 && r.rest >= r.max)
        r.outOfRange = fnd::localized("msrHRRestAboveMax");
    // Only a range message prevents storing. An empty field makes the result invalid but is still
    // saved as 0, so clearing a rate is remembered.
    if (r.outOfRange.empty()) store(c);
    r.valid = r.rest != 0 && r.max != 0 && r.outOfRange.empty();
    const double lo = CalcFormulas::zoneLowPcnt(c.zone), hi = CalcFormulas::zoneHighPcnt(c.zone);
    r.caption = formatText(fnd::localized("msrTHRNN"),
                           {CellNumber::fixed(lo, 0), CellNumber::fixed(hi, 0)});
    // An invalid result shows a single "?". In a valid one each end is formatted separately, so an
    // end without a rate shows as "?" beside the other.
    r.range = r.valid ? rateText(CalcFormulas::hrAtPcnt(r.rest, r.max, lo)) + "-" +
                            rateText(CalcFormulas::hrAtPcnt(r.rest, r.max, hi))
                      : "?";
    return r;
}

// Builds the page from the result and zone alone, so it can be repeated for a new colour scheme
// without storing anything.
std::string HRCalcLogic::page(const Result& r, int zone) {
    std::string html;
    KVHtmlRes::addTextRes("_calcHead", "html", html);
    KVHtmlRes::replaceAll(html, "%TITLE", fnd::localized("clc4n0"));
    KVHtmlRes::htmlReplaceDevWidth(html, 0);
    std::string css;
    KVHtmlRes::addTextRes("iframe", "css", css);
    // The tips panel is light in every scheme.
    KVHtmlRes::htmlReplaceColorsOnPale(css);
    // The stylesheet is written into the page here, so its colours have to be replaced before this
    // line.
    html += "<style type='text/css'>" + css + "</style></head><body>";
    // Zones count from 0 and their texts from 1, so zone 0 loads "hrZone1".
    KVHtmlRes::addTextRes("hrZone" + std::to_string(zone + 1), "html", html);
    // A rate of an empty field is not told (as 0 beats a minute).
    html += "<p class=p10>";
    if (r.rest != 0)
        html += formatText(fnd::localized("msrHRTbl_HRrestN"), {std::to_string(r.rest)});
    if (r.max != 0) html += formatText(fnd::localized("msrHRTbl_HRmaxN"), {std::to_string(r.max)});
    html += "</p>";
    // The two halves of the table stand side by side where the window has room for both and
    // one under the other where it has not, so that no page scrolls sideways.
    html += "<div class=p7>";
    for (int column = 0; column < 2; ++column) {
        html +=
            "<div class=td0><table class=tbl border=1 cellpadding=0 cellspacing=0><tr>"
            "<td class=thinv>" +
            fnd::localized("msrHRTbl_Int") + "</td><td class=thinv>" +
            fnd::localized("msrHRTbl_HR") + "</td></tr>";
        // The first column runs through 50, 55, 60, 65 and 70 percent and the second through 75 to
        // 95, so 75 appears once and 100 is not listed.
        for (int p = 50 + column * 25; p < 75 + column * 25; p += 5) {
            // An invalid result still draws every row, with "?" for the rate, so the table keeps
            // its shape while a field is empty.
            const auto rate =
                r.valid ? CalcFormulas::hrAtPcnt(r.rest, r.max, p) : std::optional<int>();
            html += "<tr><td class=tdlbl>" + std::to_string(p) + "%</td><td class=tdnum>" +
                    rateText(rate) + "</td></tr>";
        }
        html += "</table></div>";
    }
    html += "</div></td></tr></table></body>";
    return html;
}
