#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/server/KVServerCall.h"
#include "Classes/server/SrvShrEmailLogic.h"

#include <nlohmann/json_fwd.hpp>

namespace net {
class HttpRequest;
}

// The rules of the server account: the account read ("freeac") and replaced ("freeacset"), the
// sharing switches and share passwords of the training log and the measurements, which views
// show in each state, the login stored once the server accepted a change, the log-out and the
// password choices the invitation hands back. No views.
class SrvAccountLogic {
  public:
    struct Fields {
        std::string login;
        std::string password;
        std::string email;
    };
    // The account's sharing as the server keeps it.
    struct Sharing {
        bool on = false;
        bool wkOn = false;
        bool msOn = false;
        std::string wkPsw;
        std::string msPsw;
    };
    // The verdicts of a save's input checks (unset: not checked) and whether it was sent.
    struct SaveResult {
        bool sent = false;
        std::optional<bool> login, password, email;
    };
    // What the sharing segment shows for the selected part.
    struct Detail {
        bool on = false;
        // The share password shown (empty while the part is not shared).
        std::string password;
        std::string labelKey;
    };
    // The inputs of the view states.
    struct ViewState {
        bool detailsHidden = true;
        bool editing = false;
        bool shareOn = false;
        bool detailOn = false;
        int segment = 0;
        bool sharePswEmpty = true;
    };
    struct Visibility {
        // By outlet name: whether the view is hidden.
        std::map<std::string, bool> hidden;
        bool fieldsEditable = false;
        bool emailEnabled = false;
        // The share texts start right of the sharing switch (editing), else of its state text.
        bool anchorIsSwitch = false;
        bool newAccountShown = false;
    };

    // The two groups whose visibility is set together, in their order.
    static const std::vector<std::string>& headerViews();
    static const std::vector<std::string>& sharingViews();
    static Visibility visibility(const ViewState& state, bool newAccount);
    // The pictures of the three segments for the sharing given.
    static std::vector<std::string> segmentPictures(const Sharing& sharing);
    static std::string checkText(bool on) { return on ? "\u2611" : "\u2610"; }

    explicit SrvAccountLogic(const KVScreenContext& context);

    // The login stored in the open user file.
    Fields stored() const;

    bool detailsHidden() const { return detailsHidden_; }
    bool editing() const { return editing_; }
    void setEditing(bool editing) { editing_ = editing; }
    int segment() const { return segment_; }
    void setSegment(int segment) { segment_ = segment >= 0 && segment <= 2 ? segment : 0; }
    const Sharing& sharing() const { return sharing_; }
    // The account's address as the server last gave or took it.
    const std::string& email() const { return email_; }
    void setShareOn(bool on) { sharing_.on = on; }
    Detail detail() const;
    // The selected part's switch: a part no longer shared loses its password.
    void setDetailOn(bool on);
    // Typed into the share password field: the selected part's password.
    void setDetailPassword(const std::string& text);

    // The view states now. A new account's confirmation is taken from the application's flag
    // (which is cleared) and shows until the details do.
    Visibility enableControls(bool sharePswEmpty);

    // Reads the account.
    void load();
    // Checks the fields, then replaces the account.
    SaveResult save(const Fields& fields);
    // The request object of "freeacset" for these fields.
    nlohmann::json saveObject(const Fields& fields) const;
    bool busy() const { return call_.busy(); }
    void releaseRequest() { call_.release(); }

    // The invitation's setup; its choices when it closes with `result`.
    SrvShrEmailSetup invitation() const;
    void invitationClosed(int result, bool tellWkPsw, bool tellMsPsw);

    // Automatic sign-in off and the preferences saved; the stored login stays.
    void logOut();

    // A request ended and the screen is idle again (alerts already shown).
    std::function<void()> onIdle;
    // The account was read and its details can show.
    std::function<void()> onLoaded;
    // The server took the change; the login is stored and editing is over.
    std::function<void(const Fields&)> onSaved;

  private:
    void loaded(const net::HttpRequest& request);
    void saved(const net::HttpRequest& request, const Fields& fields);
    // `request`: the one that ended without a reply; none when it never started.
    void failed(const net::HttpRequest* request = nullptr);
    void send(const char* service, const nlohmann::json& object,
              std::function<void(const net::HttpRequest&)> finished);

    KVScreenContext ctx_;
    KVServerCall call_;
    bool detailsHidden_ = true;
    bool editing_ = false;
    int segment_ = 0;
    Sharing sharing_;
    std::string email_;
    bool newAccount_ = false;
    bool tellWkPsw_ = true;
    bool tellMsPsw_ = true;
};
