/*
 * Gives each newly constructed sample its identifier; a clone goes through the copy constructor
 * instead and so keeps the identifier of its original.
 */
#include "Platform/health/Sample.h"

#include <cstdio>
#include <mutex>
#include <random>

namespace health {
namespace {

// A random version-4 identifier, as the platform gives every object.
std::string newSampleUuid() {
    static std::mutex mutex;
    static std::mt19937_64 engine{std::random_device{}()};
    std::uint64_t hi, lo;
    {
        // The engine is shared by all threads and does not lock itself, so both draws happen under
        // the mutex.
        std::lock_guard lock(mutex);
        hi = engine();
        lo = engine();
    }
    // The third group then starts with 4, and the fourth with 8, 9, A or B.
    hi = (hi & ~0xF000ULL) | 0x4000ULL;
    lo = (lo & ~(0xC0ULL << 56)) | (0x80ULL << 56);
    char text[40];
    std::snprintf(text, sizeof text, "%08llX-%04llX-%04llX-%04llX-%012llX",
                  static_cast<unsigned long long>(hi >> 32),
                  static_cast<unsigned long long>((hi >> 16) & 0xFFFF),
                  static_cast<unsigned long long>(hi & 0xFFFF),
                  static_cast<unsigned long long>(lo >> 48),
                  static_cast<unsigned long long>(lo & 0xFFFFFFFFFFFFULL));
    return text;
}

}  // namespace

Sample::Sample(SampleType type, fnd::AbsTime start, fnd::AbsTime end)
    : uuid(newSampleUuid()), type(type), start(start), end(end) {}

}  // namespace health
