#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Classes/entities/DatedVals.h"

class KVModel;
class WMove;
class WSet;

// The rules of the set details dialog, without views: the set's type, colour label and note,
// the sets its values may be copied from, which moves the set allows, the tab it opens on and
// the summary page.
class SetDetailsLogic {
  public:
    // The copy sources, in the order their sections come.
    enum class Source { Previous, Planned, History };
    struct CopyRow {
        std::string left, right;
        std::shared_ptr<WSet> set;
    };
    // Results: 0 cancel, 1 OK, 2 delete, 3 add after, 4 up, 5 down, 6 copy from `setSrc`.
    enum Result { kCancel = 0, kOK, kDelete, kAdd, kUp, kDown, kCopy };
    static constexpr size_t kNoteMaxChars = 20;

    // `histMoves`: earlier logs of the exercise, newest first.
    SetDetailsLogic(KVModel* kv, std::shared_ptr<WMove> move, int64_t setInd,
                    std::vector<std::shared_ptr<WMove>> histMoves);

    const std::shared_ptr<WMove>& wmove() const { return wmove_; }
    int64_t setInd() const { return setInd_; }
    const std::shared_ptr<WSet>& wset() const { return wset_; }
    const std::vector<std::shared_ptr<WMove>>& histMoves() const { return histMoves_; }

    // ---- Type, colour and note (the results the log applies)
    int32_t settype = 0;
    int32_t color = 0;
    std::string note;
    std::shared_ptr<WSet> setSrc;
    std::string typeDescr() const;
    // The legend text of a colour (1 to 7) on the move's date.
    std::string legendText(int32_t color) const;
    const std::vector<DatedVals>& datedColorKeys() const { return datedColorKeys_; }
    // Reads the legend in effect on the move's date again (after it was edited).
    void readColorKeys();
    // The day the legend is edited for: the move's date, else today.
    double legendDate() const;
    std::string notePlaceholder() const;
    // What the note field (colour 0) or the colour-key label (a colour) shows.
    std::string noteText() const;
    bool noteFieldVisible(int32_t tab) const { return tab == 0 && color == 0; }
    bool colorKeyVisible(int32_t tab) const { return tab == 0 && color != 0; }
    // An insertion that would make the note longer than 20 characters is refused.
    static bool acceptsNote(const std::string& newText, bool deletion);

    // ---- Texts and buttons
    std::string titleText() const;
    std::string setText() const;
    bool canDelete() const;
    bool canMoveUp() const { return setInd_ > 0; }
    bool canMoveDown() const;

    // ---- Copy table: one section per present source (at least one, maybe empty)
    const std::vector<Source>& sections() const { return sections_; }
    static std::string sectionTitleKey(Source source);
    std::vector<CopyRow> rows(size_t section) const;
    // Chooses a row's set as the source and closes with 6; false for a row that is not there.
    bool chooseCopyRow(size_t section, size_t row);

    // ---- Tabs: 0 type and label, 1 copy, 2 move, 3 summary
    // The tab used most among the remembered ones (ties to the lower tab); an entry outside
    // 0 to 3 counts once for tab 0.
    static int32_t initialTab(const std::array<int32_t, 12>& lastTabs);
    // Remembers the tab a closing result used (2 for 2 to 5, 1 for 6), newest first.
    static void rememberTab(std::array<int32_t, 12>& lastTabs, int32_t result);

    // ---- Summary page
    std::string makeHtml(bool interactive, int windowWidth, int64_t currentYear) const;
    // A weight from one unit into another (1 kilograms, 0 pounds), at most `decimals`.
    static std::string strForWgt(double value, int decimals, int32_t fromUnits, int32_t toUnits);

  private:
    int32_t logVals(const WMove& move) const;
    std::string setTextOf(const std::shared_ptr<WMove>& move, int64_t setInd) const;

    KVModel* kv_;
    std::shared_ptr<WMove> wmove_;
    int64_t setInd_;
    std::shared_ptr<WSet> wset_;
    std::vector<std::shared_ptr<WMove>> histMoves_;
    std::vector<std::shared_ptr<WSet>> setsPrev_, setsPlan_, setsHist_;
    std::vector<Source> sections_;
    std::vector<DatedVals> datedColorKeys_;
};
