#pragma once

#include <map>
#include <optional>
#include <string>

namespace ui {

class Application;

// What the application object hears from the platform; every operation is optional.
class ApplicationDelegate {
  public:
    virtual ~ApplicationDelegate() = default;
    // False refuses the launch URL.
    virtual bool didFinishLaunching(Application& app, const std::optional<std::string>& url) {
        return true;
    }
    virtual void didBecomeActive(Application& app) {}
    virtual void willResignActive(Application& app) {}
    virtual void didEnterBackground(Application& app) {}
    virtual void willEnterForeground(Application& app) {}
    virtual void willTerminate(Application& app) {}
    virtual void didReceiveMemoryWarning(Application& app) {}
    // A local notification the application scheduled has come due; its user information.
    virtual void didReceiveLocalNotification(Application& app,
                                             const std::map<std::string, std::string>& userInfo) {}
    // The companion watch asks for the health store's permissions through the phone.
    virtual void shouldRequestHealthAuthorization(Application& app) {}
    // A URL handed to the application while it runs; true when it was handled.
    virtual bool openURL(Application& app, const std::string& url) { return false; }
};

}  // namespace ui
