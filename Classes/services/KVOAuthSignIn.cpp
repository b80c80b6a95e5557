/*
 * Builds a sign-in page's address around a fresh random state and judges the redirect that answers
 * it. begin() stores the state and the address, finish() checks the redirect against the state,
 * and cancel() drops both. An empty state_ means that no sign-in is under way.
 */
#include "Classes/services/KVOAuthSignIn.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string_view>
#include <utility>

#include "Platform/ui/display/DisplayToken.h"

// The returned reference is to url_, which finish() and cancel() empty, so a caller that needs the
// address later must copy it.
const std::string& KVOAuthSignIn::begin(const std::string& page, URLParams params) {
    state_ = ui::DisplayToken::generate();
    url_.clear();
    if (state_.empty()) return url_;
    params.emplace_back("state", state_);
    url_ = KVUtils::urlWithString(page, params);
    return url_;
}

KVOAuthSignIn::Redirect KVOAuthSignIn::finish(const std::string& redirectURL) {
    // The query runs from after '?' up to a '#' behind it: with '?' at 8 and '#' at 15, six
    // characters are read.
    const auto query = redirectURL.find('?');
    const auto fragment = redirectURL.find('#');
    const auto params =
        query == std::string::npos
            ? std::map<std::string, std::string>()
            : KVUtils::paramsFromUrlQuery(
                  std::string_view(redirectURL)
                      .substr(query + 1, fragment == std::string::npos || fragment < query
                                             ? std::string::npos
                                             : fragment - query - 1));
    const auto code = params.find("code");
    const auto error = params.find("error");
    if (code == params.end() && error == params.end()) return {};
    const auto state = params.find("state");
    // A stranger's redirect leaves the sign-in under way to the person's own.
    if (state_.empty() || state == params.end() || state->second != state_)
        return {Redirect::Kind::Refused, "state"};
    // Clearing before either answer makes the state good for one redirect; a repeat of it is
    // refused.
    state_.clear();
    url_.clear();
    if (error != params.end()) return {Redirect::Kind::Refused, lower(error->second)};
    return {Redirect::Kind::Code, code->second};
}

void KVOAuthSignIn::cancel() {
    state_.clear();
    url_.clear();
}

std::string KVOAuthSignIn::lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}
