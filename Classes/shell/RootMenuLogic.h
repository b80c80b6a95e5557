#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "Classes/context/KVScreenContext.h"
#include "Platform/graphics/Size.h"

// The home screen's rules, without views: what each main button shows and opens, which
// functions the friend's file refuses, what a tap notes in the preferences, which panel is shown
// first, how long the file tab's text may be and when a rotation needs a new background.
class RootMenuLogic {
  public:
    // The tags of the main buttons in every layout.
    enum ButtonTag {
        TagExFav = 11,
        TagExBodyMap = 12,
        TagExNameSrch = 13,
        TagWkFav = 21,
        TagWkBrowse = 22,
        TagWkHist = 23,
        TagXCalc = 31,
        TagXHelp = 32,
        TagProtein = 34,
    };
    // The open file is the friend's data, where some functions may be locked.
    static constexpr std::int32_t kFriendFileId = 200;

    struct MainButton {
        int tag;
        // The title's key; null keeps the layout's title, "" shows none.
        const char* titleKey;
        // Shown without a title on a phone 375 points wide or wider.
        bool untitledOnWidePhone;
        // The picture and which part of a pair the button is (0 left, 2 right, -1 whole).
        const char* picture;
        std::int32_t part;
    };
    static std::span<const MainButton> mainButtons();

    explicit RootMenuLogic(const KVScreenContext& context) : ctx_(context) {}

    // The title a main button shows: nullopt keeps the layout's, an empty text none.
    static std::optional<std::string> titleKeyOf(const MainButton& button, bool widePhone);
    // The most characters of the file tab: tablets 30, phones whose short side is 375 or more 20,
    // smaller phones 15.
    static int fileTabMaxChars(bool tablet, double shortSide);
    // The segment of the panel switch shown first, of `count` segments.
    int initialPanel(int count) const;

    bool friendFile() const;
    // The friend's file refuses the tools always, the history and the measurements while the
    // friend locked routines or measurements.
    bool isLocked(int tag) const;
    // Locked buttons are dimmed.
    double alphaOf(int tag) const;

    // Opens the function of the button (the caller has checked isLocked): the current routine is
    // cleared, pending writes are flushed, health data is synced except for the tools, the first
    // use of the favourites is noted, then the opener runs. A tag not in the table opens nothing.
    void open(int tag);

    // True once when the hint about the user files is due; it is then no longer due.
    bool takeFileHint();
    // The orientation to rebuild the background for when the screen takes that size (1 portrait,
    // 4 landscape), or nullopt when the background already fits.
    std::optional<int> backgroundOrientationFor(gfx::Size size) const;

  private:
    void noteFavHint(std::int32_t bit);

    KVScreenContext ctx_;
};
