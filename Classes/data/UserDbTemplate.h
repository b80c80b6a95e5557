#pragma once

#include <filesystem>
#include <string>

// Makes a new user file's database from the application's template, ready for its first open:
// the built-in library is named in the interface language, so that the open has nothing to
// localise. The copy is finished under a temporary name beside the target and takes its place
// whole, so a stopped start never leaves a half-made database.
class UserDbTemplate {
  public:
    // `stringsDb`: the interface language's strings database (none: the copy keeps the
    // template's names, and the first open localises it); `language`: its code.
    UserDbTemplate(std::filesystem::path templateDb, std::string stringsDb, std::string language);

    // False, with nothing left at `target`, when the copy could not be made.
    bool makeAt(const std::filesystem::path& target) const;

  private:
    bool localize(const std::filesystem::path& draft) const;

    std::filesystem::path templateDb_;
    std::string stringsDb_;
    std::string language_;
};
