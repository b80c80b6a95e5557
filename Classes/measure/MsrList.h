#pragma once

#include <memory>
#include <vector>

class KVAppData;
class MsrInfo;

// The open user file's measurement list (which measurements the measurements screen lists, in
// which order, under which names, which of them are shown) and the weight log that gives the
// body weight at a date. Both are kept by the file's measurement store, so that every screen
// sees the same and a change written by anyone is read.
class MsrList {
  public:
    using Entries = std::vector<std::shared_ptr<MsrInfo>>;

    explicit MsrList(KVAppData& data) : data_(data) {}

    // Empty without a stored list.
    const Entries& msrInfos();
    // Stores the list in this order; false when the user file could not store it.
    bool saveMsrInfos(Entries entries);
    // The entry of the id in the list; else a new entry, not listed, with no rights and the
    // default name as the string table gives it.
    std::shared_ptr<MsrInfo> msrInfoByIdn(int idn);

    // The body weight in kg in force at the date; 0 when no weight was ever logged.
    double cachedBdyWgtForDt(double date);

  private:
    KVAppData& data_;
};
