#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <vector>

namespace fnd {

// Short alert sounds made from files and played by id. There is no speaker here: playing is
// recorded, so that callers can be checked. Main thread only.
class SystemSounds {
  public:
    static SystemSounds& shared();

    // A new sound of the file; 0 when the file does not exist.
    std::uint32_t create(const std::filesystem::path& file);
    void dispose(std::uint32_t id);
    // Unknown ids play nothing.
    void play(std::uint32_t id);

    const std::vector<std::uint32_t>& played() const { return played_; }
    void reset();

  private:
    std::map<std::uint32_t, std::filesystem::path> sounds_;
    std::vector<std::uint32_t> played_;
    std::uint32_t nextId_ = 1;
};

}  // namespace fnd
