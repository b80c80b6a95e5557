/*
 * Opens libcurl at run time, looks up each function it needs by name and sets the library up, in a
 * single attempt. load() does the work, loaded() keeps its result, and shared() and loadFailure()
 * both read from that. A failure is kept too: later calls get nullptr and the same reason without
 * another try.
 */
#include "Platform/net/CurlLibrary.h"

#include <dlfcn.h>

namespace net {

namespace {

// The soname of libcurl 7.16 and later (Debian's libcurl4), whose functions all take the
// signatures of <curl/curl.h>.
constexpr const char* kSoname = "libcurl.so.4";

// The outcome of the one attempt. The library may be partly filled while ok is false, so ok alone
// decides whether it is handed out.
struct Loaded {
    CurlLibrary library;
    std::string failure;
    bool ok = false;
};

// The type comes from the member being filled, and the cast accepts any address, so each name must
// stand beside the member for that same function. The failure text keeps the first name not found.
template <typename Function>
bool find(void* handle, const char* name, Function& out, std::string& failure) {
    out = reinterpret_cast<Function>(dlsym(handle, name));
    if (out == nullptr && failure.empty()) failure = std::string(kSoname) + " lacks " + name;
    return out != nullptr;
}

Loaded load() {
    Loaded loaded;
    // Never closed: the handles it made may live until the program ends.
    void* handle = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        // dlerror() may return null, which must not be assigned to a std::string.
        const char* why = dlerror();
        loaded.failure = why != nullptr ? why : std::string(kSoname) + " could not be loaded";
        return loaded;
    }
    CurlLibrary& c = loaded.library;
    std::string& f = loaded.failure;
    // The chain stops at the first missing function, and the members after it stay null. A library
    // that has curl_multi_poll but not curl_multi_wakeup ends here with "libcurl.so.4 lacks
    // curl_multi_wakeup".
    const bool all =
        find(handle, "curl_global_init", c.global_init, f) &&
        find(handle, "curl_free", c.free, f) && find(handle, "curl_easy_init", c.easy_init, f) &&
        find(handle, "curl_easy_setopt", c.easy_setopt, f) &&
        find(handle, "curl_easy_getinfo", c.easy_getinfo, f) &&
        find(handle, "curl_easy_strerror", c.easy_strerror, f) &&
        find(handle, "curl_easy_escape", c.easy_escape, f) &&
        find(handle, "curl_easy_cleanup", c.easy_cleanup, f) &&
        find(handle, "curl_slist_append", c.slist_append, f) &&
        find(handle, "curl_slist_free_all", c.slist_free_all, f) &&
        find(handle, "curl_mime_init", c.mime_init, f) &&
        find(handle, "curl_mime_addpart", c.mime_addpart, f) &&
        find(handle, "curl_mime_name", c.mime_name, f) &&
        find(handle, "curl_mime_data", c.mime_data, f) &&
        find(handle, "curl_mime_filedata", c.mime_filedata, f) &&
        find(handle, "curl_mime_filename", c.mime_filename, f) &&
        find(handle, "curl_mime_type", c.mime_type, f) &&
        find(handle, "curl_mime_free", c.mime_free, f) &&
        find(handle, "curl_multi_init", c.multi_init, f) &&
        find(handle, "curl_multi_add_handle", c.multi_add_handle, f) &&
        find(handle, "curl_multi_remove_handle", c.multi_remove_handle, f) &&
        find(handle, "curl_multi_perform", c.multi_perform, f) &&
        find(handle, "curl_multi_poll", c.multi_poll, f) &&
        find(handle, "curl_multi_wakeup", c.multi_wakeup, f) &&
        find(handle, "curl_multi_info_read", c.multi_info_read, f) &&
        find(handle, "curl_multi_cleanup", c.multi_cleanup, f) &&
        find(handle, "curl_url", c.url, f) && find(handle, "curl_url_set", c.url_set, f) &&
        find(handle, "curl_url_get", c.url_get, f) &&
        find(handle, "curl_url_cleanup", c.url_cleanup, f);
    if (!all) return loaded;
    // Has to succeed before the functions are given out, so ok is set only after it.
    if (const CURLcode code = c.global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
        f = std::string(kSoname) + " could not be set up (code " + std::to_string(code) + ")";
        return loaded;
    }
    loaded.ok = true;
    return loaded;
}

// The language runs the initialiser of a local static once, even when several threads arrive
// together; the others wait until load() has returned.
const Loaded& loaded() {
    static const Loaded once = load();
    return once;
}

}  // namespace

const CurlLibrary* CurlLibrary::shared() {
    return loaded().ok ? &loaded().library : nullptr;
}

// Makes the attempt itself if nothing has yet; the text is empty when it succeeded.
std::string CurlLibrary::loadFailure() {
    return loaded().failure;
}

}  // namespace net
