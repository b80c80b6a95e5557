/*
 * Reads and writes flat dictionaries of strings as property lists through libplist. Reading loads
 * the whole file, parses it to a node tree and copies the string entries out; writing builds a
 * tree, encodes it as XML and replaces the file atomically. Trees, keys, texts and buffers from
 * the C library are held by owning pointers, so early returns release them.
 */
#include "Platform/foundation/PropertyList.h"

#include <cstdlib>
#include <limits>
#include <memory>

#include <plist/plist.h>

#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/Log.h"

namespace fnd {

namespace {

struct PlistFree {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

struct CFree {
    void operator()(void* p) const { std::free(p); }
};

}  // namespace

std::optional<PropertyList::Dictionary> PropertyList::read(const std::filesystem::path& path) {
    if (!FileSystem::exists(path)) return std::nullopt;
    const auto bytes = FileSystem::readFile(path);
    if (!bytes) return std::nullopt;
    // The parser takes a 32-bit length, and a larger size would be cut by the cast below.
    if (bytes->size() > std::numeric_limits<uint32_t>::max()) {
        logMessage("PropertyList: '" + path.string() + "' is too large");
        return std::nullopt;
    }
    plist_t parsed = nullptr;
    if (!bytes->empty()) {
        plist_from_memory(bytes->data(), static_cast<uint32_t>(bytes->size()), &parsed);
    }
    // Stays null for an empty file or a failed parse, and the check below refuses both.
    PlistPtr root(parsed);
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT) {
        logMessage("PropertyList: '" + path.string() + "' is not a dictionary property list");
        return std::nullopt;
    }
    Dictionary values;
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(root.get(), &it);
    std::unique_ptr<void, CFree> iterator(it);
    for (;;) {
        char* rawKey = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(root.get(), it, &rawKey, &value);
        std::unique_ptr<char, CFree> key(rawKey);
        // The iterator signals its end by a null value. A value belongs to `root` and is not freed
        // here, unlike the key.
        if (!value) break;
        // Entries of other types are left out without failing the read.
        if (!key || plist_get_node_type(value) != PLIST_STRING) continue;
        char* rawText = nullptr;
        plist_get_string_val(value, &rawText);
        std::unique_ptr<char, CFree> text(rawText);
        values.emplace(key.get(), text ? text.get() : "");
    }
    return values;
}

bool PropertyList::write(const std::filesystem::path& path, const Dictionary& values) {
    PlistPtr root(plist_new_dict());
    for (const auto& [key, value] : values) {
        // The dictionary takes over the new string node, so freeing `root` frees it as well.
        plist_dict_set_item(root.get(), key.c_str(), plist_new_string(value.c_str()));
    }
    char* rawXml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root.get(), &rawXml, &length);
    std::unique_ptr<char, CFree> xml(rawXml);
    if (!xml) {
        logMessage("PropertyList: cannot encode '" + path.string() + "'");
        return false;
    }
    return FileSystem::writeFileAtomically(path, std::string_view(xml.get(), length));
}

}  // namespace fnd
