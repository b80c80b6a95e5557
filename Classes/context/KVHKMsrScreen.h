#pragma once

// A screen that shows measurement values and refreshes one of them when the health store
// delivered a new value of it.
class KVHKMsrScreen {
  public:
    virtual ~KVHKMsrScreen() = default;
    virtual void hkShowNewMsr(int idn) = 0;
};
