#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/exlog/ExLogCardioCopy.h"

class ExLogPage;
class ExLogSession;
class ExValLayout;
class WMove;
namespace ui {
class TableView;
class TextField;
class TextFieldDelegate;
class View;
}  // namespace ui

// The log screen's table header: the workout's start and end pages (title, times, calories,
// heart rate and track), the column header of a move logged by sets and the cardio header of a
// move logged in the header. It loads the header that fits the shown page, shows the session's
// values in it and gives the table its height; what the person does in it goes to the screen.
class ExLogTableHeader {
  public:
    // `updating` is the screen's flag of filling its own controls.
    // What the person does in it goes to the page's parts.
    ExLogTableHeader(const KVScreenContext& context, ExLogSession& session, ExLogPage& page,
                     bool& updating);
    ExLogTableHeader(const ExLogTableHeader&) = delete;
    ExLogTableHeader& operator=(const ExLogTableHeader&) = delete;

    // The table the header lies on; editing mode's screens have a header bar of their own.
    void attach(std::shared_ptr<ui::TableView> table, bool hasHeaderBar);

    // The kind of page the header in place was built for: 1001 start, 1009 end, else
    // ExLogHeaderRules::tblHdrTagForMove; 0 before the first build.
    int tag() const { return tag_; }
    const std::shared_ptr<ui::View>& view() const { return view_; }
    // A view of the header by name, or null.
    template <class T>
    T* hdr(const std::string& name) const {
        auto it = views_.find(name);
        return it == views_.end() ? nullptr : dynamic_cast<T*>(it->second.get());
    }
    std::shared_ptr<ui::TextField> field(const std::string& name) const;

    // Loads the header for the page unless the one in place fits, captions and places it.
    void show();
    void drop();
    // The height the page's header takes, and the header laid at a height.
    double height();
    void setHeight(double h);
    // The views under the date: hidden for an unperformed move.
    void setBelowDateHidden(bool hidden);

    // The start or end page's workout: title, times, calories, heart rate and track.
    void showWorkout();
    void showWkTime();
    void showWkCalories();

    // The cardio header's values.
    void showCardio();
    void showExTime();
    void showCalories();
    void showExHr();
    void showDst();
    // The cardio header's number fields, as typed.
    ExLogCardioCopy::Texts cardioTexts() const;

    // A clock time of the log as the header shows it; empty for none.
    static std::string timeText(double t);

  private:
    void load(const std::string& layoutName, int tag);
    void caption(int tag);
    // Places the cardio groups the move logs in a two-column grid; the last row's y.
    double layoutCardioGrid(int32_t mask);
    double endPageHeight();
    void showWkGps();
    // The mark left of a value the log fills by itself ("EPicAuto.png", "EPicAutoRed.png"); none
    // for an empty name. Hidden while the field is edited.
    void showAutoMark(ui::TextField* field, const std::string& picture);
    bool isPicked(const ui::TextField* field) const;

    KVScreenContext ctx_;
    ExLogSession& session_;
    ExLogPage& page_;
    bool& updating_;
    std::shared_ptr<ui::TableView> table_;
    bool hasHeaderBar_ = false;

    std::shared_ptr<ui::View> view_;
    std::map<std::string, std::shared_ptr<ui::View>> views_;
    int tag_ = 0;
    double defHeight_ = 0;
    // The height of the header as its layout made it, and the cardio grid's row tops as a fresh
    // cardio header placed them.
    double layoutHeight_ = 0;
    std::vector<double> cardioRowsY_;
    int32_t lastExTtlTimeLen_ = 0, lastWkTtlTimeLen_ = 0;
};
