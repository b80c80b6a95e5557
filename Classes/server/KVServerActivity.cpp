/*
 * Puts a server screen into its busy state and takes it out again: show and hide work on the same
 * controls, and shown_ tells the owner whether a hide is still due. Parts a screen does not have
 * are skipped.
 */
#include "Classes/server/KVServerActivity.h"

#include "Classes/context/KVUiServices.h"
#include "Platform/ui/Control.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/ProgressView.h"

void KVServerActivity::show(const std::optional<std::string>& status) {
    if (controls_.root != nullptr) controls_.root->endEditing();
    if (controls_.progress) controls_.progress->setHidden(false);
    if (controls_.status) {
        // Without a status the label is emptied, so no words of an earlier request stay on it.
        controls_.status->setText(status.value_or(""));
        controls_.status->setHidden(false);
    }
    enableActions(false);
    ui_.showActIndWithOptions(controls_.indicatorOption);
    shown_ = true;
}

void KVServerActivity::hide() {
    ui_.hideActIndMsg();
    if (controls_.progress) {
        controls_.progress->setHidden(true);
        if (controls_.resetProgress) controls_.progress->setProgress(0);
    }
    if (controls_.status) controls_.status->setHidden(true);
    enableActions(true);
    shown_ = false;
}

void KVServerActivity::enableActions(bool on) {
    for (auto* control : controls_.actions)
        if (control != nullptr) control->setEnabled(on);
}
