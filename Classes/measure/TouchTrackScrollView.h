#pragma once

#include <functional>

#include "Platform/foundation/Lifetime.h"
#include "Platform/ui/ScrollView.h"

// A scroll view that keeps where a touch began on it and tells its owner 0.01 s later, after
// the scroll view has had the touch itself.
class TouchTrackScrollView : public ui::ScrollView {
  public:
    using Touched = std::function<void(TouchTrackScrollView&)>;

    TouchTrackScrollView() = default;
    void setTrackDelegate(Touched touched) { touched_ = std::move(touched); }
    double touchX() const { return touchX_; }
    double touchY() const { return touchY_; }

    void touchesBegan(const std::vector<ui::Touch>& touches) override;

  private:
    Touched touched_;
    double touchX_ = 0;
    double touchY_ = 0;
    fnd::Lifetime lifetime_;
};
