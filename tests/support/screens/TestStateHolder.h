#pragma once

namespace kvtest {

// An interface whose `state()` answers the state held here. The screen stand-in implements every
// openers interface, and one class cannot override two `state()` of different types: each
// interface takes its state through a holder of its own.
template <typename Interface, typename State>
class TestStateHolder : public Interface {
  public:
    const State& state() const final { return held_; }

  protected:
    State held_;

  private:
    State& writableState() final { return held_; }
};

}  // namespace kvtest
