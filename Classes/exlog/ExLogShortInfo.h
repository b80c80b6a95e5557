#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Exercise;
class KVModel;

// The short block about an exercise that ends the log's information page: up to three pictures
// or clips, its muscles (or its name, for the moves of a superset) and a link to its details.
class ExLogShortInfo {
  public:
    struct Video {
        int32_t mvi = 0;
        std::string clipId;
    };
    struct Input {
        int32_t idn = 0;
        std::string name;
        bool showName = false;
        double windowWidth = 320;
        // The resource folder, where the built-in exercises' pictures lie.
        std::string pathRes;
        // The exercise's own picture files in order (they may be missing on disk).
        std::vector<std::string> custPicFiles;
        std::vector<Video> videos;
        std::vector<std::string> targetMuscles, otherMuscles;
        // Seconds since the reference date, so that a changed picture is never taken from a cache.
        double now = 0;
        // The video service's embedded player (ExVideoPlayer); without it the clips are left
        // out and the note says why.
        std::string videoPlayer;
        std::string videoNote;
        std::string moreInfoText;
    };

    // The exercise's pictures, clips and muscles as the data layer holds them, and the video
    // player of the settings file.
    static Input inputFor(KVModel& kv, const Exercise& ex, bool showName);
    static std::string html(const Input& in);
};
