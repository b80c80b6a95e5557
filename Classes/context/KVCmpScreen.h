#pragma once

// A screen comparing the user with other users' statistics: told when the statistics it waits
// for have been downloaded.
class KVCmpScreen {
  public:
    virtual ~KVCmpScreen() = default;
    // Loads the stored statistics and shows the page.
    virtual void openFile() = 0;
};
