#pragma once

#include <string>

class KVModel;

// Observer of long data-layer operations; the application object installs itself.
class KVModelDelegate {
  public:
    virtual ~KVModelDelegate() = default;
    virtual void kvmodelTimedOpStarted(KVModel& model) = 0;
    virtual void kvmodel(KVModel& model, int timedOpFinishedWithCode,
                         const std::string& message) = 0;
};
