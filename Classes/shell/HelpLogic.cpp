/*
 * Holds the decisions of the help screen as static functions without state. A topic number becomes
 * a page name and then a bundle address, a link's address becomes a kind of action, and the mail
 * setting becomes a list of recipients.
 */
#include "Classes/shell/HelpLogic.h"

#include <cstdlib>

#include "Classes/context/KVServiceSettings.h"
#include "Classes/entities/AppShared.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Log.h"

namespace {

std::string trimmedHelpText(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    // Blank text has to end here, because substr throws when it starts at npos. For " a b " first
    // is 1 and the last match 3, so three characters, "a b", are kept.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::optional<std::string> HelpLogic::pageName(int topic) {
    const auto id = AppShared::getHelpStrId(topic);
    if (!id) return std::nullopt;
    return "hlp" + *id;
}

std::optional<std::string> HelpLogic::pageUrl(int topic) {
    const auto name = pageName(topic);
    if (!name) return std::nullopt;
    // Topic 1, named "hlpRoot", is looked up as hlpRoot.html.
    const auto path = fnd::Bundle::main().path(*name, "html");
    if (!path) return std::nullopt;
    return "file://" + path->string();
}

HelpLogic::Link HelpLogic::link(const std::string& url) {
    const auto colon = url.find(':');
    // Without a colon the count is npos, so the whole address is the verb. The comparison is
    // case-sensitive, and an unknown verb leaves the default, Load.
    const std::string verb = url.substr(0, colon);
    Link out;
    if (verb == "appstore") {
        out.kind = Link::Kind::AppStore;
    } else if (verb == "vhlp") {
        out.kind = Link::Kind::Videos;
    } else if (verb == "getman") {
        out.kind = Link::Kind::Manual;
    } else if (verb == "vqckstrt") {
        out.kind = Link::Kind::IntroMovie;
        // A missing or unreadable number reads as 0, the choice of movies.
        const std::string number = colon == std::string::npos ? "" : url.substr(colon + 1);
        char* end = nullptr;
        const long n = std::strtol(number.c_str(), &end, 10);
        // No digits, a negative number or one from 1000 up counts as 0, which also keeps the
        // multiplication within int. "vqckstrt:2" gives movie 30, "vqckstrt:abc" gives 10.
        const bool read = end != number.c_str() && n >= 0 && n < 1000;
        out.movie = static_cast<int>(read ? n : 0) * 10 + 10;
    }
    return out;
}

std::vector<std::string> HelpLogic::supportRecipients() {
    std::vector<std::string> out;
    using Key = KVServiceSettings::Key;
    const std::string list = KVServiceSettings::value(Key::SupportMail);
    if (list.empty()) {
        fnd::logMessage("The question to the support has no address: the setting \"" +
                        std::string(KVServiceSettings::name(Key::SupportMail)) + "\" is missing.");
        return out;
    }
    std::size_t start = 0;
    // The "<=" allows one last pass after a trailing comma; its piece is empty and is dropped,
    // like the blank one in "x, ,y".
    while (start <= list.size()) {
        const auto comma = list.find(',', start);
        const std::string address =
            trimmedHelpText(list.substr(start, comma == std::string::npos ? comma : comma - start));
        if (!address.empty()) out.push_back(address);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

std::string HelpLogic::supportSubject() {
    return "Kalvora Pro iPhone Question";
}
