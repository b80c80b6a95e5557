#include "MyApp/MyAppInbox.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

MyAppInbox::Refusal refusalOf(const std::error_code& ec) {
    using Refusal = MyAppInbox::Refusal;
    if (ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory)
        return Refusal::Gone;
    if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted)
        return Refusal::NoAccess;
    if (ec == std::errc::no_space_on_device || ec == std::errc::file_too_large ||
        ec.value() == EDQUOT)
        return Refusal::NoRoom;
    if (ec == std::errc::is_a_directory) return Refusal::NotAFile;
    return Refusal::NotRead;
}

bool isPlainFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(fs::symlink_status(path, ec));
}

}  // namespace

MyAppInbox::MyAppInbox(const fs::path& documents)
    : folder_((documents / "Inbox").lexically_normal()) {}

bool MyAppInbox::holds(const fs::path& file) const {
    const auto relative = file.lexically_normal().lexically_relative(folder_);
    return !relative.empty() && relative.begin()->string() != ".." && relative != ".";
}

MyAppInbox::Kept MyAppInbox::keep(const fs::path& file) const {
    if (holds(file)) return {file, Refusal::None, {}};
    std::error_code ec;
    const auto status = fs::status(file, ec);
    if (ec || !fs::exists(status))
        return {file, ec ? refusalOf(ec) : Refusal::Gone,
                ec ? ec.message() : std::string("no such file")};
    if (!fs::is_regular_file(status)) return {file, Refusal::NotAFile, "not a plain file"};
    fs::create_directories(folder_, ec);
    if (!ec) fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::replace, ec);
    if (ec) return {file, refusalOf(ec), ec.message()};
    const auto waitingNow = waiting();
    auto target = folder_ / file.filename();
    for (int n = 1; fs::exists(fs::symlink_status(target, ec)); ++n)
        target =
            folder_ / (file.stem().string() + "-" + std::to_string(n) + file.extension().string());
    fs::copy_file(file, target, fs::copy_options::none, ec);
    if (!ec)
        fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write,
                        fs::perm_options::replace, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(target, ignored);
        return {file, refusalOf(ec), ec.message()};
    }
    // The order they came in is their times': a copy made within the file system's tick of
    // the one before it still comes after it.
    auto time = fs::file_time_type::clock::now();
    for (const auto& other : waitingNow)
        time = std::max(time, fs::last_write_time(other, ec) + std::chrono::microseconds(1));
    fs::last_write_time(target, time, ec);
    return {target, Refusal::None, {}};
}

std::vector<fs::path> MyAppInbox::waiting() const {
    std::vector<std::pair<fs::file_time_type, fs::path>> files;
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder_, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        if (!isPlainFile(it->path())) continue;
        std::error_code timeError;
        files.emplace_back(fs::last_write_time(it->path(), timeError), it->path());
    }
    std::sort(files.begin(), files.end());
    std::vector<fs::path> out;
    for (auto& [time, path] : files) out.push_back(std::move(path));
    return out;
}

void MyAppInbox::remove(const fs::path& file) const {
    if (!holds(file) || !isPlainFile(file)) return;
    std::error_code ec;
    fs::remove(file, ec);
}
