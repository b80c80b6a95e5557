#pragma once

#include <functional>
#include <string>
#include <vector>

// The exercise editor's page of custom pictures and video links, two pictures to a row with
// their delete buttons, the video links in rows of embedded players, and the add buttons. Its
// links are "camera:", "pics:", "mvis:", "delpic:<picture>" and "delmvi:<link>".
class ExEditPicsPage {
  public:
    struct Picture {
        int pic = 0;
        std::string path;  // the picture's file
    };
    struct Link {
        int mvi = 0;
        std::string clipId;
    };
    struct Input {
        std::vector<Picture> pictures;
        std::vector<Link> links;
        bool tablet = false;
        bool camera = false;
        // Whole seconds; added to each picture's address so that a replaced file is read again.
        double now = 0;
        std::string deleteText;
        // The video service's embedded player (ExVideoPlayer); empty when it is not set up,
        // and then the note says why.
        std::string videoPlayer;
        std::string videoNote;
        // The picture file for the screen's scale.
        std::function<std::string(const std::string&)> scaledImName;
    };

    static std::string html(const Input& input);
    // Text for an attribute value between quotes of either kind.
    static std::string escapeAttribute(const std::string& text);
};
