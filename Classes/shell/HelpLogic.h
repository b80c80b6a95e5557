#pragma once

#include <optional>
#include <string>
#include <vector>

// The rules of the help screen: which page a help topic shows, what a link of a help page does
// and how the question to the support is addressed.
class HelpLogic {
  public:
    HelpLogic() = delete;

    // "hlpRoot" for topic 1 and so on; none for a topic without help (0, 6, ...).
    static std::optional<std::string> pageName(int topic);
    // The file address of the topic's page in the bundle; none when the topic or the bundle has
    // no page.
    static std::optional<std::string> pageUrl(int topic);

    // What following a link does; the part before the first ":" decides.
    struct Link {
        enum class Kind {
            Load,        // any other address: the page goes on loading
            AppStore,    // "appstore": not loaded; without a network the connection alert
            Videos,      // "vhlp": the list of help videos over the page
            IntroMovie,  // "vqckstrt:n": the introduction movie n x 10 + 10
            Manual,      // "getman": the user manual
        };
        Kind kind = Kind::Load;
        int movie = 0;
    };
    static Link link(const std::string& url);

    // The support's mailboxes: the setting "supportMail", addresses separated by ",". Empty
    // (logged) when it is missing.
    static std::vector<std::string> supportRecipients();
    static std::string supportSubject();
};
