#pragma once

#include <functional>
#include <string>
#include <vector>

// The small pictures of custom exercises the watch asks for: its list names exercises by id,
// each optionally with the size of the picture it holds ("12,2048;15"). A picture the watch
// holds at that size is not sent again.
class KVWatchThumbs {
  public:
    // `pictureOf` answers an exercise's small picture file, empty when there is none.
    static std::vector<std::string> filesToSend(
        const std::string& list, const std::function<std::string(int exIdn)>& pictureOf);
};
