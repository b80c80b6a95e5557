#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// Where exercise animations, introduction movies and the user manual are found: the bundle,
// the caches under the data root, or the vendor's web host. Paths and addresses only; nothing
// here reads a file except the size and existence checks, and nothing plays.
class ExMovies {
  public:
    // ---- Exercise animations "ex<id>.mov"
    static std::string animName(std::int32_t exIdn);
    static std::filesystem::path animResource(const std::filesystem::path& pathRes,
                                              std::int32_t exIdn);
    static std::filesystem::path animCacheDir(const std::filesystem::path& pathDbRoot);
    static std::filesystem::path animCacheFile(const std::filesystem::path& pathDbRoot,
                                               std::int32_t exIdn);
    static std::string animRemote(const std::string& webHost, std::int32_t exIdn);

    // What the play button does, in order of preference.
    enum class AnimSource { Resource, Cache, NoNetwork, Stream, Download };
    static AnimSource chooseAnim(bool inResources, bool inCache, bool network, bool animCache);

    // ---- Introduction movies "kvintro<n>", per language code ("en", "ru", ...)
    static constexpr std::uintmax_t kMinIntroBytes = 2000;
    static std::filesystem::path introDir(const std::filesystem::path& pathDbRoot);
    static std::filesystem::path introDownloaded(const std::filesystem::path& pathDbRoot, int n,
                                                 const std::string& lang);
    static std::string introRemote(const std::string& webHost, int n, const std::string& lang);
    // A downloaded movie counts from 2000 bytes on.
    static bool introDownloadUsable(const std::filesystem::path& file);
    // The file to play: the usable download, else the language's resource, else the English one.
    static std::filesystem::path introToPlay(const std::filesystem::path& pathDbRoot,
                                             const std::filesystem::path& pathRes, int n,
                                             const std::string& lang);

    // ---- The user manual: "<base>/help/Kalvora%20User%20Manual[_ru].pdf"
    static std::string manualUrl(const std::string& base, int lang);

    // "file://" and the path.
    static std::string fileUrl(const std::filesystem::path& path);
};
