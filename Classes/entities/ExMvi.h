#pragma once

#include <cstdint>
#include <string>

// One video link of an exercise.
class ExMvi {
  public:
    int32_t mvi = 0;
    int32_t kind = 0;
    std::string clipId;

    // The clip id in a video-page address of the public video service; any other text unchanged.
    static std::string utubeClipIdFromURL(const std::string& url);
};
