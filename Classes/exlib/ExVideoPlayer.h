#pragma once

#include <string>

// The video service's embedded player, whose address is a setting of the settings file
// ("videoEmbedUrl"): the library's pages, the video link dialog and the log's pane play
// clips only through it, and without it they all say why.
class ExVideoPlayer {
  public:
    ExVideoPlayer() = delete;

    // The player's address; empty when the setting is missing or no https address.
    static std::string address();
    // The address that plays one clip: the player's address, "/" and the escaped clip id.
    static std::string clipUrl(const std::string& player, const std::string& clipId);
    // Why no clip is played: the "not configured" text naming the key and the settings file.
    static std::string notConfiguredMessage();
    // The embedded player of clip number mvi, width x height points; without a player address
    // a box of that size that shows the clip id as text.
    static std::string frameHtml(const std::string& player, int mvi, const std::string& clipId,
                                 int width, int height);
    // A line of the note (escaped) in its own table row across that many columns.
    static std::string noteRowHtml(const std::string& note, int columns);
};
