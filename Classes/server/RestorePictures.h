#pragma once

#include <memory>
#include <string>
#include <vector>

class KVFileInfo;

// The pictures a restored backup needs: which neighbouring user files are searched for copies,
// which of the backup's pictures they hold, and which must come from the server.
class RestorePictures {
  public:
    // A picture of the backup found in a searched user file.
    struct Local {
        // Position of the user file in the search window.
        int file = 0;
        std::string name;
    };
    struct Plan {
        std::vector<Local> copies;
        // What the server is asked for: names and digests, in one order.
        std::vector<std::string> names, md5s;
    };

    // Positions (into the enabled files, in file-number order) of up to five consecutive files
    // around the current one at `current` (-1 when it is not among them): two before it where
    // the list allows.
    static std::vector<int> window(int enabled, int current);
    // The digests a user file's pictures are recorded under ("small_large" gives both), read
    // through a read-only connection that upgrades nothing; none when the database cannot be
    // read.
    static std::vector<std::string> digests(const KVFileInfo& file);
    // A file name without a folder part; the server's names must be such.
    static bool isPlainName(const std::string& name);
    // Each server picture takes the first unused candidate of its digest whose file holds a
    // picture of its name; the rest are downloaded. Names with a folder part are left out.
    static Plan plan(const std::vector<std::shared_ptr<const KVFileInfo>>& files,
                     const std::vector<std::string>& serverNames,
                     const std::vector<std::string>& serverMd5s);
};
