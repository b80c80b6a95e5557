#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The documents folder's "Inbox", the program's alone: a received file is copied into it when
// it arrives and stays there until its questions are answered, so that what is asked about is
// what was received, whatever becomes of the sender's file, and files waiting their turn
// outlast the program.
class MyAppInbox {
  public:
    // Why a received file could not be kept.
    enum class Refusal { None, Gone, NotAFile, NoAccess, NoRoom, NotRead };
    // A received file: its copy in the inbox, or the file as sent with why it was not kept.
    struct Kept {
        std::filesystem::path file;
        Refusal refusal = Refusal::None;
        // The system's words for the refusal, for the log.
        std::string error;
        bool kept() const { return refusal == Refusal::None; }
    };

    explicit MyAppInbox(const std::filesystem::path& documents);

    // A file in the inbox already is kept as it is; any other is copied in under a name not
    // taken there, after the files waiting.
    Kept keep(const std::filesystem::path& file) const;
    // The plain files in the inbox, in the order they came.
    std::vector<std::filesystem::path> waiting() const;
    // Removes a kept file: only a plain file inside the inbox, never what a file address
    // names elsewhere.
    void remove(const std::filesystem::path& file) const;
    bool holds(const std::filesystem::path& file) const;

  private:
    std::filesystem::path folder_;
};
