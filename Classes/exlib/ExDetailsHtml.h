#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Exercise;

// The exercise details page as one HTML document: the information page (type strip, built-in
// pictures with their zoom links, instructions and tips, breathing and muscles, logged values,
// custom pictures, video links, the add buttons and the recent history) and the history page.
// Everything the page shows comes in through the Input, so the renderer needs no view and no
// application. Texts from the database and from the user are escaped; in instruction texts
// only <b>, <i> and <br> stay mark-up. Links written: "zoompic:<1|2>", "breath:", "mss:",
// "delpic:<n>", "delmvi:<n>", "camera:", "pics:", "mvis:" (and "exhistmore:" from the history
// writer).
class ExDetailsHtml {
  public:
    struct Picture {
        int pic = 0;
        std::string path;  // the picture's file
    };
    struct Link {
        int mvi = 0;
        std::string clipId;
    };
    // Appends an exercise's history table: the depth of logs shown, and whether the table
    // carries its title and the link to more history ("exhistmore:").
    using HistoryWriter =
        std::function<void(std::string& html, std::int64_t depth, bool withTitle, bool linkMore)>;

    struct Input {
        const Exercise* exercise = nullptr;
        // The default instructions (resource or the cardio text) and the resource tips.
        std::string defDescr;
        std::string tips;
        bool popedUp = false;
        bool friendsFile = false;  // the friend's data: no delete or add buttons
        int lang = 0;              // 1 Russian
        bool tablet = false;
        bool camera = false;  // a camera, or the simulator
        // Whether the resource folder holds a file of that name.
        std::function<bool(const std::string&)> hasResource;
        // The localised text of a key.
        std::function<std::string(const std::string&)> text;
        // The scheme's and the screen's variant of a picture name.
        std::function<std::string(const std::string&)> themedImName;
        std::function<std::string(const std::string&)> scaledImName;
        std::vector<Picture> pictures;
        std::vector<Link> links;
        // The video service's embedded player (ExVideoPlayer); empty when it is not set up,
        // and then the note says why.
        std::string videoPlayer;
        std::string videoNote;
        // Whole seconds; added to the custom pictures' addresses so a replaced file is read again.
        double now = 0;
        bool routinesLocked = false;
        bool hasHistory = false;
        std::int64_t histDepth = 0;
        HistoryWriter history;
    };

    static void appendInfoPage(const Input& in, std::string& html);
    static void appendHistoryPage(const Input& in, std::string& html);
    // The rows of one instruction text; nothing for an empty text.
    static void addInstr(const std::string& text, const Input& in, std::string& html);

    // "Dif1".."Dif4" by difficulty, in the language's variant ("en" or "ru").
    static std::string difficultyPicture(int dif, int lang);
    // Whether an exercise's own description replaces the default one: it is not empty and
    // differs from it other than by a final line break (the editor drops or adds one).
    static bool isOwnDescription(const std::string& descr, const std::string& defDescr);
    // An instruction line with everything but <b>, <i>, <br> and their closers escaped.
    static std::string escapeInstruction(const std::string& line);
    // Whether the logged values differ from the defaults of the exercise's type.
    static bool logTypeDiffersFromDefault(const Exercise& ex);
    // The names of the logged values in their fixed order, joined by " • ".
    static std::string loggedValueNames(const Exercise& ex,
                                        const std::function<std::string(const std::string&)>& text);
};
