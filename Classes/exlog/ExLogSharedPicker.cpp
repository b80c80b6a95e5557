/*
 * Creates the picker session when session() is first called, answers activity and ending without
 * creating one, and picks the editor for OK and Cancel by whether `row` is set.
 */
#include "Classes/exlog/ExLogSharedPicker.h"

#include "Classes/exlog/ExLogPickerSource.h"
#include "Classes/ui/KVPickerSession.h"

ExLogSharedPicker::ExLogSharedPicker(KVPickers& pickers) : pickers_(pickers) {}

ExLogSharedPicker::~ExLogSharedPicker() = default;

KVPickerSession& ExLogSharedPicker::session() {
    if (!session_) session_ = std::make_unique<KVPickerSession>(pickers_);
    return *session_;
}

bool ExLogSharedPicker::isActive() const {
    return session_ && session_->isActive();
}

void ExLogSharedPicker::end() {
    if (session_) session_->end();
}

void ExLogSharedPicker::endIfActive() {
    if (isActive()) session_->end();
}

void ExLogSharedPicker::release() {
    session_.reset();
}

ExLogPickerSource& ExLogSharedPicker::newSource() {
    // The previous source is destroyed here, so a reference from an earlier call must not be used
    // afterwards.
    source_ = std::make_unique<ExLogPickerSource>();
    return *source_;
}

void ExLogSharedPicker::ok() {
    const auto& editor = row ? rows_ : header_;
    // An editor may have no callback set, and calling an empty std::function would throw.
    if (editor.ok) editor.ok();
}

void ExLogSharedPicker::cancel() {
    const auto& editor = row ? rows_ : header_;
    if (editor.cancel) editor.cancel();
}

void ExLogSharedPicker::okIfActive() {
    if (isActive()) ok();
}

void ExLogSharedPicker::cancelIfActive() {
    if (isActive()) cancel();
}

void ExLogSharedPicker::dim() {
    if (header_.dim) header_.dim();
    if (rows_.dim) rows_.dim();
}
