#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"

class ELDay;
class Workout;

// A routine, or one of its days, written for sending: a routine file ("kvr", a zip of a copy of
// the user database trimmed to the routine and the custom exercises it uses, with their
// pictures) or the HTML page of its days (zipped when sent from the device).
class WkExport {
  public:
    struct Choice {
        int fileType = 0;  // 0 HTML page, 1 routine file
        int option = 0;    // 0 the day, 1 all days
        bool fromMe = false;
    };
    struct File {
        std::string path;
        std::string name;
        std::string descr;  // HTML
    };

    explicit WkExport(const KVScreenContext& context) : ctx_(context) {}

    // The trimming script with its three placeholders; read from the resources unless set.
    std::optional<std::string> script;

    // Null when one day is asked for and there is no such day, or when writing failed; the
    // user's database is open again in every case.
    std::optional<File> exportFile(const Workout& wk, int dayInd, const Choice& choice);

    // The page of the log days (pictures for a file, planned performance, no details, with
    // titles) written whole into `tmpName` in the user file's temporary folder, and from the
    // device zipped as "<name>.zip" holding it under `file.name`; `file` gets the path and name
    // sent. Null when a file cannot be written.
    std::optional<File> writeDaysPage(const std::vector<std::shared_ptr<ELDay>>& logDays,
                                      const std::string& tmpName, File file, bool fromMe);

    static bool exportsAllDays(const Workout& wk, const Choice& choice);
    static std::string baseName(const Workout& wk, bool all, int dayInd);
    static std::string description(const Workout& wk, bool all, int dayInd);

  private:
    std::optional<std::string> writeRoutineFile(const Workout& wk, bool all, int dayInd,
                                                const std::string& base);
    bool trimCopy(const Workout& wk, bool all, const std::string& exs, const std::string& days);
    std::optional<File> writePage(const Workout& wk, bool all, int dayInd, const std::string& base,
                                  bool fromMe);

    KVScreenContext ctx_;
};
