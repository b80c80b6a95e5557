#pragma once

#include <memory>
#include <string>

#include "Classes/context/KVScreenContext.h"
#include "Platform/foundation/Time.h"

class MsrPic;

// The rules of a progress picture's editor: the date being chosen (always a local midnight)
// and the note; OK writes both into the picture and its row, Cancel leaves them.
class MsrPicEditLogic {
  public:
    MsrPicEditLogic(const KVScreenContext& context, std::shared_ptr<MsrPic> pic);

    const MsrPic& pic() const { return *pic_; }
    const std::string& title() const { return title_; }
    fnd::AbsTime tmpDate() const { return tmpDate_; }
    // The picker's time, kept as its day's local midnight.
    void pickDate(fnd::AbsTime picked);
    std::string dateText() const;
    std::string picturePath() const;
    void save(const std::string& note);

  private:
    KVScreenContext ctx_;
    std::shared_ptr<MsrPic> pic_;
    std::string title_;
    fnd::AbsTime tmpDate_;
};
