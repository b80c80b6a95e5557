#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Classes/entities/CDay.h"
#include "Classes/entities/WkFav.h"

class WMove;

// A routine: its header and its training days.
class Workout {
  public:
    int32_t idn = 0;  // negative for custom routines
    int32_t uid = 0;
    std::string name;
    int32_t split = 0;
    int32_t ordno = 0;
    int32_t equip = 0;
    int32_t dif = 0;
    int32_t price = 0;
    int32_t perfSchedType = 0;
    int32_t wtTrainType = 0;  // 0 to 6
    int32_t wtSets = 0;       // 0: from the training type
    int32_t wtRepsFrom = 0;
    int32_t wtRepsTo = 0;
    int32_t tag = 0;
    bool xmarkOffDays = false;
    std::vector<std::shared_ptr<CDay>> days;
    std::vector<std::shared_ptr<WkFav>> favs;
    double tmLast = 0;

    struct TrainTypeDefaults {
        int32_t sets;
        int32_t repsFrom;
        int32_t repsTo;
    };
    // Row 0 for a type outside 0 to 6.
    static TrainTypeDefaults trainTypeDefaults(int32_t wtTrainType);

    Workout();
    Workout(const Workout&) = delete;
    Workout& operator=(const Workout&) = delete;

    void setHeader(const Workout& other);
    std::shared_ptr<Workout> copy() const;
    void setLength(int32_t dayCount);

    bool createDefSetsForMove(WMove& move) const;
    bool createDefSets();
    void createSupsetHeaders();
    void applySupsetHeaders();
    void removeSupsetHeaders();

    // 'A'..'Z', 'a'..'z', then '*'; 0 for a number outside the days.
    char getLetterOfDay(int32_t dayNum) const;
    int32_t countWkDays() const;
    void removeOffDays();
    bool hasMissingSets() const;
    void enforceExLogVals();
};
