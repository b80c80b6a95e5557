#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Platform/ui/testing/Driver.h"
#include "Platform/ui/testing/LayoutCheck.h"

namespace fnd {
class ManualRunLoop;
}
namespace ui {
class Window;
}

// Visits the screens a person reaches from the one shown by tapping, to a depth, and checks
// each with the layout check. A tap target is a reachable button, a segment not selected, the
// first row of each of a table's first sections, or an alert's button; what deletes data or
// leaves the program is not tapped. After a visit the walker goes back by dismissing and
// popping what the tap brought, or, when that fails, by going home and tapping the path again.
class ScreenWalker {
  public:
    struct Visit {
        std::string path;  // the taps from the home screen, " > " between them
        std::vector<ui::testing::LayoutFinding> findings;
    };

    // `home` brings the window back to the first screen.
    ScreenWalker(fnd::ManualRunLoop& loop, ui::testing::Driver& driver, ui::Window& window,
                 const ui::testing::LayoutCheck& check, std::function<void()> home);

    // Walks from the screen shown; answers one visit a screen (by its controllers).
    std::vector<Visit> walk(int depth);

    // At most this many targets of a screen are tapped.
    void setTargetsPerScreen(size_t n) { targetsPerScreen_ = n; }
    // Called at each screen visited, after its layout check, with the taps that reached it.
    void setOnVisit(std::function<void(const std::string& path)> onVisit) {
        onVisit_ = std::move(onVisit);
    }

  private:
    struct Target {
        std::string key;
        std::function<bool()> tap;
    };
    // Where the walker stands: the screens, their order and what they show on top.
    struct Spot {
        std::vector<const void*> stack;
        std::vector<const void*> presented;
        std::vector<const void*> overlays;
        std::string signature;
    };

    void explore(int depth, std::vector<std::string>& path);
    std::vector<Target> targets();
    Spot spot() const;
    // Goes back to the spot; false when it is gone.
    bool returnTo(const Spot& spot, const std::vector<std::string>& path);
    // Taps the path again, from the deepest screen of it that shows or else from home.
    bool replay(const std::vector<std::string>& path);
    bool tapKey(const std::string& key);
    void closeAlerts();

    // Lets what a tap started finish: pushes, delayed menus, hints.
    void letFinish();

    fnd::ManualRunLoop& loop_;
    ui::testing::Driver& driver_;
    ui::Window& window_;
    const ui::testing::LayoutCheck& check_;
    std::function<void()> home_;
    size_t targetsPerScreen_ = 40;
    std::function<void(const std::string&)> onVisit_;
    std::map<std::string, bool> seen_;
    std::vector<Visit> visits_;
    // The signatures of the screens on the path explored now, home first.
    std::vector<std::string> trail_;
};
