/*
 * Wraps ICU time zones as copyable values and keeps the process's current zone. The shared state
 * is an id, a flag telling whether it follows the host, and a revision that rises when the id
 * changes, so that a caller can notice a change without the lock. current() builds a new zone from
 * that id, and the queries turn ICU's milliseconds into seconds.
 */
#include "Platform/foundation/TimeZone.h"

#include <atomic>
#include <mutex>

#include <unicode/basictz.h>
#include <unicode/tzrule.h>

#include "Platform/foundation/IcuSupport.h"
#include "Platform/foundation/Log.h"

namespace fnd {

using namespace icusupport;

namespace {

std::unique_ptr<icu::BasicTimeZone> createZone(const std::string& id) {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(fromUtf8(id)));
    icu::UnicodeString unknown, got;
    icu::TimeZone::getUnknown().getID(unknown);
    zone->getID(got);
    // ICU answers an id it does not know with its unknown zone rather than null, so the id that
    // came back has to be compared.
    if (got == unknown) return nullptr;
    // Every zone ICU creates from the Olson database is a BasicTimeZone.
    auto* basic = dynamic_cast<icu::BasicTimeZone*>(zone.get());
    if (!basic) return nullptr;
    zone.release();
    return std::unique_ptr<icu::BasicTimeZone>(basic);
}

std::mutex& zoneMutex() {
    static std::mutex m;
    return m;
}

std::string hostZoneId() {
    std::unique_ptr<icu::TimeZone> host(icu::TimeZone::detectHostTimeZone());
    icu::UnicodeString hostId;
    host->getID(hostId);
    std::string text = toUtf8(hostId);
    // A host id that cannot be turned into a zone becomes GMT, because current() relies on the
    // stored id being one that createZone() accepts.
    return createZone(text) ? text : std::string("GMT");
}

// Guarded by zoneMutex, except the revision.
struct CurrentZone {
    std::string id = hostZoneId();
    bool fromHost = true;
    std::atomic<std::uint64_t> revision{0};

    void change(const std::string& newId) {
        // The same id again leaves the revision alone, so nobody refreshes for nothing.
        if (newId == id) return;
        id = newId;
        revision.fetch_add(1);
    }
};

CurrentZone& currentZone() {
    static CurrentZone zone;
    return zone;
}

}  // namespace

TimeZone::TimeZone(std::string id, std::unique_ptr<icu::BasicTimeZone> zone)
    : id_(std::move(id)), zone_(std::move(zone)) {}

// Each value owns its zone, so a copy clones it. A moved-from TimeZone has no zone left and must
// not be copied or queried.
TimeZone::TimeZone(const TimeZone& other) : id_(other.id_), zone_(other.zone_->clone()) {}

TimeZone& TimeZone::operator=(const TimeZone& other) {
    if (this != &other) {
        id_ = other.id_;
        zone_.reset(other.zone_->clone());
    }
    return *this;
}

TimeZone::TimeZone(TimeZone&&) noexcept = default;
TimeZone& TimeZone::operator=(TimeZone&&) noexcept = default;
TimeZone::~TimeZone() = default;

std::optional<TimeZone> TimeZone::named(const std::string& id) {
    auto zone = createZone(id);
    if (!zone) return std::nullopt;
    return TimeZone(id, std::move(zone));
}

TimeZone TimeZone::gmt() {
    return *named("GMT");
}

TimeZone TimeZone::current() {
    std::string id;
    {
        std::lock_guard lock(zoneMutex());
        id = currentZone().id;
    }
    // Dereferenced without a test because ids are checked with createZone() before they are
    // stored.
    return *named(id);
}

bool TimeZone::setCurrent(const std::string& id) {
    if (!createZone(id)) {
        logMessage("TimeZone: unknown time zone '" + id + "'");
        return false;
    }
    std::lock_guard lock(zoneMutex());
    // Set even when the id stays the same: from here on reloadHost() changes nothing until
    // useHost() is called.
    currentZone().fromHost = false;
    currentZone().change(id);
    return true;
}

void TimeZone::useHost() {
    std::string host = hostZoneId();
    std::lock_guard lock(zoneMutex());
    currentZone().fromHost = true;
    currentZone().change(host);
}

bool TimeZone::reloadHost() {
    std::string host = hostZoneId();
    std::lock_guard lock(zoneMutex());
    // Tested under the same lock as the change, so that a zone chosen by setCurrent() during the
    // host lookup is not overwritten.
    if (!currentZone().fromHost || currentZone().id == host) return false;
    currentZone().change(host);
    return true;
}

std::uint64_t TimeZone::currentRevision() {
    return currentZone().revision.load();
}

int TimeZone::offsetAt(AbsTime t) const {
    int32_t raw = 0, dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    zone_->getOffset(toUDate(t), false, raw, dst, status);
    // A raw offset of 3600000 and a daylight part of 3600000 give 7200 seconds. An ICU error gives
    // 0, which looks the same as GMT.
    return U_SUCCESS(status) ? (raw + dst) / 1000 : 0;
}

int TimeZone::daylightOffsetAt(AbsTime t) const {
    int32_t raw = 0, dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    zone_->getOffset(toUDate(t), false, raw, dst, status);
    return U_SUCCESS(status) ? dst / 1000 : 0;
}

std::optional<AbsTime> TimeZone::nextTransition(AbsTime t) const {
    icu::TimeZoneTransition transition;
    // The false asks for a transition strictly after t; a zone with no later change, such as GMT,
    // gives nullopt.
    if (!zone_->getNextTransition(toUDate(t), false, transition)) return std::nullopt;
    return fromUDate(transition.getTime());
}

}  // namespace fnd
