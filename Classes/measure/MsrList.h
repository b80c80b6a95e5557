#pragma once

#include <memory>
#include <string>
#include <vector>

class KVAppData;
class MsrInfo;

// The open user file's measurement list (which measurements the measurements screen lists, in
// which order, under which names, which of them are shown) and the weight log that gives the
// body weight at a date. Both live in the shared state, so that every screen sees the same.
class MsrList {
  public:
    using Entries = std::vector<std::shared_ptr<MsrInfo>>;

    explicit MsrList(KVAppData& data) : data_(data) {}

    // Rebuilds the list from the user file; empty without a stored list.
    void loadMsrInfos();
    // False when the user file could not store it.
    bool saveMsrInfos();
    Entries& msrInfos();
    // The entry of the id in the list; else a new entry, not listed, with no rights and the
    // default name as the string table gives it.
    std::shared_ptr<MsrInfo> msrInfoByIdn(int idn);

    // The stored text of the entries: "~" between entries.
    static std::string encode(const Entries& entries);
    // Entries of fewer than seven fields are skipped and right-side ids dropped; every entry
    // gets the capitalised default name, BMI and BMR as the string table spells them.
    static Entries decode(const std::string& text);

    // The whole weight log, loaded when measurements changed since it was or it never was.
    void loadBdyWgtsIfNeeded();
    // The body weight in kg in force at the date; 0 when no weight was ever logged.
    double cachedBdyWgtForDt(double date);

  private:
    KVAppData& data_;
};
