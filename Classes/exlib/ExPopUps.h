#pragma once

#include <memory>

#include "Classes/context/KVScreenContext.h"

class KVMessageController;
class KVMessageDelegate;
namespace ui {
class ViewController;
}

// The exercise library's pages that pop up over another subsystem's screen, on the current
// exercise, their close told to the asking screen.
class ExPopUps {
  public:
    // The details page (animated); an edit chosen there closes it with 3.
    static std::shared_ptr<KVMessageController> presentDetails(const KVScreenContext& context,
                                                               ui::ViewController& from,
                                                               KVMessageDelegate* delegate);
    // The editor (at once).
    static std::shared_ptr<KVMessageController> presentEditor(const KVScreenContext& context,
                                                              ui::ViewController& from,
                                                              KVMessageDelegate* delegate);
};
