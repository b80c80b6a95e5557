#pragma once

#include <functional>
#include <optional>
#include <string>

#include "Classes/context/KVScreenContext.h"
#include "Classes/server/KVServerCall.h"

#include <nlohmann/json_fwd.hpp>

namespace net {
class HttpRequest;
}

// The rules of the sign-in screen: its three forms (an existing account, a new account, the
// forgotten login) and where their rows stand, the input checks, the services "freelogin",
// "freereg" and "emaillogin" with their replies, and the login stored when sign-in succeeds.
// No views: the screen reports what was typed and hears back through the three callbacks.
class LogSignInLogic {
  public:
    enum class Form { Existing, New, Forgot };
    struct Fields {
        std::string login;
        std::string password;
        std::string email;
    };
    // What a tap on the main or forgot button led to, and the verdict on each field it checked
    // (unset: not checked).
    enum class Outcome { Sent, BadInput, FormShown };
    struct Result {
        Outcome outcome = Outcome::Sent;
        std::optional<bool> login, password, email;
    };
    // Where the rows stand (y of their top edges) and which are shown.
    struct Rows {
        bool login = true, loginHint = false, password = true, passwordHint = false;
        bool email = false, forgot = true, main = true;
        double passwordY = 0, passwordLabelY = 0, passwordHintY = 0;
        double emailY = 0, emailLabelY = 0, buttonsY = 0;
        std::string descriptionKey, mainTitleKey, forgotTitleKey;
    };
    // Where the screen's login row stands, which the other rows follow.
    struct Anchor {
        double loginFieldY = 0;
        double loginFieldHeight = 0;
        double loginHintY = 0;
    };

    explicit LogSignInLogic(const KVScreenContext& context);

    // The login stored in the open user file (empty texts when none).
    Fields stored() const;

    int segment() const { return segment_; }
    // The segment's form; leaves the forgot-login form.
    void setSegment(int segment);
    Form form() const;
    Rows rows(const Anchor& anchor) const;

    // The main button: checks the input, then signs in (segment 0) or registers (segment 1).
    Result login(const Fields& fields);
    // The forgot button: the first tap shows the forgot-login form, the next sends "emaillogin".
    Result forgotLogin(const std::string& email);
    bool busy() const { return call_.busy(); }
    // Cancels the request in flight; no callback comes afterwards.
    void releaseRequest() { call_.release(); }

    // The request ended and the screen is idle again (alerts already shown).
    std::function<void()> onIdle;
    // The e-mailed login was confirmed; the rows of the segment's form come back.
    std::function<void()> onFormChanged;
    // The screen's part is over: 0 signed in or registered (the login is stored), 1 the server
    // could not be reached.
    std::function<void(int result)> onClose;

  private:
    void signInFinished(const net::HttpRequest& request, bool registering);
    void emailFinished(const net::HttpRequest& request, const std::string& email);
    // `request`: the one that ended without a reply; none when it never started.
    void failed(const net::HttpRequest* request = nullptr);
    void close(int result);
    void send(const char* service, const nlohmann::json& object,
              std::function<void(const net::HttpRequest&)> finished);

    KVScreenContext ctx_;
    KVServerCall call_;
    int segment_ = 0;
    bool forgot_ = false;
    // Once the forgot-login form was shown, its button keeps the title that sends the address.
    bool forgotTitleSends_ = false;
    Fields sent_;
};
