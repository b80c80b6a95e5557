#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "Platform/ui/IndexPath.h"

class ExLogPickerSource;
class KVPickerSession;
class KVPickers;
namespace ui {
class TextField;
}

// The shared pickers and their bar as the log screen lends them: to one field of the table
// header or to one field of a set row at a time. It knows which field holds them, and the bar's
// OK and Cancel go to the editor of that field: the row editor while a row's field holds them,
// else the header's typing.
class ExLogSharedPicker {
  public:
    // The set row's field that holds the pickers.
    struct Row {
        ui::IndexPath path;
        int32_t idn = 0;
    };
    // What an editor does on the bar's OK and Cancel, and how it shows its picked fields again
    // as unpicked.
    struct Editor {
        std::function<void()> ok, cancel, dim;
    };

    explicit ExLogSharedPicker(KVPickers& pickers);
    ~ExLogSharedPicker();
    ExLogSharedPicker(const ExLogSharedPicker&) = delete;
    ExLogSharedPicker& operator=(const ExLogSharedPicker&) = delete;

    void setHeaderEditor(Editor editor) { header_ = std::move(editor); }
    void setRowEditor(Editor editor) { rows_ = std::move(editor); }

    // The session over the shared pickers, made when first asked for.
    KVPickerSession& session();
    bool isActive() const;
    void end();
    void endIfActive();
    // The session goes with what it holds (the screen is leaving).
    void release();
    // A new source of the picker view's rows, replacing the last one.
    ExLogPickerSource& newSource();

    // The header field holding the pickers or the keyboard, or null.
    std::shared_ptr<ui::TextField> field;
    // The set row's field holding them, or none.
    std::optional<Row> row;

    // The bar's OK or Cancel for the field that holds the pickers.
    void ok();
    void cancel();
    void okIfActive();
    void cancelIfActive();
    // Every picked field of the header and the rows shown as unpicked.
    void dim();

  private:
    KVPickers& pickers_;
    std::unique_ptr<KVPickerSession> session_;
    std::unique_ptr<ExLogPickerSource> source_;
    Editor header_, rows_;
};
