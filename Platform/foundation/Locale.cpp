/*
 * Keeps one locale id for the process behind a mutex, stored in ICU's canonical form, and
 * announces a change once it is stored.
 */
#include "Platform/foundation/Locale.h"

#include <mutex>

#include <unicode/locid.h>

#include "Platform/foundation/Log.h"
#include "Platform/foundation/NotificationCenter.h"

namespace fnd {

namespace {

std::mutex& localeMutex() {
    static std::mutex m;
    return m;
}

std::string& currentId() {
    static std::string id = icu::Locale::getDefault().getName();
    return id;
}

}  // namespace

std::string Locale::current() {
    std::lock_guard lock(localeMutex());
    return currentId();
}

bool Locale::setCurrent(const std::string& id) {
    const icu::Locale locale = icu::Locale::createCanonical(id.c_str());
    if (locale.isBogus() || std::string(locale.getLanguage()).empty()) {
        logMessage("Locale: invalid locale id '" + id + "'");
        return false;
    }
    {
        std::lock_guard lock(localeMutex());
        // Comparing canonical names means that another spelling of the current locale posts
        // nothing.
        if (currentId() == locale.getName()) return true;
        currentId() = locale.getName();
    }
    // Posted after the lock is released, since observers run inside this call and would deadlock
    // on calling current().
    NotificationCenter::defaultCenter().post(kCurrentLocaleDidChange);
    return true;
}

std::string Locale::languageOf(const std::string& id) {
    return icu::Locale::createCanonical(id.c_str()).getLanguage();
}

}  // namespace fnd
