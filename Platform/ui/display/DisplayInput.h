#pragma once

#include <nlohmann/json.hpp>

namespace ui {

class ViewTreeWriter;
class Window;

// What the person at the display did, as the page sends it: one JSON object with a "type" and
// the view's id from the last tree. Events are played as the phone's user would make them: a
// finger goes to whatever lies under it, typing through the keyboard of the field and its
// delegate.
//
//   {"type":"tap", "x":..,"y":..}  or  {"type":"tap","view":id}   (window points / the centre)
//   {"type":"touch","phase":"began"|"moved"|"ended"|"cancelled","x":..,"y":..}  (window points:
//                the page's pointer, held down between events: drags, long presses, swipes)
//   {"type":"text","view":id,"start":s,"length":n,"text":"..."}  (UTF-16 units; optional
//                "before": the text the range was counted in, when the page went ahead)
//   {"type":"return","view":id}      {"type":"endEditing"}
//   {"type":"answer","title":"..."}  a finger on the button of that title of the alert or sheet
//                shown, where it is drawn (scrolled into view first)
//   {"type":"pick","view":id,"component":c,"row":r}
//   {"type":"date","view":id,"date":seconds}  (count-down pickers: the duration)
//   {"type":"scroll","view":id,"dx":..,"dy":..}
//   {"type":"link","view":id,"url":"..."}
//   {"type":"rotate","orientation":1..4}
//   {"type":"url","url":"scheme:..."}   an address handed to the program from outside (a
//                sign-in redirect, a received file), as the platform hands it over
//   {"type":"device","feed":"...","action":"...", ...}   a request to a device feed of the
//                stand-in hardware (fnd::DeviceFeeds), checked before it is answered
// Any event may carry "seq", a number the page gives it; the tree says the highest one played.
class DisplayInput {
  public:
    // Any thread: whether the event has a known type and fields of the right types.
    static bool isWellFormed(const nlohmann::json& event);
    // Main thread: plays the event; false when it no longer applies (the view left, is hidden
    // or disabled) or was refused.
    static bool apply(const nlohmann::json& event, Window& window, const ViewTreeWriter& ids);
};

}  // namespace ui
