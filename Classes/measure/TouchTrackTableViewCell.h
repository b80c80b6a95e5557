#pragma once

#include <string>

#include "Platform/ui/TableViewCell.h"

// A table cell that keeps where a touch began on it, so that a row of several pictures can tell
// which one was tapped.
class TouchTrackTableViewCell : public ui::TableViewCell {
  public:
    explicit TouchTrackTableViewCell(const std::string& reuseIdentifier);

    double touchX() const { return touchX_; }
    double touchY() const { return touchY_; }

    void touchesBegan(const std::vector<ui::Touch>& touches) override;

  private:
    double touchX_ = 0;
    double touchY_ = 0;
};
