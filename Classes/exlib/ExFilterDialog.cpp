/*
 * Runs the frame of a filter dialog around controls that a subclass supplies. Loading connects the
 * outlets, viewDidLoad fills the shared parts and then calls showFilter, and closing with OK calls
 * writeFilter. In between, the changes live only in the controls, so Cancel leaves filter_ as it
 * was passed in.
 */
#include "Classes/exlib/ExFilterDialog.h"

#include "Classes/context/KVUiServices.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/WebView.h"

ExFilterDialog::ExFilterDialog(std::string layoutName, std::string titleKey, std::string helpPage,
                               const KVExFilter& filter, const KVScreenContext& context)
    : KVMessageController(std::move(layoutName), context),
      filter_(filter),
      titleKey_(std::move(titleKey)),
      helpPage_(std::move(helpPage)) {}

std::vector<ui::Outlet> ExFilterDialog::layoutOutlets() {
    // Optional outlets may be missing from a layout and are tested before direct use; the title
    // and both buttons are used untested, so they are required.
    std::vector<ui::Outlet> outlets = {
        ui::optionalOutlet("vTtlBgnd", vTtlBgnd), ui::optionalOutlet("vHelpBgnd", vHelpBgnd),
        ui::outlet("lblName", lblName),           ui::outlet("btnCancel", btnCancel),
        ui::outlet("btnDone", btnDone),           ui::optionalOutlet("scrl", scrl),
        ui::optionalOutlet("webHelp", webHelp)};
    for (auto& o : controlOutlets()) outlets.push_back(std::move(o));
    return outlets;
}

void ExFilterDialog::viewDidLoad() {
    if (layoutFailed()) return;
    const auto& bundle = fnd::Bundle::main();
    if (vHelpBgnd) vHelpBgnd->setHdrtype(7);
    lblName->setText(bundle.localizedString(titleKey_));
    btnCancel->setTitle(bundle.localizedString("tbCancel"), ui::StateNormal);
    btnDone->setTitle(bundle.localizedString("OK"), ui::StateNormal);
    // The bar of the other dialogs: a longer Cancel ("Abbrechen") takes room from the title.
    styleDialogBar(vTtlBgnd.get(), btnCancel.get(), btnDone.get());
    btnCancel->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { btnNoAction(); });
    btnDone->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { btnYesAction(); });
    if (webHelp) {
        webHelp->setBackgroundColor(gfx::Color::clear());
        if (const auto page = bundle.path(helpPage_, "html"))
            webHelp->loadHTMLString(bundle.text(helpPage_, "html").value_or(""),
                                    "file://" + page->string());
    }
    // Comes last, when the outlets are connected and the shared parts are set up.
    showFilter();
}

void ExFilterDialog::closeWithResult(std::int32_t result) {
    // Result 0 is OK. The filter is written before the base class closes, so that filter() already
    // has the new values by then. After a failed layout there may be no controls to read.
    if (result == 0 && !layoutFailed()) writeFilter(filter_);
    KVMessageController::closeWithResult(result);
}
