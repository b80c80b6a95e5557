#include "Classes/exlib/ExPopUps.h"

#include "Classes/exlib/ExDetailsController.h"
#include "Classes/exlib/ExEditController.h"

std::shared_ptr<KVMessageController> ExPopUps::presentDetails(const KVScreenContext& context,
                                                              ui::ViewController& from,
                                                              KVMessageDelegate* delegate) {
    auto page = std::make_shared<ExDetailsController>(context, true);
    page->setMessageDelegate(delegate);
    from.presentViewController(page, true);
    return page;
}

std::shared_ptr<KVMessageController> ExPopUps::presentEditor(const KVScreenContext& context,
                                                             ui::ViewController& from,
                                                             KVMessageDelegate* delegate) {
    auto editor = std::make_shared<ExEditController>(context, false, -1, true);
    editor->setMessageDelegate(delegate);
    from.presentViewController(editor, false);
    return editor;
}
