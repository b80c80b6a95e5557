#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Platform/ui/testing/Driver.h"
#include "Platform/ui/testing/LayoutCheck.h"

namespace fnd {
class ManualRunLoop;
}
namespace ui {
class SegmentedControl;
class Window;
}  // namespace ui

// Visits the states a person reaches from the one shown by tapping, to a depth, and checks each
// with the layout check. A state is what is shown: the top screen with its title, the bars'
// buttons, the chosen segments, the lists being edited, what is presented and the menus over it
// with what they show; a tap that changes any of it reaches a new state, under the same screen
// or not. A tap target is a reachable button, a segment not selected, the rows of a table's
// first sections (one row of each kind of screen they open), or an alert's button; what
// deletes or replaces data or leaves the program is not tapped. After a visit the walker goes
// back by dismissing and popping what the tap brought, choosing the segments again and tapping
// a toggle again, or, when that fails, by going home and tapping the path again.
class ScreenWalker {
  public:
    struct Visit {
        std::string path;  // the taps from the home screen, " > " between them
        std::vector<ui::testing::LayoutFinding> findings;
    };

    // `home` brings the window back to the first screen.
    ScreenWalker(fnd::ManualRunLoop& loop, ui::testing::Driver& driver, ui::Window& window,
                 const ui::testing::LayoutCheck& check, std::function<void()> home);

    // Walks from the screen shown; answers one visit a state.
    std::vector<Visit> walk(int depth);
    // Goes home, taps the path (keys as a visit's path names them: "button Log", "row id 0.1",
    // "alert 1 \"Log\"") and walks from where it leads; answers the visits of the states not
    // read before, none when a tap of the path fails. With `again`, the states read before
    // are read again: what the path did (a routine logged) shows on them.
    std::vector<Visit> walkFrom(const std::vector<std::string>& path, int depth, bool again);

    // A path may name a switch to turn on ("switch swShort"), which the walk never taps itself.
    // Goes home and taps the path (a visit's path, " > " between the taps) without walking
    // from where it leads; false when a tap of it fails.
    bool reach(const std::string& path);

    // At most this many targets of a state are tapped.
    void setTargetsPerScreen(size_t n) { targetsPerScreen_ = n; }
    // Called at each state visited, after its layout check, with the taps that reached it.
    void setOnVisit(std::function<void(const std::string& path)> onVisit) {
        onVisit_ = std::move(onVisit);
    }
    // The English of a text shown in another language (itself when it has none), so that a
    // localised "Delete" is known as one.
    void setEnglish(std::function<std::string(const std::string&)> english) {
        english_ = std::move(english);
    }
    // Buttons (by name) that turn a page of the same screen, as a person turns them one after
    // the other: a state they reach costs no depth.
    void setPageTurners(std::set<std::string> names) { pageTurners_ = std::move(names); }
    // Each new state is also read turned to the other orientation and turned back, as a person
    // turns the device on a screen opened turned (one visit each).
    void setTurnEach(bool turn) { turnEach_ = turn; }
    // Controls not tapped, with what lies in them: what they open shows nothing the walk looks
    // for (the program's own menu, a help page).
    void setLeftOut(std::function<bool(const ui::View&)> leftOut) { leftOut_ = std::move(leftOut); }
    // A state that a segment reached on the same screen is walked without choosing its segments
    // again: each segment is read once from where its screen opened, not with every choice of
    // the others (a chart's period with each of its units and sides).
    void setSegmentsOneAtATime(bool one) { segmentsOneAtATime_ = one; }
    // The rows of a list (and a row's same buttons) are told apart by the kind of state they
    // open, whatever its title: a row that opens a kind another row of the list was walked from
    // is read, not walked from (every measurement's history read, one of each kind walked).
    void setOneOfEachKind(bool one) { oneOfEachKind_ = one; }
    // Seconds after a state is reached that what it shows is watched for texts that come late
    // (a panel's notice, a message, a hint); at least the few seconds a hint shows.
    void setLateSeconds(double seconds) { lateSeconds_ = seconds; }

  private:
    struct Target {
        std::string key;
        std::function<bool()> tap;
        // The table section of a row's target: its rows are tapped until one opens a kind of
        // state another row of it opened.
        std::string rows;
        bool turnsPage = false;
        bool segment = false;
    };
    // Where the walker stands: the screens, their order and what they show on top.
    struct Spot {
        std::vector<const void*> stack;
        std::vector<const void*> presented;
        std::vector<const void*> overlays;
        struct Segments {
            ui::SegmentedControl* control;
            std::string name;
            int selected;
        };
        std::vector<Segments> segments;
        // What is shown, and the same without titles (the kind of state: a list's rows open one
        // kind each for many titles).
        std::string signature;
        std::string kind;
        // The screen on top: the latest presented, else the navigation's top.
        const void* screen() const {
            return !presented.empty() ? presented.back() : stack.empty() ? nullptr : stack.back();
        }
    };

    // `segmentsChosen`: the screen whose segment reached the state, where the segments are
    // not chosen again (setSegmentsOneAtATime).
    void explore(int depth, std::vector<std::string>& path, const void* segmentsChosen = nullptr);
    // Reads the lists of the state below what shows, a page at a time to their ends, and the
    // texts that come for a while after.
    void readHidden(std::vector<ui::testing::LayoutFinding>& findings);
    // Reads the state turned to the other orientation, then turned back.
    void readTurned(std::string path);
    std::vector<Target> targets();
    Spot spot() const;
    bool skipped(const std::string& name) const;
    // Goes back to the spot; false when it is gone.
    bool returnTo(const Spot& spot, const std::vector<std::string>& path,
                  const std::string& tapped);
    // Undoes a change of the screen itself: the segments chosen again, a toggle tapped again.
    void undoInPlace(const Spot& spot, const std::string& tapped);
    // Taps the path again, from the deepest screen of it that shows or else from home.
    bool replay(const std::vector<std::string>& path);
    bool tapKey(const std::string& key);
    void closeAlerts();

    // Lets what a tap started finish: pushes, delayed menus, hints, a search for a device.
    void letFinish();

    fnd::ManualRunLoop& loop_;
    ui::testing::Driver& driver_;
    ui::Window& window_;
    const ui::testing::LayoutCheck& check_;
    std::function<void()> home_;
    size_t targetsPerScreen_ = 80;
    std::function<void(const std::string&)> onVisit_;
    std::function<std::string(const std::string&)> english_;
    std::set<std::string> pageTurners_;
    bool turnEach_ = false;
    std::function<bool(const ui::View&)> leftOut_;
    bool segmentsOneAtATime_ = false;
    bool oneOfEachKind_ = false;
    double lateSeconds_ = 0;
    // The states met, with the depth left when each was walked last.
    std::map<std::string, int> seen_;
    std::vector<Visit> visits_;
    // The signatures of the states on the path explored now, home first.
    std::vector<std::string> trail_;
};
