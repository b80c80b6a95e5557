#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Classes/context/KVScreenContext.h"
#include "Classes/server/KVServerCall.h"

namespace net {
class HttpRequest;
}
namespace ui {
class ProgressView;
}

// What the account hands the invitation: which parts are shared, under which passwords, and
// whether each password went into the last invitation.
struct SrvShrEmailSetup {
    bool wkOn = false;
    bool msOn = false;
    std::string wkPsw;
    std::string msPsw;
    bool tellWkPsw = true;
    bool tellMsPsw = true;
};

// The rules of the share invitation: which password rows it offers, the subject and body it
// composes from the localised texts, the scrambled payload of "emlinviteshare", and the address
// and personal message it remembers once the server has sent the mail. No views.
class SrvShrEmailLogic {
  public:
    // The password rows: a row without a password is not offered; the measurements row takes
    // the log row's place when it shows alone.
    struct Rows {
        bool wkShown = false;
        bool msShown = false;
        bool msInWkPlace = false;
    };
    struct Mail {
        std::string subject;
        std::string body;
    };
    enum class Outcome { Sent, BadAddress };

    SrvShrEmailLogic(const KVScreenContext& context, SrvShrEmailSetup setup);

    // What the screen shows and keeps (the last invitation's address and message at first).
    const std::string& eml() const { return eml_; }
    const std::string& msg() const { return msg_; }
    bool tellWkPsw() const { return setup_.tellWkPsw; }
    bool tellMsPsw() const { return setup_.tellMsPsw; }
    void keep(std::string eml, std::string msg, bool tellWkPsw, bool tellMsPsw);

    Rows rows() const;
    // The mail for the friend, signed with the login.
    Mail compose(const std::string& login) const;
    // The clear payload: address | device number | subject | body.
    static std::string payload(const std::string& eml, int deviceUid, const Mail& mail);

    // The bar that follows the transfer (may be none).
    void setProgress(std::shared_ptr<ui::ProgressView> bar) { progress_ = std::move(bar); }
    // Checks the kept address, then has the server send the invitation.
    Outcome send();
    bool busy() const { return call_.busy(); }
    void releaseRequest() { call_.release(); }

    // The request ended and the screen is idle again (alerts already shown).
    std::function<void()> onIdle;
    // The invitation went out (0); the address and message are remembered.
    std::function<void(int result)> onClose;

  private:
    void finished(const net::HttpRequest& request);
    // `request`: the one that ended without a reply; none when it never started.
    void failed(const net::HttpRequest* request = nullptr);

    KVScreenContext ctx_;
    SrvShrEmailSetup setup_;
    KVServerCall call_;
    std::string eml_;
    std::string msg_;
    std::shared_ptr<ui::ProgressView> progress_;
};
