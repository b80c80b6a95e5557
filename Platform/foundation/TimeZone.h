#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Platform/foundation/Time.h"

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class BasicTimeZone;
U_NAMESPACE_END

namespace fnd {

// An Olson time zone ("Europe/Berlin") with its offsets from GMT at any instant.
class TimeZone {
  public:
    // Returns nullopt for an id that is not a known zone.
    static std::optional<TimeZone> named(const std::string& id);
    static TimeZone gmt();
    // The process-wide current zone: the host's zone unless replaced. Safe from any thread.
    static TimeZone current();
    // Returns false (and logs) for an unknown id; the current zone is then kept.
    static bool setCurrent(const std::string& id);
    // Drops a zone set by setCurrent: the current zone is the host's again.
    static void useHost();
    // Reads the host's zone again (the TZ variable, else the system setting) and makes it current,
    // unless a zone was set by setCurrent. Answers whether the current zone changed.
    static bool reloadHost();
    // Moves on whenever the current zone changes, so that a copy of the current zone can be kept
    // while this stays the same. Cheap; safe from any thread.
    static std::uint64_t currentRevision();

    TimeZone(const TimeZone& other);
    TimeZone& operator=(const TimeZone& other);
    TimeZone(TimeZone&&) noexcept;
    TimeZone& operator=(TimeZone&&) noexcept;
    ~TimeZone();

    const std::string& id() const { return id_; }
    // Whole offset from GMT in seconds at `t`, daylight saving included.
    int offsetAt(AbsTime t) const;
    // The daylight-saving part of offsetAt (0 outside daylight saving).
    int daylightOffsetAt(AbsTime t) const;
    // The first change of offset after `t`; nullopt for a zone without changes.
    std::optional<AbsTime> nextTransition(AbsTime t) const;

    // For Calendar and DateFormatter, which hand a copy to ICU.
    const icu::BasicTimeZone& icuZone() const { return *zone_; }

  private:
    TimeZone(std::string id, std::unique_ptr<icu::BasicTimeZone> zone);

    std::string id_;
    std::unique_ptr<icu::BasicTimeZone> zone_;
};

}  // namespace fnd
