#pragma once

#include <memory>
#include <string>
#include <vector>

class ExWk;
class KVModel;

// The routine days that use an exercise, for the second page of the exercise's group chooser:
// the user's own routines first, then the built-in ones, one row per day, with the texts of the
// segments and the number of the chooser's state picture.
class ExFavRoutineDays {
  public:
    ExFavRoutineDays(KVModel* kv, int exIdn);

    const std::vector<std::shared_ptr<ExWk>>& custom() const { return custom_; }
    const std::vector<std::shared_ptr<ExWk>>& builtIn() const { return builtIn_; }
    // Section 0 the custom days, 1 the built-in ones; null outside them.
    const ExWk* day(int section, int row) const;

    // "Day B" for a day of a routine of several days; empty for a one-day routine.
    static std::string dayText(const ExWk& day);
    // The short split, short equipment and difficulty names.
    static std::string propsText(const ExWk& day);
    // The segment titles: the chosen groups, and the custom and built-in routine days.
    static std::string groupsSegmentTitle(int groupsOn);
    std::string routinesSegmentTitle() const;
    // 0 to 3: 1 when the exercise is in a group, plus 2 when a custom routine uses it.
    int statePicture(bool inAGroup) const { return (inAGroup ? 1 : 0) + (custom_.empty() ? 0 : 2); }

  private:
    std::vector<std::shared_ptr<ExWk>> custom_;
    std::vector<std::shared_ptr<ExWk>> builtIn_;
};
