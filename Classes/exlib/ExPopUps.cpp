/*
 * Builds the exercise details page or the editor and presents it over the given screen. The close
 * callback is handed over before the page is presented, so it is in place whenever the page
 * closes.
 */
#include "Classes/exlib/ExPopUps.h"

#include "Classes/exlib/ExDetailsController.h"
#include "Classes/exlib/ExEditController.h"

void ExPopUps::presentDetails(const KVScreenContext& context, ui::ViewController& from,
                              KVDialogClosed closed) {
    auto page = std::make_shared<ExDetailsController>(context, true);
    page->setClosed(std::move(closed));
    from.presentViewController(page, true);
}

void ExPopUps::presentEditor(const KVScreenContext& context, ui::ViewController& from,
                             KVDialogClosed closed) {
    auto editor = std::make_shared<ExEditController>(context, false, -1, true);
    editor->setClosed(std::move(closed));
    from.presentViewController(editor, false);
}
