#pragma once

#include <string>

#include "Classes/context/KVScreenContext.h"
#include "Classes/ui/KVMessageController.h"

// A dialog that tests present in place of a real one, named after the dialog it stands for. It
// shows that name and a Close button, which closes it with the result 2 (or leaves it as a
// pushed screen).
class StandInDialog : public KVMessageController {
  public:
    StandInDialog(std::string name, const KVScreenContext& context)
        : KVMessageController("", context), name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void loadView() override;

  private:
    std::string name_;
};
