#pragma once

#include <string>

#include "Classes/context/KVScreenContext.h"
#include "Classes/ui/KVMessageController.h"
#include "Platform/foundation/Time.h"

// A dialog of a subsystem that is not built yet, named after the dialog it stands for, with the
// values its owner reads when it closes. It shows what it stands for and a Close button, which
// closes it with the result 2 (or leaves it as a pushed screen).
class KVPlaceholderDialog : public KVMessageController {
  public:
    KVPlaceholderDialog(std::string name, const KVScreenContext& context)
        : KVMessageController("", context), name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void loadView() override;
    // The period of the period dialog, at most `maxdays` days; `tag` tells its callers apart.
    fnd::AbsTime dtFrom = 0, dtTo = 0;
    int maxdays = 31;
    int tag = 0;

  private:
    std::string name_;
};
