/*
 * Turns a parsed JSON reply into a user id and a display name. A field that is absent or of
 * another type counts as 0 or as empty text, so an incomplete reply throws nothing.
 */
#include "Classes/services/KVUnderArmourProfile.h"

#include <charconv>

namespace {

std::int64_t uaUserId(const nlohmann::json& reply) {
    const auto id = reply.find("id");
    if (id == reply.end()) return 0;
    if (id->is_number_integer()) return id->get<std::int64_t>();
    if (!id->is_string()) return 0;
    const auto& text = id->get_ref<const std::string&>();
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must parse: "12a" stops before its end and gives 0, as an empty or
    // overflowing text does.
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

std::string uaNamePart(const nlohmann::json& reply, const char* key) {
    const auto found = reply.find(key);
    return found != reply.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

// Overwrites both fields, so a reply without an id sets userID back to 0.
void KVUnderArmourProfile::takeProfile(const nlohmann::json& reply) {
    userID = uaUserId(reply);
    const std::string first = uaNamePart(reply, "first_name");
    std::string surname = uaNamePart(reply, "last_initial");
    if (surname.empty()) surname = uaNamePart(reply, "last_name");
    if (first.empty())
        name = surname;
    else
        name = surname.empty() ? first : first + " " + surname;
}
