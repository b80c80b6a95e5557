/*
 * Links the home screen to the notes editor, the tip page and the schedule's e-mail. A note makes
 * a round trip: editNote opens the editor, kvMessageDidClose packs its contents into an edit for
 * the notes, and the outcome decides whether the table reloads or the editor comes back. The
 * e-mail also returns here, when kvExportFile is asked for the schedule's file.
 */
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVExportDelegate.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/RoutinesOpeners.h"
#include "Classes/context/ServerOpeners.h"
#include "Classes/shell/RootMenuController.h"
#include "Classes/ui/KVHtmlRes.h"
#include "Classes/ui/QZAlertManage.h"
#include "Classes/ui/TextEditController.h"
#include "Classes/ui/TextEditRequest.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/WebView.h"

// The notes panel's editor, the tip of the day and the schedule's e-mail.

ui::TableView* RootMenuController::notesTable() const {
    // The notes' own table comes first, then the schedule's; the result is null when neither
    // exists, so callers must test it.
    return tblNotes_ ? tblNotes_.get() : tblSch_.get();
}

void RootMenuController::editNote(int index) {
    ctx_.ui.showTextEditor(*this, this, notes_.editRequest(index));
}

void RootMenuController::kvMessageDidClose(KVMessageController& dialog) {
    // Other message dialogs that report their closing here are ignored.
    auto* editor = dynamic_cast<TextEditController*>(&dialog);
    if (editor == nullptr) return;
    HomeNotes::Edit edit;
    edit.tag = editor->tag();
    // Result 0 is taken as the user's confirmation; any other value makes the edit not ok.
    edit.ok = editor->messageResult() == 0;
    edit.textDirty = editor->textDirty();
    edit.imageDirty = editor->imageDirty();
    // An editor without a text yields an empty string.
    edit.text = editor->text().value_or("");
    edit.image = editor->image();
    switch (notes_.takeEdit(edit)) {
        case HomeNotes::Outcome::Unchanged:
            // Returns at once, so the table is not reloaded; the other outcomes, a failed save
            // included, go on to the reload.
            return;
        case HomeNotes::Outcome::Failed:
            // The editor comes back with what was typed, so nothing is lost and Cancel leads
            // home; a pushed page would have no way back, the home screen hides its bar.
            ctx_.ui.showTextEditor(*this, this, notes_.retryRequest());
            showNoteError("noteNotSaved");
            break;
        case HomeNotes::Outcome::Saved:
        case HomeNotes::Outcome::Deleted:
            break;
    }
    if (ui::TableView* table = notesTable()) table->reloadData();
}

void RootMenuController::showNoteError(const std::string& messageKey) {
    QZAlertManage::alert(fnd::localized("Error"), fnd::localized(messageKey), nullptr,
                         fnd::localized("OK"), {})
        ->show();
}

void RootMenuController::showTips() {
    if (!webView_) return;
    // Relative links in the page resolve against the localized base URL.
    webView_->loadHTMLString(tips_.page(), KVHtmlRes::localizedBaseURL());
}

void RootMenuController::emailSchAction() {
    KVEmailSetup setup;
    setup.info = fnd::localized("schEmailInfo");
    ctx_.open.server.showEmailTheLog(*this, setup, this, this, nullptr);
}

bool RootMenuController::kvExportFile(KVExportRequest& request) {
    const auto& schedule = schPanel_.schedule();
    // Without a schedule the answer is false and the exporter is not called; the test also guards
    // the dereference.
    return schedule && ctx_.open.routines.schExportFile(*schedule, request);
}
