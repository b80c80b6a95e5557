#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <vector>

#include "Platform/foundation/Time.h"

namespace fnd {

// Short alert sounds made from files and played by id. There is no speaker here: each play is
// kept with its file and the clock's time and written to the log, so that a person (through
// the display) and the tests can tell what sounded. Main thread only.
class SystemSounds {
  public:
    struct Play {
        std::uint32_t id = 0;
        std::filesystem::path file;
        AbsTime time = 0;
    };

    static SystemSounds& shared();

    // A new sound of the file; 0 when the file does not exist.
    std::uint32_t create(const std::filesystem::path& file);
    void dispose(std::uint32_t id);
    // Unknown ids play nothing.
    void play(std::uint32_t id);
    // Plays the file once, as a sound made, played and disposed; a missing file plays nothing.
    void playFile(const std::filesystem::path& file);

    // Every play since the last reset, latest last.
    const std::vector<Play>& played() const { return played_; }
    void reset();

  private:
    std::map<std::uint32_t, std::filesystem::path> sounds_;
    std::vector<Play> played_;
    std::uint32_t nextId_ = 1;
};

}  // namespace fnd
