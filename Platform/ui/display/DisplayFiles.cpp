#include "Platform/ui/display/DisplayFiles.h"

#include <cctype>
#include <cstdio>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/DocumentsFolder.h"

namespace ui {
namespace {

namespace fs = std::filesystem;

// Whether `path` is `folder` or lies under it; both are normalised absolute paths.
bool isUnder(const fs::path& path, const fs::path& folder) {
    // Compared by component, not by character: "/a/bc" is not under "/a/b", though the text begins
    // the same.
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (f->empty() && std::next(f) == folder.end()) break;  // a trailing separator
        if (p == path.end() || *p != *f) return false;
    }
    return true;
}

// "a%20b" becomes "a b"; a "%" without two hex digits after it, as in "50%", refuses the whole
// text.
std::optional<std::string> percentDecoded(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            return std::nullopt;
        }
        out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
        i += 2;
    }
    return out;
}

std::string percentEncoded(const std::string& text) {
    std::string out;
    // Unsigned, since std::isalnum is undefined for negative values and a sign-extended byte would
    // not fit the two digits in `buf`.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

}  // namespace

DisplayFiles::DisplayFiles(const std::vector<std::pair<std::string, fs::path>>& roots) {
    for (const auto& [name, folder] : roots) {
        std::error_code ec;
        if (folder.empty()) continue;
        // A missing folder is reported through `ec` and skipped, without an exception.
        const fs::path canonical = fs::canonical(folder, ec);
        if (!ec && fs::is_directory(canonical, ec)) roots_.emplace_back(name, canonical);
    }
}

DisplayFiles DisplayFiles::ofApplication() {
    return DisplayFiles({{"bundle", fnd::Bundle::main().resourcePath()},
                         {"documents", fnd::DocumentsFolder::path()}});
}

std::optional<std::string> DisplayFiles::servedPath(const std::string& fileURL) const {
    const std::string scheme = "file://";
    if (!fileURL.starts_with(scheme)) return std::nullopt;
    std::string rest = fileURL.substr(scheme.size());
    // The query is cut before decoding, so an encoded "%3F" in a file's name does not count as its
    // start.
    rest = rest.substr(0, rest.find_first_of("?#"));
    const auto decoded = percentDecoded(rest);
    if (!decoded || decoded->empty() || (*decoded)[0] != '/') return std::nullopt;
    const fs::path path = fs::path(*decoded).lexically_normal();
    for (const auto& [name, folder] : roots_) {
        std::error_code ec;
        // The folder as given may be reached through a link; compare the resolved forms.
        const fs::path resolved = fs::weakly_canonical(path, ec);
        if (ec || !isUnder(resolved, folder)) continue;
        std::string relative = resolved.lexically_relative(folder).generic_string();
        // The root folder itself comes out as "." and is served as "files/<name>/".
        if (relative == ".") relative.clear();
        // A folder address keeps its closing "/" so that relative addresses resolve inside it.
        if (rest.ends_with('/') && !relative.empty()) relative += '/';
        return "files/" + name + "/" + percentEncoded(relative);
    }
    return std::nullopt;
}

std::string DisplayFiles::withServedSources(const std::string& html,
                                            const std::string& base) const {
    // From the base's folder back up to the display's own address.
    std::string up;
    // One step up for each slash: the base "files/bundle/a/" has three and gives "../../../".
    for (char c : base)
        if (c == '/') up += "../";
    std::string out;
    out.reserve(html.size());
    size_t from = 0;
    while (true) {
        const size_t at = html.find("src=", from);
        if (at == std::string::npos || at + 5 > html.size()) break;
        const char quote = html[at + 4];
        const size_t start = at + 5;
        const size_t end = quote == '\'' || quote == '"' ? html.find(quote, start) : std::string::npos;
        // No quoted value here: copy through the character after "src=" and search on from there.
        if (end == std::string::npos) {
            out.append(html, from, start - from);
            from = start;
            continue;
        }
        std::string address = html.substr(start, end - start);
        if (address.starts_with('/')) address = "file://" + address;
        const auto served = address.starts_with("file://") ? servedPath(address) : std::nullopt;
        out.append(html, from, start - from);
        out += served ? up + *served : html.substr(start, end - start);
        // The closing quote is left for the next copy.
        from = end;
    }
    out.append(html, from, std::string::npos);
    return out;
}

std::optional<fs::path> DisplayFiles::resolve(const std::string& root,
                                              const std::string& relative) const {
    if (relative.empty() || relative[0] == '/' || relative.find('\\') != std::string::npos ||
        relative.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    // Checked on the path as given, because canonical would fold the ".." away.
    for (const auto& part : fs::path(relative)) {
        if (part == "..") return std::nullopt;
    }
    for (const auto& [name, folder] : roots_) {
        if (name != root) continue;
        std::error_code ec;
        // Canonical follows links, so isUnder judges where the file really lies; it also fails for
        // a file that does not exist.
        const fs::path file = fs::canonical(folder / relative, ec);
        if (ec || !isUnder(file, folder) || !fs::is_regular_file(file, ec)) return std::nullopt;
        return file;
    }
    return std::nullopt;
}

}  // namespace ui
