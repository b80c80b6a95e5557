#pragma once

// The screen that shows the fitness services' connection rows: drawn again when a service's
// connection or profile changed behind it.
class KVServiceRowsScreen {
  public:
    virtual ~KVServiceRowsScreen() = default;
    virtual void refreshServiceRow(bool runKeeper) = 0;
};
