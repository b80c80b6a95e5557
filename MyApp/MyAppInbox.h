#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The documents folder's "Inbox", the program's alone: a received file is copied into it when
// it arrives and stays there until its questions are answered, so that what is asked about is
// what was received, whatever becomes of the sender's file, and files waiting their turn
// outlast the program. A file is there whole or not at all: it is copied under a hidden name
// and renamed once its bytes are on the disk.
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
        // This keep made the copy: it was not waiting already.
        bool fresh = false;
        bool kept() const { return refusal == Refusal::None; }
    };

    explicit MyAppInbox(const std::filesystem::path& documents);

    // A file in the inbox already is kept as it is, and a file of the same bytes as one waiting
    // is that one; any other is copied in after the files waiting, under the inbox's own name:
    // its arrival number and a short stem made from the name it was sent under.
    Kept keep(const std::filesystem::path& file) const;
    // Keeps every file or none: at the first refused, the copies made so far go again (and the
    // inbox, where they made it) and its refusal is returned; else the first file's copy (none
    // for none).
    Kept keepAll(const std::vector<std::filesystem::path>& files) const;
    // Takes up what a copy cut off by a kill left: the piece copied goes, and the file it was
    // copied from, where it is still there, is kept anew. The files that could not be.
    std::vector<Kept> resume() const;
    // The whole files in the inbox, in the order they came.
    std::vector<std::filesystem::path> waiting() const;
    // Removes a kept file: only a plain file inside the inbox, never what a file address
    // names elsewhere.
    void remove(const std::filesystem::path& file) const;
    bool holds(const std::filesystem::path& file) const;
    // The name a kept file was sent under, as far as its name in the inbox keeps it.
    static std::string shownName(const std::filesystem::path& file);

  private:
    Kept copyIn(const std::filesystem::path& file) const;

    std::filesystem::path folder_;
};
