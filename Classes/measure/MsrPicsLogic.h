#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/measure/MsrPicStore.h"

class MsrPic;
namespace gfx {
class Image;
}

// The rules of a measurement's progress pictures list, without views: the year shown and its
// pictures, the pictures ticked in edit mode, adding a picked picture, deleting the ticked ones
// and the mail that sends them.
class MsrPicsLogic {
  public:
    // The friend's shared data, which takes no new pictures.
    static constexpr int kFriendFile = 200;

    MsrPicsLogic(const KVScreenContext& context, int msrIdn);

    int msrIdn() const { return msrIdn_; }
    const std::string& title() const { return title_; }
    std::int64_t year() const { return year_; }
    const std::vector<std::shared_ptr<MsrPic>>& pics() const { return pics_; }
    bool editing() const { return editing_; }
    bool canAdd() const;

    void loadYear();
    // The year switch: segment 0 a year back, 2 a year on, 1 nothing.
    void switchYear(int segment);
    // Edit mode on or off; either way nothing is ticked.
    void setEditing(bool on);
    bool isChecked(std::size_t index) const;
    const std::vector<std::shared_ptr<MsrPic>> checked() const;
    bool anyChecked() const { return !checked_.empty(); }
    // In edit mode a tap ticks or unticks the picture; the picture to show otherwise.
    std::optional<std::size_t> tap(std::size_t index);

    // Stores the picked picture dated today; none (nothing stored) when it could not be.
    std::shared_ptr<MsrPic> addPicture(const gfx::Image& picture, double scale);
    // Deletes the ticked pictures with their files; edit mode ends.
    void deleteChecked();

    // The mail that sends the ticked pictures: the backup or server address of the file, and
    // "Kalvora Pro > measurement > Pic".
    std::vector<std::string> mailRecipients() const;
    std::string mailSubject() const;

  private:
    KVScreenContext ctx_;
    int msrIdn_;
    std::string title_;
    std::int64_t year_;
    std::vector<std::shared_ptr<MsrPic>> pics_;
    std::set<std::int32_t> checked_;
    bool editing_ = false;
};
