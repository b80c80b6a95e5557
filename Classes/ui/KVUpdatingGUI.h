#pragma once

// Sets a screen's `updatingGUI` flag while the screen fills its own controls, and restores it on
// leaving the scope, so that nested updates keep the outer state.
class KVUpdatingGUI {
  public:
    explicit KVUpdatingGUI(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~KVUpdatingGUI() { flag_ = was_; }
    KVUpdatingGUI(const KVUpdatingGUI&) = delete;
    KVUpdatingGUI& operator=(const KVUpdatingGUI&) = delete;

  private:
    bool& flag_;
    bool was_;
};
