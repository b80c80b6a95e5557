/*
 * Turns data, resource and host roots into the places where exercise animations, introduction
 * movies and the manual live, and ranks the candidates. Everything is static and keeps no state,
 * so the caller supplies each root and, for chooseAnim, has already checked what exists. Animation
 * names are built in one place, so the bundled, cached and remote copies of one exercise share a
 * name.
 */
#include "Classes/exlib/ExMovies.h"

#include <system_error>

#include "Classes/entities/KVUtils.h"

std::string ExMovies::animName(std::int32_t exIdn) {
    return "ex" + std::to_string(exIdn) + ".mov";
}

std::filesystem::path ExMovies::animResource(const std::filesystem::path& pathRes,
                                             std::int32_t exIdn) {
    return pathRes / animName(exIdn);
}

std::filesystem::path ExMovies::animCacheDir(const std::filesystem::path& pathDbRoot) {
    return pathDbRoot / "mov" / "exanim" / "qt480x320";
}

std::filesystem::path ExMovies::animCacheFile(const std::filesystem::path& pathDbRoot,
                                              std::int32_t exIdn) {
    return animCacheDir(pathDbRoot) / animName(exIdn);
}

std::string ExMovies::animRemote(const std::string& webHost, std::int32_t exIdn) {
    return webHost + "/mov/exanim/qt480x320/" + animName(exIdn);
}

// The order is the rule: a local copy wins even with a network, and animCache matters only when
// neither copy exists and the network is up. With false, false, true, false the answer is Stream.
ExMovies::AnimSource ExMovies::chooseAnim(bool inResources, bool inCache, bool network,
                                          bool animCache) {
    if (inResources) return AnimSource::Resource;
    if (inCache) return AnimSource::Cache;
    if (!network) return AnimSource::NoNetwork;
    return animCache ? AnimSource::Download : AnimSource::Stream;
}

std::filesystem::path ExMovies::introDir(const std::filesystem::path& pathDbRoot) {
    return pathDbRoot / "Intro";
}

std::filesystem::path ExMovies::introDownloaded(const std::filesystem::path& pathDbRoot, int n,
                                                const std::string& lang) {
    return introDir(pathDbRoot) / ("kvintro" + std::to_string(n) + "_" + lang + ".mov");
}

std::string ExMovies::introRemote(const std::string& webHost, int n, const std::string& lang) {
    return webHost + "/mov/iph/iph_kvintro" + std::to_string(n) + "_" + lang + ".mov";
}

bool ExMovies::introDownloadUsable(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    const auto size = std::filesystem::file_size(file, ec);
    // On failure file_size answers the largest uintmax_t, which would pass the size test, so ec is
    // checked first. 1999 bytes fail, 2000 pass.
    return !ec && size >= kMinIntroBytes;
}

std::filesystem::path ExMovies::introToPlay(const std::filesystem::path& pathDbRoot,
                                            const std::filesystem::path& pathRes, int n,
                                            const std::string& lang) {
    const auto downloaded = introDownloaded(pathDbRoot, n, lang);
    if (introDownloadUsable(downloaded)) return downloaded;
    const std::string name = "kvintro" + std::to_string(n);
    const auto own = pathRes / "Intro" / (name + "_" + lang + ".mov");
    std::error_code ec;
    if (std::filesystem::exists(own, ec)) return own;
    // The English name is returned without an existence test, so the path may name no file.
    return pathRes / "Intro" / (name + "_en.mov");
}

std::string ExMovies::manualUrl(const std::string& base, int lang) {
    const std::string file = std::string("Kalvora User Manual") + (lang == 1 ? "_ru" : "") + ".pdf";
    // Only the file name is escaped; base goes in as given, so its scheme and slashes stay intact.
    return base + "/help/" + KVUtils::stringByAddingPercentEscapesForUrl(file);
}

std::string ExMovies::fileUrl(const std::filesystem::path& path) {
    return "file://" + path.string();
}
