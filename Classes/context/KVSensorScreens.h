#pragma once

#include <functional>

class KVSensorScreen;
class KVTopMenu;
namespace ui {
class ViewController;
}

// Where the application tells the sensors' news: the top bar while it shows, the top screen of
// the navigation stack, and the screens presented over the stack (the timer screen may itself be
// presented over the circuit set-up), as far as they show sensors.
class KVSensorScreens {
  public:
    static void each(KVTopMenu* bar, bool barShown, ui::ViewController* top,
                     const std::function<void(KVSensorScreen&)>& call);
};
