#pragma once

#include <string>

// The four rows of the home screen's introduction, shown while no schedule exists: their
// pictures, headings and texts, heights and the movie each plays.
class HomeIntro {
  public:
    HomeIntro() = delete;

    static constexpr int kRows = 4;
    static std::string introLine1(int row);
    static std::string introLine2(int row);
    static std::string picture(int row);
    static int movie(int row) { return 10 * (row + 1); }
    // Where the row's heading and text lie: right of the picture, short of the content's right
    // edge, which itself stops short of the row for the disclosure mark.
    static constexpr double kTextLeft = 45;
    static constexpr double kTextRight = 10;
    static constexpr double kDisclosureWidth = 33;
    // How much narrower than the table the row's text is.
    static constexpr double kTextInset = kTextLeft + kTextRight + kDisclosureWidth;
    // The text's top in the row, and the room left under it.
    static constexpr double kTextTop = 27;
    static constexpr double kTextBottom = 4;
    // The row's height for the table's width: 60, 82 or 102 by its text's lines, more for four.
    static double rowHeight(int row, double tableWidth);
    static double heightForTextHeight(double textHeight);
    // The reuse kind of a cell of that height: "cIntro1" to "cIntro3".
    static std::string cellKind(double height);
};
