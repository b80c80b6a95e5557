#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace fnd {

// The application's read-only resources: one folder with per-language subfolders
// ("<bundle>/de/...") and the string tables "<bundle>/strings/<lang>.json". Use it on the main
// thread only.
class Bundle {
  public:
    using Path = std::filesystem::path;

    // The interface languages, in the order of their index.
    static constexpr const char* kLanguages[] = {"en", "ru", "es", "ja", "fr", "de"};

    // The application's bundle.
    static Bundle& main();

    void setResourcePath(const Path& folder);
    const Path& resourcePath() const { return folder_; }

    // The interface language: one of kLanguages. It starts as the current locale's language
    // when that is one of them, else "en".
    const std::string& language() const { return language_; }
    int languageIndex() const;
    // Refuses (returns false) a language outside kLanguages.
    bool setLanguage(const std::string& language);

    // "<bundle>/<lang>/<name>.<ext>" when it exists, else "<bundle>/<name>.<ext>" when that
    // exists; nullopt otherwise, and for names that would leave the bundle. An empty `ext`
    // adds no extension.
    std::optional<Path> path(const std::string& name, const std::string& ext) const;
    // The whole resource file found by path().
    std::optional<std::string> text(const std::string& name, const std::string& ext) const;
    // A text of the bundle's information ("<bundle>/Info.json", written by the build), such as
    // "CFBundleVersion"; the empty text when it is missing.
    std::string infoValue(const std::string& key) const;
    // The text of `key` in the interface language; the key itself when the table lacks it.
    std::string localizedString(const std::string& key) const;

  private:
    Bundle();
    const std::map<std::string, std::string>& strings() const;

    Path folder_;
    std::string language_;
    // The table of language_, loaded on first use.
    mutable std::optional<std::map<std::string, std::string>> strings_;
};

// The text of `key` in the interface language of the application's bundle.
std::string localized(const std::string& key);

}  // namespace fnd
