#pragma once

#include <cstdint>
#include <vector>

// A screen that receives exercises picked in the exercise library (a routine, a log, a day
// editor, an import). It asks the application to start picking and gets the ids back.
class KVAddsEx {
  public:
    virtual ~KVAddsEx() = default;

    virtual void addExIdn(std::int32_t exIdn) = 0;
    // True: several exercises are being added and the picker stays open after each one.
    virtual bool addingExMulti() = 0;
    // True when the screen already holds that exercise; only extends the multi-pick hint.
    virtual bool isExIdnDuplicate(std::int32_t exIdn) = 0;
    // Whether the screen takes several exercises at once through addExIdns().
    virtual bool answersAddExIdns() const { return false; }
    virtual void addExIdns(const std::vector<std::int32_t>& exIdns) {}
};
