#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/entities/KVTimeBounds.h"
#include "Platform/foundation/Lifetime.h"

class ELDay;
class WMove;
namespace ui {
class ViewController;
}

// The rules of the import preview: the imported moves that still want an exercise (or all of
// them), the exercise the user picks for each, and on OK the picks remembered in the service's
// exercise map and the sessions handed to the merge. The two services' previews differ only in
// what their Twin says.
class KVImportPreview {
  public:
    struct Twin {
        bool runKeeper;
        // The segments' title keys: moves without an exercise, all moves.
        const char* newKey;
        const char* allKey;
        // The service's picture on a row, and the alpha of both row pictures.
        const char* icon;
        double iconAlpha;
    };
    static const Twin kRunKeeper;
    static const Twin kUnderArmour;

    // The moves of `days` are changed in place by the picks, and are what the merge writes.
    KVImportPreview(const KVScreenContext& context, const Twin& twin,
                    std::vector<std::shared_ptr<ELDay>> days, KVTimeBounds period);

    const Twin& twin() const { return twin_; }
    const std::vector<std::shared_ptr<ELDay>>& days() const { return days_; }
    const KVTimeBounds& period() const { return period_; }

    bool showsAll() const { return showsAll_; }
    // Rebuilds the rows.
    void setShowsAll(bool all);
    // The rows: with "new" only the moves whose exercise counts as not chosen; on the Under
    // Armour preview one per activity type. Sorted by the imported description.
    void countExs();
    const std::vector<std::shared_ptr<WMove>>& rows() const { return rows_; }
    bool notChosen(std::int32_t exIdn) const;
    // The imported description of a row.
    static const std::string& descr(const WMove& move);

    // The row's "⇄": the library offers a replacement for the row's exercise, or a new pick
    // when it has none; the pick comes back through addExIdn.
    void replaceExForRow(int row, ui::ViewController* asker);
    // The picked exercise for the last row asked about (on the Under Armour preview for every
    // move of its activity type); the rows are rebuilt.
    void addExIdn(std::int32_t exIdn);
    // The picks made here: imported key → exercise id.
    const std::map<std::string, std::string>& choices() const { return choices_; }

    // OK: the picks join the stored map, the indicator shows, and a moment later the merge
    // runs and `leave` takes the screen away. Only the first OK counts.
    void save(std::function<void()> leave);

  private:
    void doSave(const std::function<void()>& leave);

    KVScreenContext ctx_;
    const Twin& twin_;
    std::vector<std::shared_ptr<ELDay>> days_;
    KVTimeBounds period_;
    bool showsAll_ = false;
    std::vector<std::shared_ptr<WMove>> rows_;
    int selectedRow_ = -1;
    std::map<std::string, std::string> choices_;
    bool saving_ = false;
    fnd::Lifetime lifetime_;
};
