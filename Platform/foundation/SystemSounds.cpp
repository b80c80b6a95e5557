/*
 * Gives sound files ids and, in place of sounding them, records each play with its file and time
 * and logs the file name.
 */
#include "Platform/foundation/SystemSounds.h"

#include <system_error>

#include "Platform/foundation/Clock.h"
#include "Platform/foundation/Log.h"

namespace fnd {

SystemSounds& SystemSounds::shared() {
    static SystemSounds sounds;
    return sounds;
}

std::uint32_t SystemSounds::create(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return 0;
    // Counting starts at 1, which leaves 0 for failure; reset() does not rewind it, so an old id
    // does not name a newer sound.
    const std::uint32_t id = nextId_++;
    sounds_[id] = file;
    return id;
}

void SystemSounds::dispose(std::uint32_t id) {
    sounds_.erase(id);
}

void SystemSounds::play(std::uint32_t id) {
    const auto it = sounds_.find(id);
    if (it == sounds_.end()) return;
    played_.push_back({id, it->second, clock().now()});
    logMessage("sound: " + it->second.filename().string());
}

void SystemSounds::playFile(const std::filesystem::path& file) {
    const std::uint32_t id = create(file);
    // After a failed create() the id is 0, which play() and dispose() do not find.
    play(id);
    dispose(id);
}

void SystemSounds::reset() {
    sounds_.clear();
    played_.clear();
}

}  // namespace fnd
