#pragma once

#include <functional>
#include <map>
#include <memory>

#include "Classes/context/KVScreenContext.h"

class WkDetailsLogic;
class WkDetailsTable;
namespace ui {
class TextFieldDelegate;
class View;
}  // namespace ui

// The section headers of the routine screen's table: the add-day row, a day being edited (its
// letter, its name typed in place, its menu and its note), a built-in day, and a viewed day with
// its note, last date and menu. Each header is built once and kept until the days or the mode
// change (`forget`); its buttons call the screen's actions with the section.
class WkDayHeaderBuilder {
  public:
    struct Actions {
        std::function<void()> addDay;
        std::function<void(int section)> dayMenu, dayEditMore, dayNote;
    };
    // The tag of the day name field, whose header's tag is its section.
    static constexpr int kDayNameTag = 10;

    WkDayHeaderBuilder(const KVScreenContext& context, const WkDetailsLogic& logic,
                       const WkDetailsTable& table, ui::TextFieldDelegate& nameDelegate,
                       Actions actions)
        : ctx_(context),
          logic_(logic),
          table_(table),
          nameDelegate_(nameDelegate),
          actions_(std::move(actions)) {}

    // The section's header at the table's width; null where the section has none.
    std::shared_ptr<ui::View> header(int section, double tableWidth);
    void forget() { built_.clear(); }

  private:
    std::shared_ptr<ui::View> build(int section, double w, double h);
    void addViewedDay(ui::View& header, int section, double w, double h);
    void addEditedDay(ui::View& header, int section, double w);
    void addNote(ui::View& header, int section, double y, double w);

    KVScreenContext ctx_;
    const WkDetailsLogic& logic_;
    const WkDetailsTable& table_;
    ui::TextFieldDelegate& nameDelegate_;
    Actions actions_;
    std::map<int, std::shared_ptr<ui::View>> built_;
};
