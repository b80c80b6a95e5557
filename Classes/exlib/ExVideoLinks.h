#pragma once

#include <cstdint>
#include <string>

class KVModel;

// An exercise's video links as the editor and the details page change them: each change
// rewrites the exercise's whole list at once.
class ExVideoLinks {
  public:
    ExVideoLinks() = delete;

    // The clip id of a typed link or id, without surrounding blanks.
    static std::string clipIdOfLink(const std::string& link);
    // Appends a link (kind 0, the number after the largest); false, with nothing stored, when
    // the link gives no clip id.
    static bool add(KVModel& kv, std::int32_t exIdn, const std::string& link);
    // Gives the link of that number the clip id of the typed link; false, with nothing stored,
    // when there is no such link or the typed one gives no clip id.
    static bool replace(KVModel& kv, std::int32_t exIdn, std::int32_t mvi, const std::string& link);
    // Removes the link of that number (the last one of that number); false when there is none
    // or the list could not be stored.
    static bool remove(KVModel& kv, std::int32_t exIdn, std::int32_t mvi);
};
