#pragma once

#include <filesystem>
#include <string>
#include <vector>

class KVModel;

// The pictures of a user file a backup carries, and which of them the server already holds.
class BackupPictures {
  public:
    struct Picture {
        std::filesystem::path path;
        // The name the server keeps it under: the file's own name.
        std::string fileName;
        std::string md5;
    };
    // What the upload says and sends: the pictures the server holds with the same digest
    // ("pics" and "md5s"), and those it lacks ("nmd5s" and the file parts, in one order).
    struct Match {
        std::vector<std::string> pics, md5s, nmd5s;
        std::vector<Picture> upload;
    };

    // Exercise pictures (small, then large), measurement pictures (small, then large) and note
    // pictures, each list from its last record to its first; files that do not exist are left
    // out.
    static std::vector<Picture> candidates(KVModel& kv);
    // Each server entry (name and digest at the same position) stands for one candidate only.
    static Match match(const std::vector<Picture>& candidates, std::vector<std::string> serverNames,
                       std::vector<std::string> serverMd5s);
};
