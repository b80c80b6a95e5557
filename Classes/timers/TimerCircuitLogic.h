#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class WMove;
class WSet;

// The circuit set-up's rules without views: which moves are the warm-up, the rounds and the
// cool-down, the table that shows one round a section, the header's three summaries (exercise
// time, rest between exercises, rest between circuits), the time fields edited on the
// two-wheel picker with an undo copy of every move, and the rounds switched on and off.
//
// The moves come as copies from the log: an optional lone move (warm-up), the circuit's moves,
// an optional lone move (cool-down). A set's `tag` 1 puts it in the run; a move's `tag` 1 puts
// its sets in the exercise-time summary.
class TimerCircuitLogic {
  public:
    using Moves = std::vector<std::shared_ptr<WMove>>;
    using Sets = std::vector<std::shared_ptr<WSet>>;
    // The time fields: the header's three and a row's two.
    enum class Field { None, HdrExTime, HdrRestExs, HdrRestCircs, RowTime, RowRest };
    enum class Section { WarmUp, Round, CoolDown };

    explicit TimerCircuitLogic(Moves moves);

    const Moves& moves() const { return moves_; }
    // Who the moves are; run again after the moves were put back.
    void processMoves();

    bool warmUp() const { return fWarmUp_; }
    bool coolDown() const { return fCoolDown_; }
    int indCircFirst() const { return indCircFirst_; }
    int indCircLast() const { return indCircLast_; }
    int setsCount() const { return setsCount_; }
    int supsetLength() const { return supsetLength_; }
    const Sets& setsForRestsBetweenExs() const { return restsExs_; }
    const Sets& setsForRestsBetweenCircuits() const { return restsCircs_; }
    bool isRestBetweenExs(const WSet* set) const;
    bool isRestBetweenCircuits(const WSet* set) const;

    // ---- The table: the warm-up, one section a round, the cool-down.
    int numberOfSections() const;
    int numberOfRows(int section) const;
    Section sectionKind(int section) const;
    // "Warm-up", "Cool-down" or the round's number in its caption.
    std::string sectionTitle(int section) const;
    // Null where the row shows nothing (a move with fewer sets than rounds).
    WMove* moveForRow(int row, int section) const;
    WSet* setForRow(int row, int section) const;
    // The index of the row's move in `moves`, -1 for none.
    int moveIndexForRow(int row, int section) const;
    Sets setsForSection(int section) const;
    // A round is on while any of its sets is.
    bool sectionOn(int section) const;
    void setSectionOn(int section, bool on);

    // ---- The header: the value every included set shares, none for "various".
    std::optional<int> hdrExTime() const;
    std::optional<int> hdrRestExs() const;
    std::optional<int> hdrRestCircuits() const;
    static std::string timeText(double seconds);

    // ---- Editing a time field on the two wheels. `row` and `section` name a row's field.
    // Starts an edit: every move is copied for Cancel; answers the seconds the wheels start at.
    int beginEdit(Field field, int row = -1, int section = -1);
    // The wheels show `seconds`: the field's sets take it.
    void pick(int seconds);
    // OK: the edit is kept.
    void endEdit();
    // Cancel: every move as it was when the edit began.
    void cancelEdit();
    Field pickedField() const { return picked_; }
    // Whether the row's time (or rest) field is drawn as being edited: it is the picked one, or
    // a header field being edited changes it.
    bool fieldActive(int row, int section, bool rest) const;

    // The wheels' titles: minutes (component 0) or seconds (1); Japanese (language 3) has no
    // dot after the unit.
    static std::vector<std::string> pickerTitles(int component, int lang);

  private:
    std::optional<int> common(const Sets& sets, bool rest) const;
    Sets circuitSets(bool onlyCountedMoves) const;

    Moves moves_;
    Moves movesUndo_;
    bool fWarmUp_ = false, fCoolDown_ = false;
    int indCircFirst_ = 0, indCircLast_ = -1, setsCount_ = 0, supsetLength_ = 0;
    Sets restsExs_, restsCircs_;
    Field picked_ = Field::None;
    int pickedRow_ = -1, pickedSection_ = -1;
};
