#pragma once

// A screen an exercise list is opened from (the favourites' groups, the body map, the muscle
// table): the list's source segments go back to it before they switch the source.
class KVExListSource {
  public:
    virtual ~KVExListSource() = default;
};
