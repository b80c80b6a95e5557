#pragma once

#include <string>

// Shows a stored phone number the way people of a region write it: a number of the region in
// its national form ("(650) 253-0000"), any other in the international form ("+44 1632 960961").
// A number that cannot be read as a phone number is shown as typed.
class KVPhoneFormatter {
  public:
    // `region`: two letters ("US"); empty takes the region of the current locale.
    explicit KVPhoneFormatter(std::string region = {});

    std::string format(const std::string& number) const;
    const std::string& region() const { return region_; }

    // The country of an ICU locale id ("US" of "en_US"); empty when it names none.
    static std::string regionOfLocale(const std::string& localeId);

  private:
    std::string region_;
};
