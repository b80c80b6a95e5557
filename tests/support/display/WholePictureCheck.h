#pragma once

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

  private:
    bool on_ = false;
};
