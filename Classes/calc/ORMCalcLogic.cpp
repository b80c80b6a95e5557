/*
 * Turns a weight and a repetition count, both as typed text, into an estimated maximum and the
 * HTML page that goes with it. calculate checks the texts against weightField and repsField, asks
 * CalcFormulas for the estimate, and then builds either the tables or the plain explanation page.
 * The result holds all the screen shows, and no state is kept between calls.
 */
#include "Classes/calc/ORMCalcLogic.h"

#include <algorithm>
#include <cmath>

#include "Classes/calc/CalcFormLogic.h"
#include "Classes/calc/CalcFormulas.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/CellNumber.h"
#include "Classes/entities/OneRepMax.h"
#include "Classes/entities/PlausibleRange.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/ui/KVHtmlRes.h"
#include "Platform/foundation/Bundle.h"

namespace {

// Matches the 20 rows of the percentage table, so the two tables stand level. It does not depend
// on the repetition limit.
constexpr int kTableRows = 20;

// Names the repetitions the estimate holds for: the limit of the settings.
std::string explanation(int maxReps) {
    // An absent text resource is taken as an empty text.
    return formatText(AppShared::trStrFromTxtRes("infoOrmRepsCalc").value_or(""),
                      {std::to_string(maxReps)});
}

// Names the page where it is listed.
std::string title() {
    return "<title>" + fnd::localized("clc5n0") + "</title>";
}

bool ormHoldsNumber(const std::string& text) {
    // An empty text or a lone "." holds no digit and so counts as no number.
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string row(const std::string& label, double weight) {
    return "<tr><td class=pcnt>" + label + "</td><td class=wgt>" + CellNumber::fixed(weight, 1) +
           "</td></tr>";
}

}  // namespace

NumberField ORMCalcLogic::weightField() {
    // The calculator has no unit: a set's weight in the unit that counts it highest.
    const auto ends = PlausibleRange::of(PlausibleRange::Kind::SetWeight).shownEnds(true);
    return {fnd::localized("msr1RMWgt"), {}, ends.min, ends.max, ""};
}

NumberField ORMCalcLogic::repsField(int maxReps) {
    // The lower end is 1, so 0 repetitions are refused rather than estimated.
    return {fnd::localized("exInpReps"), {.whole = true}, 1, static_cast<double>(maxReps), ""};
}

std::string ORMCalcLogic::repsCaption(int ormMaxReps) {
    return formatText(fnd::localized("msr1RMReps"), {std::to_string(ormMaxReps)});
}

std::string ORMCalcLogic::explanationPage(int maxReps) {
    std::string css;
    KVHtmlRes::addTextRes("iframe", "css", css);
    // The colours are filled in after the style sheet has been added, since they replace marks in
    // its text.
    KVHtmlRes::htmlReplaceColorsOnPale(css);
    return "<head>" + title() + "<style type='text/css'>" + css + "</style></head><body>" +
           explanation(maxReps) + "</body>";
}

ORMCalcLogic::Result ORMCalcLogic::calculate(const std::string& weightText,
                                             const std::string& repsText, int maxReps) {
    Result r;
    const double weight = CalcFormLogic::decimalValue(weightText);
    // Any count past the formula's reach gives no estimate; clamping first keeps a typed
    // "99999999999" from overflowing the conversion.
    const double typedReps = std::trunc(CalcFormLogic::plainValue(repsText));
    // NaN and infinity become -1, and "99999999999" becomes 1000. The count serves the estimate
    // and the check against maxReps; the refusals are worked out from the text itself.
    const int reps =
        std::isfinite(typedReps) ? static_cast<int>(std::clamp(typedReps, -1.0, 1000.0)) : -1;
    // A text that is no number gives no estimate, none of its digits read ("1.5" is never 1),
    // nor does one past the bounds the fields declare, which the refusal names.
    const auto weightRead = weightField().read(weightText);
    const auto repsRead = repsField(maxReps).read(repsText);
    // The first refusal found wins: a text that is no number, then the weight's bounds, then those
    // of the repetitions.
    if (auto bad = CalcFormLogic::typedRefusal({{-1, weightField().name, weightText},
                                                {-1, repsField(maxReps).name, repsText, true}})) {
        r.refusal = bad->text;
    } else if (weightRead.refusal) {
        r.refusal = *weightRead.refusal;
    } else if (repsRead.refusal) {
        r.refusal = *repsRead.refusal;
        // The extra sentence is for counts above the limit. With a limit of 12, 15 repetitions get
        // it, while 0 gets the range message alone.
        if (repsRead.refusal == repsField(maxReps).rangeMessage() && reps > maxReps)
            r.refusal +=
                " " + formatText(fnd::localized("msr1RMPastReps"), {std::to_string(maxReps)});
    } else if (ormHoldsNumber(weightText) && ormHoldsNumber(repsText)) {
        // Reached with a digit in both fields and no refusal. A blank field that was not refused
        // skips this, and the user sees "?" without a message.
        r.orm = CalcFormulas::oneRepMax(weight, reps, maxReps);
    }
    // Covers refusals, blank fields and a formula that gives nothing; any refusal text set above
    // is returned along with it.
    if (!r.orm) {
        r.text = "?";
        r.page = explanationPage(maxReps);
        return r;
    }
    const double orm = *r.orm;
    r.text = CellNumber::fixed(orm, 1);
    // A reference, so the page is built directly inside the result.
    std::string& p = r.page;
    p = "<head>" + title() +
        "<style type='text/css'>body {margin:0.5em; background:rgba(0,0,0,0);} "
        "body,td,th,p {font-family: Verdana, Arial, Hevletica; font-size: 14px; color: black;} "
        ".hdr {padding: 0.2em 0.5em; white-space:nowrap; font-size:small; font-weight:bold; "
        "color:white; background-color:#003554} "
        ".pcnt {padding: 0.2em 0.5em; white-space:nowrap; text-align:center; color:#003554; "
        "background-color: white } "
        ".wgt {padding: 0.2em 0.5em; white-space:nowrap; text-align:right; color:blue; "
        "background-color: white} "
        ".p10 {margin:10px 0px 0px 0px;} </style></head> <body>"
        "<table border=0 cellpadding=0 cellspacing=0 width=100%><tr>";
    const std::string weightHdr = fnd::localized("exInpWeight");
    // An estimate of 0 would make a table of zeros, so the percentages are left out.
    if (orm > 0) {
        p += "<td><table border=1 cellpadding=0 cellspacing=0><tr><td class=hdr>% 1RM</td>"
             "<td class=hdr>" +
             weightHdr + "</td></tr>";
        // Runs from 100% down to 5% in steps of 5. With an estimate of 120 the 95% row shows 120 *
        // 95 / 100 = 114.0; orm is a double, so nothing is cut off.
        for (int pcnt = 100; pcnt >= 5; pcnt -= 5)
            p += row(std::to_string(pcnt) + "%", orm * pcnt / 100);
        p += "</table></td><td nowrap width=100%></td>";
    }
    p += "<td><table border=1 cellpadding=0 cellspacing=0><tr><td class=hdr>" +
         fnd::localized("exInpReps") + "</td><td class=hdr>" + weightHdr + "</td></tr>";
    // Turns the estimate back into a weight for each count from 1 to 20, even past maxReps, which
    // limits the input and not this table.
    for (int n = 1; n <= kTableRows; ++n)
        p += row(std::to_string(n), OneRepMax::weightForReps(orm, n));
    p += "</table></td></tr></table>" + explanation(maxReps) + "</body>";
    return r;
}
