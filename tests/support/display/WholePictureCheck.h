#pragma once

#include <functional>

// While one is on, every picture a display draws (ui::WindowPicture, drawn where the window's
// views changed) is compared with the window drawn whole afresh, pixel by pixel up to the
// rounding of an edge: a part of the window whose change the display missed, or drew
// differently, fails the running test with where it lies and the views drawn there. Each
// display client holds one, so every display test checks the display's damage at each picture
// it publishes. Main thread only.
class WholePictureCheck {
  public:
    WholePictureCheck();
    ~WholePictureCheck();
    WholePictureCheck(const WholePictureCheck&) = delete;
    WholePictureCheck& operator=(const WholePictureCheck&) = delete;

    // Off for a test that counts what is painted: the check paints every view once more.
    void setOn(bool on);
    // Runs `change` once, after the display's next picture is drawn and before the window is
    // drawn whole to compare it with: as another thread (a monitor's samples) changes what a
    // view may read while the display draws. A view that draws what it took when it was told to
    // redraw shows the same both times; one that reads the changing state fails the check.
    void changeBeforeComparing(std::function<void()> change);

  private:
    bool on_ = false;
};
