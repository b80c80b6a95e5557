/*
 * Moves the height and weight of a calculator form between its controls and BodyEntries. fill
 * writes the texts and read takes them back without converting or checking them, so they stay
 * text, in the units of the segment, until CalcFormLogic reads them. Fields are told apart by
 * address. title, fill and read need the outlets bound; fields and clear skip unbound ones.
 */
#include "Classes/calc/CalcBodyFields.h"

#include "Classes/entities/AppShared.h"
#include "Classes/ui/KVNumberFields.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TextField.h"

std::vector<ui::Outlet> CalcBodyFields::outlets() {
    return {ui::outlet("lblHeightCap", lblHeightCap), ui::outlet("lblWeightCap", lblWeightCap),
            ui::outlet("txtHeightM", txtHeightM), ui::outlet("txtHeightCm", txtHeightCm),
            ui::outlet("txtWeight", txtWeight)};
}

std::vector<ui::TextField*> CalcBodyFields::fields() const {
    std::vector<ui::TextField*> out;
    for (auto* f : {txtHeightM.get(), txtHeightCm.get(), txtWeight.get()})
        if (f) out.push_back(f);
    return out;
}

bool CalcBodyFields::owns(const ui::TextField& field) const {
    return &field == txtHeightM.get() || &field == txtHeightCm.get() || isWeight(field);
}

// A field that is neither the weight nor the big height part gets the small part's limit, so a
// screen with more fields must sort out its own first.
std::size_t CalcBodyFields::maxChars(const ui::TextField& field) const {
    if (isWeight(field)) return kWeightChars;
    return &field == txtHeightM.get() ? kBigChars : kSmallChars;
}

int CalcBodyFields::markIdn(const ui::TextField& field) const {
    // Both height parts mark the one height measurement.
    return isWeight(field) ? CalcFormLogic::kWeightIdn : CalcFormLogic::kHeightIdn;
}

void CalcBodyFields::title() {
    lblHeightCap->setText(AppShared::capitalizeFirstLetter(fnd::localized("msrHEIGHT")));
    lblWeightCap->setText(AppShared::capitalizeFirstLetter(fnd::localized("msrWEIGHT")));
}

void CalcBodyFields::fill(const CalcFormLogic::BodyEntries& e, ui::SegmentedControl* gender,
                          ui::SegmentedControl* units) {
    if (gender) gender->setSelectedSegmentIndex(e.gender);
    if (units) units->setSelectedSegmentIndex(e.units);
    KVNumberFields::showStoredHeight({e.heightBig, e.heightSmall}, e.heightUnshown, *txtHeightM,
                                     *txtHeightCm);
    // An empty optional means a stored weight that cannot be written as text; an empty string
    // means there is no weight.
    KVNumberFields::showStored(e.weightUnshown ? std::nullopt : std::optional(e.weight), *txtWeight,
                               false);
}

CalcFormLogic::BodyEntries CalcBodyFields::read(const ui::SegmentedControl* gender,
                                                const ui::SegmentedControl* units) const {
    CalcFormLogic::BodyEntries e;
    e.gender = gender ? gender->selectedSegmentIndex() : 0;
    // Without a units segment the entries count as units 1, for which bodyTexts writes kilograms.
    e.units = units ? units->selectedSegmentIndex() : 1;
    e.heightBig = txtHeightM->text();
    e.heightSmall = txtHeightCm->text();
    e.weight = txtWeight->text();
    return e;
}

void CalcBodyFields::clear() {
    for (auto* field : fields()) field->setText("");
}
