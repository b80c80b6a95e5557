/*
 * Builds the option's segment titles from its current state and records a request for new default
 * sets with its training values.
 */
#include "Classes/routines/WkPerfOptLogic.h"

std::string WkPerfOptLogic::segmentTitle(int segment, const std::string& offText,
                                         const std::string& onText) const {
    const std::string& text = segment == 0 ? offText : onText;
    // With the option off, segment 0 compares false with false and gets the mark.
    const bool chosen = (segment == 1) == optionOn();
    return chosen ? "✓ " + text : text;
}

void WkPerfOptLogic::newDefaultSets(int trainType, int sets, int repsFrom, int repsTo) {
    choice_.reset = 2;
    choice_.wtTrainType = trainType;
    choice_.wtSets = sets;
    choice_.wtRepsFrom = repsFrom;
    choice_.wtRepsTo = repsTo;
}
