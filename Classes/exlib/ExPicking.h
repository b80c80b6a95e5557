#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class ExLibrary;
class ExMs;
class KVModel;
struct ExlibState;

// The rules of picking exercises for another screen, on the library's state: which search the
// picker opens with, keeping and restoring the library's list around picking, and the muscle
// groups the replace sheet offers.
class ExPicking {
  public:
    ExPicking(ExlibState& state, KVModel* kv);

    // A default below 1: the muscle table (1) for a file without custom and favourite
    // exercises, else the exercise favourites (0); any other default as given.
    int searchTypeFor(int defSearchType) const;
    // The type whose list a muscle id opens: cardio 4 (-2 or 200 to 299), stretching 3 (-3 or
    // 100 to 199), plyometrics 5 (-4 or 300 to 399), else weights 2.
    static int exTypeForMuscle(int msIdn);

    void saveExHeaders();
    // Puts the kept list back. Without a kept one (a second Done or close while the first
    // dismissal runs), or when exercises changed since it was kept, the picker's list is
    // dropped, so that the next list screen rebuilds it.
    void restoreExHeaders();

    // Fills the replace sheet's muscles from an exercise's links: the body-map groups of its
    // target links (duplicates kept), or for an exercise without links one stand-in of its
    // type (-2 cardio, -3 stretching, -4 plyometrics, -1 any other). Answers the first id, -1
    // when there is none.
    int fillReplaceMuscles(const std::vector<std::shared_ptr<ExMs>>& links, int exType);

  private:
    ExLibrary library() const;

    ExlibState& state_;
    KVModel* kv_;
};
