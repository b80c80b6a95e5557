/*
 * Runs a screen that shows one year of a measurement's pictures as a table in which a row holds
 * several pictures side by side. logic_ keeps the year, the pictures and the ticks; grid_ turns
 * the number of pictures and the width into rows, columns and sizes, so it has to be rebuilt
 * through reloadGrid when the set of pictures changes. A tap goes from the touch position to a
 * column and then to a picture index, and logic_ decides whether it opens the viewer or changes a
 * tick. E-mailing, saving and deleting take the ticked pictures and finish with endEditing, which
 * redraws the grid.
 */
#include "Classes/measure/MsrLogPicsController.h"

#include <cmath>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVDateFormats.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/MsrPic.h"
#include "Classes/measure/MsrPicController.h"
#include "Classes/measure/MsrPicEditController.h"
#include "Classes/measure/TouchTrackTableViewCell.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVHeaderFactory.h"
#include "Classes/ui/KVImagePick.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVScreenUtils.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/NavBarTitleView.h"
#include "Classes/ui/QZAlertManage.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/MailComposeViewController.h"
#include "Platform/ui/PhotoAlbum.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/Toolbar.h"
#include "Platform/ui/Window.h"

namespace {

constexpr int kPicsBackButton = 2;
// A column's views are tagged from 4 + 10 x column: picture, date, note, tick.
constexpr int kPicsTagStep = 10, kPicsTagFirst = 4;
// Offsets count back from the tick's tag, so the lowest tag in a cell is 4 - 3 = 1 and no picture
// view gets 0.
enum PicsViewOffset { kPicsImage = -3, kPicsDate = -2, kPicsNote = -1, kPicsTick = 0 };
constexpr double kPicsLabelHeight = 20;

// Column 0 has tags 1 to 4 and column 1 has 11 to 14; the note of column 1 is 4 + 10 - 1 = 13.
// showRow and showCheckmarks find the views by tag alone, so the ranges of two columns must not
// overlap.
int picsTag(int column, int offset) {
    return kPicsTagFirst + kPicsTagStep * column + offset;
}

}  // namespace

// No view is loaded yet, so the grid starts from the width of the whole screen; reloadGrid later
// prefers the window's width. grid_ reads logic_.pics() here, which works because the class
// declares logic_ before it.
MsrLogPicsController::MsrLogPicsController(const KVScreenContext& context, int msrIdn)
    : KVScreen("MsrPics", context),
      logic_(context, msrIdn),
      grid_(ui::Device::screenBounds().width, ctx_.ui.devPad(), logic_.pics().size()) {
    // Made in code and not taken from the layout, since the navigation item needs it before the
    // view is loaded. Its title or picture is set later by showEditCancel.
    btnEditCancel = ctx_.ui.controlFactory().buttonBarRegWithTitle(
        "", 0, 60, this, [this](ui::Control&) { editCancelAction(); });
    btnEditCancel->setIdentifier("btnEditCancel");
    ctx_.nav.navigationItem(navigationItem(), logic_.title(), 0, kPicsBackButton, btnEditCancel);
}

MsrLogPicsController::~MsrLogPicsController() = default;

// The list pairs names in the layout with members. Nothing else in this class fills these members,
// so a new view of the layout needs a line here as well as its declaration.
std::vector<ui::Outlet> MsrLogPicsController::layoutOutlets() {
    return {ui::outlet("tbl", tbl),
            ui::outlet("hdrPics", hdrPics),
            ui::outlet("sgmYear", sgmYear),
            ui::outlet("ftrPics", ftrPics),
            ui::outlet("btnAddPicCamera", btnAddPicCamera),
            ui::outlet("btnAddPicAlbum", btnAddPicAlbum),
            ui::outlet("tbr", tbr),
            ui::outlet("bbiEmail", bbiEmail),
            ui::outlet("bbiSaveToPhotos", bbiSaveToPhotos),
            ui::outlet("bbiDelete", bbiDelete)};
}

void MsrLogPicsController::viewDidLoad() {
    if (layoutFailed()) return;
    // While this is set, the year switch's handler returns at once, so preparing the switch below
    // cannot change the year or reload the grid.
    updatingGUI_ = true;
    bbiEmail->setTitle(fnd::localized("Email"), ui::StateNormal);
    bbiSaveToPhotos->setTitle(fnd::localized("Save"), ui::StateNormal);
    bbiDelete->setTitle(fnd::localized("Delete"), ui::StateNormal);
    bbiEmail->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { emailAction(); });
    bbiDelete->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { deleteAction(); });
    bbiSaveToPhotos->addTarget(this, ui::TouchUpInside,
                               [this](ui::Control&) { saveToPhotosAction(); });
    tbl->setBackgroundColor(gfx::Color::clear());
    tbl->setSeparatorColor(gfx::Color::clear());
    KVScreenUtils::tableViewSetZeroInsets(*tbl);
    tbl->setDataSource(this);
    tbl->setDelegate(this);
    ctx_.ui.headerFactory().initSgmYear(*sgmYear, logic_.year());
    sgmYear->addTarget(this, ui::ValueChanged, [this](ui::Control&) {
        if (updatingGUI_) return;
        // The logic moves to the other year first; the header and the grid then read the year and
        // the pictures it holds.
        logic_.switchYear(static_cast<int>(sgmYear->selectedSegmentIndex()));
        showYearHeader();
        reloadGrid();
    });
    const bool add = logic_.canAdd();
    btnAddPicAlbum->setHidden(!add);
    // The camera button needs both: adding must be allowed and the device must have a camera.
    // showEditCancel applies the same rule again and also hides the buttons in edit mode.
    btnAddPicCamera->setHidden(!add || !KVImagePick::hasCamera());
    btnAddPicCamera->setIdentifier("btnAddPicCamera");
    btnAddPicAlbum->setIdentifier("btnAddPicAlbum");
    btnAddPicCamera->addTarget(this, ui::TouchUpInside,
                               [this](ui::Control&) { addPicAction(true); });
    btnAddPicAlbum->addTarget(this, ui::TouchUpInside,
                              [this](ui::Control&) { addPicAction(false); });
    tbl->setTableHeaderView(hdrPics);
    tbl->setTableFooterView(ftrPics);
    showEditCancel();
    showTbr();
    updatingGUI_ = false;
}

void MsrLogPicsController::viewDidLayoutSubviews() {
    if (layoutFailed()) return;
    // When keep() returns true the colours are applied again, and schemeDidChange also restores
    // the table's frame and reloads it.
    if (keptFrame_.keep(tbl.get())) schemeDidChange();
    fixNavItemSize();
}

void MsrLogPicsController::schemeDidChange() {
    // A colour change can arrive before the view exists or after its layout failed; the outlets
    // used below would then be null.
    if (!isViewLoaded() || layoutFailed()) return;
    const auto& theme = ctx_.ui.theme();
    const auto& factory = ctx_.ui.controlFactory();
    const bool dark = theme.isDark();
    hdrPics->setHdrtype(dark ? 7 : 0);
    hdrPics->setBgndImage(nullptr);
    hdrPics->setBackgroundColor(gfx::Color::clear());
    sgmYear->setTintColor(theme.clrSegmentTint);
    for (const auto& [button, picture] : {std::pair{btnAddPicCamera.get(), "BPicCamera.png"},
                                          std::pair{btnAddPicAlbum.get(), "BPicPictures.png"}}) {
        factory.initBtnPgXL(*button);
        // If the themed picture is not found, the button keeps the one it has.
        if (auto pic = KVImages::named(theme.themedImName(picture)))
            button->setImage(pic, ui::StateNormal);
    }
    for (auto* button : {bbiEmail.get(), bbiSaveToPhotos.get(), bbiDelete.get()})
        factory.initBtnBarReg(*button);
    showEditCancel();
    keptFrame_.restore(tbl.get());
    tbl->reloadData();
}

void MsrLogPicsController::viewDidAppear(bool) {
    screenDidAppear();
}

void MsrLogPicsController::viewWillDisappear(bool) {
    screenWillDisappear();
}

// ---------------------------------------------------------------- the grid

void MsrLogPicsController::reloadGrid() {
    const double width =
        view().window() ? view().window()->bounds().width : ui::Device::screenBounds().width;
    // The grid is replaced as a whole, and before the table reloads, because numberOfRows and
    // heightForRow answer from it during the reload.
    grid_ = MsrPicsGrid(width, ctx_.ui.devPad(), logic_.pics().size());
    if (tbl) tbl->reloadData();
}

void MsrLogPicsController::showYearHeader() {
    // The former value is put back instead of false, so a call made while the flag is already set
    // does not lift the guard too early.
    const bool was = updatingGUI_;
    updatingGUI_ = true;
    sgmYear->setTitle(std::to_string(logic_.year()), 1);
    updatingGUI_ = was;
}

// Counts rows of pictures, not pictures: seven pictures at three to a row would make three rows.
int MsrLogPicsController::numberOfRows(ui::TableView&, int) {
    return grid_.rows();
}

std::optional<double> MsrLogPicsController::heightForRow(ui::TableView&,
                                                         const ui::IndexPath& path) {
    return grid_.rowHeight(path.row);
}

std::shared_ptr<ui::TableViewCell> MsrLogPicsController::cellForRow(ui::TableView& table,
                                                                    const ui::IndexPath& path) {
    // The views of a cell are built once and then reused. Only what is the same for every row
    // belongs in the block below; whatever depends on the row is set in showRow, or a reused cell
    // would keep it from its former row.
    auto cell = std::dynamic_pointer_cast<TouchTrackTableViewCell>(table.dequeueReusableCell("p"));
    if (!cell) {
        cell = std::make_shared<TouchTrackTableViewCell>("p");
        cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
        cell->setBackgroundColor(gfx::Color::clear());
        const auto& theme = ctx_.ui.theme();
        const gfx::Color band =
            (theme.clrNavBar ? *theme.clrNavBar : gfx::Color::black()).withAlpha(0.4);
        for (int i = 0; i < grid_.picsPerRow(); ++i) {
            auto image = std::make_shared<ui::ImageView>();
            image->setTag(picsTag(i, kPicsImage));
            image->setContentMode(ui::ContentMode::ScaleAspectFill);
            image->setClipsToBounds(true);
            image->layer().borderWidth = 1;
            image->layer().borderColor = theme.clrGreyText;
            cell->contentView().addSubview(image);
            for (const int offset : {kPicsDate, kPicsNote}) {
                auto label = std::make_shared<ui::Label>();
                KVControlFactory::initNewLbl(*label, gfx::Color::white(), gfx::Font::boldSystem(14),
                                             picsTag(i, offset));
                label->setTextAlignment(gfx::TextAlignment::Center);
                label->setBackgroundColor(band);
                label->setShadowColor(gfx::Color::grey(0, 0.3));
                label->setShadowOffset({0, 1});
                cell->contentView().addSubview(label);
            }
            // Added last, so that the tick lies above the picture and both labels.
            auto tick = std::make_shared<ui::ImageView>();
            tick->setTag(picsTag(i, kPicsTick));
            tick->setImage(KVImages::named("TPicRoundCheck.png"));
            cell->contentView().addSubview(tick);
        }
    }
    showRow(*cell, path.row);
    return cell;
}

// Places and fills the views of one row. It runs for new and reused cells alike, so each view of a
// shown picture gets its frame, content and visibility anew.
void MsrLogPicsController::showRow(TouchTrackTableViewCell& cell, int row) {
    const double y0 = grid_.picTop(row);
    const double size = grid_.picSize();
    const auto format = fnd::DateFormatter::withPattern(ctx_.data.dateFormats().fmtDtShort);
    for (int i = 0; i < grid_.picsPerRow(); ++i) {
        const double x = grid_.columns()[static_cast<size_t>(i)].first;
        auto* image =
            dynamic_cast<ui::ImageView*>(cell.contentView().viewWithTag(picsTag(i, kPicsImage)));
        auto* date =
            dynamic_cast<ui::Label*>(cell.contentView().viewWithTag(picsTag(i, kPicsDate)));
        auto* note =
            dynamic_cast<ui::Label*>(cell.contentView().viewWithTag(picsTag(i, kPicsNote)));
        auto* tick =
            dynamic_cast<ui::ImageView*>(cell.contentView().viewWithTag(picsTag(i, kPicsTick)));
        // A column for which the cell lacks a view is left alone, since all four are needed below.
        if (!image || !date || !note || !tick) continue;
        image->setFrame({x, y0, size, size});
        date->setFrame({x + 1, y0 + 1, size - 2, kPicsLabelHeight});
        // Both labels stay one point inside the picture's border. With a size of 100 the note
        // covers 79 to 99 below the picture's top, and the date 1 to 21.
        note->setFrame({x + 1, y0 + size - 21, size - 2, kPicsLabelHeight});
        const gfx::Size tickSize = tick->image() ? tick->image()->size() : gfx::Size{26, 26};
        // The tick begins at two thirds of the width and ends two points above the lower edge.
        // With a size of 100 and the fallback of 26 x 26, its top is at 100 - 2 - 26 = 72.
        tick->setFrame(
            {x + size * 2 / 3, y0 + size - 2 - tickSize.height, tickSize.width, tickSize.height});
        // Empty for the places behind the last picture in an incomplete last row; their views are
        // hidden, as a reused cell may still show an older picture there.
        const auto index = grid_.pictureAt(row, i);
        const bool shown = index.has_value();
        for (ui::View* v : {static_cast<ui::View*>(image), static_cast<ui::View*>(date),
                            static_cast<ui::View*>(note), static_cast<ui::View*>(tick)})
            v->setHidden(!shown);
        if (!shown) continue;
        const auto& pic = logic_.pics()[*index];
        // Without a model the image is set to null, which also removes the picture left from the
        // cell's former row.
        KVModel* kv = ctx_.data.kv();
        image->setImage(kv ? gfx::Image::fromFile(kv->measurements().msrPicFile(pic->idn))
                           : nullptr);
        date->setText(format.format(pic->dt));
        note->setText(pic->note);
        // Has to follow the loop above, which has just made the note visible again; an empty note
        // would otherwise leave a bare band on the picture.
        note->setHidden(pic->note.empty());
    }
    // Comes last because the loop above unhides the tick of every shown picture, ticked or not.
    showCheckmarks(cell, row);
}

// Updates only ticks and fading, so that a tap in edit mode need not read the row's image files
// again.
void MsrLogPicsController::showCheckmarks(TouchTrackTableViewCell& cell, int row) {
    for (int i = 0; i < grid_.picsPerRow(); ++i) {
        const auto index = grid_.pictureAt(row, i);
        if (!index) continue;
        const bool ticked = logic_.isChecked(*index);
        if (auto* tick = cell.contentView().viewWithTag(picsTag(i, kPicsTick)))
            tick->setHidden(!ticked);
        // A ticked picture is faded to half together with its labels; the tick itself keeps its
        // full strength.
        for (const int offset : {kPicsImage, kPicsDate, kPicsNote})
            if (auto* v = cell.contentView().viewWithTag(picsTag(i, offset)))
                v->setAlpha(ticked ? 0.5 : 1.0);
    }
}

void MsrLogPicsController::didSelectRow(ui::TableView& table, const ui::IndexPath& path) {
    // The row is only the carrier of the touch, so it does not stay selected.
    table.deselectRow(path, false);
    auto* cell = dynamic_cast<TouchTrackTableViewCell*>(table.cellForRow(path));
    if (!cell) return;
    // The table reports just the row; the column comes from the horizontal position the cell
    // recorded. A touch that belongs to no column, or to an empty place in the last row, does
    // nothing.
    const auto column = grid_.columnAt(cell->touchX());
    if (!column) return;
    const auto index = grid_.pictureAt(path.row, *column);
    if (!index) return;
    // An index returned means that the viewer opens at that picture. No index means that the tap
    // was dealt with in logic_, and the ticks and the toolbar are brought up to date below.
    if (const auto shown = logic_.tap(*index)) {
        // The viewer works on a copy of the year; what it changed shows after a reload.
        presentViewController(std::make_shared<MsrPicController>(
                                  ctx_, logic_.msrIdn(), logic_.pics(), static_cast<int>(*shown),
                                  [this](int result) {
                                      if (result == 0) reloadYear();
                                  }),
                              true);
        return;
    }
    showCheckmarks(*cell, path.row);
    showTbr();
}

// ---------------------------------------------------------------- edit mode

void MsrLogPicsController::editCancelAction() {
    logic_.setEditing(!logic_.editing());
    showEditCancel();
    showTbr();
    // Entering or leaving edit mode changes no pictures, so the grid's measures stay valid and a
    // plain reload is enough.
    if (tbl) tbl->reloadData();
}

// The common end of the three actions. It rebuilds the grid and does not just reload the table,
// because after a deletion there can be fewer rows.
void MsrLogPicsController::endEditing() {
    logic_.setEditing(false);
    showEditCancel();
    showTbr();
    reloadGrid();
}

// Brings the year switch, the add buttons and the navigation button in line with the edit mode.
// The outlets are checked for null; the navigation button exists from the constructor on.
void MsrLogPicsController::showEditCancel() {
    const bool editing = logic_.editing();
    // The year cannot be switched in edit mode, so the ticks stay with the pictures on the screen.
    if (sgmYear) sgmYear->setEnabled(!editing);
    const bool add = logic_.canAdd() && !editing;
    if (btnAddPicAlbum) btnAddPicAlbum->setHidden(!add);
    if (btnAddPicCamera) btnAddPicCamera->setHidden(!add || !KVImagePick::hasCamera());
    if (editing) {
        btnEditCancel->setTitle(fnd::localized("tbCancel"), ui::StateNormal);
        btnEditCancel->setImage(nullptr, ui::StateNormal);
    } else {
        btnEditCancel->setTitle("", ui::StateNormal);
        btnEditCancel->setImage(KVImages::named(ctx_.ui.theme().themedImName("NPicActions.png")),
                                ui::StateNormal);
    }
    // "Abbrechen" needs more than the picture's room.
    NavBarTitleView::refitBarOf(*btnEditCancel);
}

// The toolbar is there in edit mode only, and its buttons work once at least one picture is
// ticked.
void MsrLogPicsController::showTbr() {
    if (!tbr) return;
    tbr->setHidden(!logic_.editing());
    const bool any = logic_.anyChecked();
    for (auto* button : {bbiEmail.get(), bbiSaveToPhotos.get(), bbiDelete.get()})
        button->setEnabled(any);
}

void MsrLogPicsController::emailAction() {
    if (ctx_.ui.canSendMail_showError()) {
        auto composer = std::make_shared<ui::MailComposeViewController>();
        composer->setMailComposeDelegate(this);
        composer->setToRecipients(logic_.mailRecipients());
        composer->setSubject(logic_.mailSubject());
        composer->setMessageBody("", false);
        if (KVModel* kv = ctx_.data.kv()) {
            for (const auto& pic : logic_.checked()) {
                const std::string path = kv->measurements().msrPicFile(pic->idn);
                // A missing file is left out.
                auto bytes = fnd::FileSystem::readFile(path);
                if (!bytes) continue;
                // The picture's number makes the name: number 12 is attached as msr12.jpg. The
                // type is derived from this name, so the ending matters.
                const std::string name = "msr" + std::to_string(pic->idn) + ".jpg";
                composer->addAttachmentData(std::move(*bytes), KVUtils::mimeForImageFile(name),
                                            name);
            }
        }
        presentViewController(composer, true);
    }
    // Edit mode ends even when the device cannot send mail. The attachments have been added by
    // now, so the mail no longer needs the ticks.
    endEditing();
}

// The composer does not close by itself; it is dismissed here whether the mail was sent, kept or
// given up.
void MsrLogPicsController::mailComposeController(ui::MailComposeViewController& controller,
                                                 ui::MailComposeResult, const std::string&) {
    ctx_.ui.dismissPresentedViewController(controller, true, nullptr);
}

void MsrLogPicsController::saveToPhotosAction() {
    // The list is taken now and travels with the delayed call, which therefore does not depend on
    // the ticks at the time it runs.
    const auto pics = logic_.checked();
    // The waiting text shows only when there is more than one to save.
    ctx_.ui.showActIndWithOptions(pics.size() > 1 ? 5 : 4);
    // Reading the files holds up the main loop; the tenth of a second gives it a turn to draw the
    // activity indicator first. The call uses this screen, hence the lifetime token at its end.
    fnd::mainLoop().performAfter(
        0.1,
        [this, pics] {
            KVModel* kv = ctx_.data.kv();
            std::vector<std::string> files;
            for (const auto& pic : pics) {
                // A missing file is left out.
                auto bytes = kv ? fnd::FileSystem::readFile(kv->measurements().msrPicFile(pic->idn))
                                : std::nullopt;
                if (bytes) files.push_back(std::move(*bytes));
            }
            // With nothing to save, no completion below will run, so the indicator has to be
            // removed here.
            if (files.empty()) ctx_.ui.hideActIndMsg();
            // One alert however many pictures the album refuses.
            auto told = std::make_shared<bool>(false);
            // The completions hold the UI services and the shared flag but not this screen,
            // because a save may end after the screen has been left.
            for (auto& bytes : files)
                ui::PhotoAlbum::shared().saveImageData(
                    bytes, "jpg", [ui = &ctx_.ui, told](const std::string& error) {
                        ui->hideActIndMsg();
                        if (error.empty() || *told) return;
                        *told = true;
                        QZAlertManage::alert(fnd::localized("Error"), fnd::localized("Error"),
                                             nullptr, std::nullopt, {fnd::localized("OK")})
                            ->show();
                    });
            // Runs once the saves have been started; it does not wait for their completions.
            endEditing();
        },
        lifetimeToken());
}

// Only asks; the deletion itself happens in actionSheetDidDismiss. On a pad the sheet has no
// Cancel button.
void MsrLogPicsController::deleteAction() {
    auto sheet = QZAlertManage::actionSheet(
        std::nullopt, this,
        ctx_.ui.devPad() ? std::nullopt : std::optional<std::string>(fnd::localized("Cancel")),
        fnd::localized("PicDelSelected"), {});
    sheet->setTag(kSheetDelete);
    sheet->showInView(&view());
}

// Index 0 of the sheet with the delete tag is the one answer that deletes; any other leaves the
// pictures, the ticks and the edit mode as they are.
void MsrLogPicsController::actionSheetDidDismiss(QZAlertManage& sheet, std::int64_t index) {
    if (sheet.tag() != kSheetDelete || index != 0) return;
    logic_.deleteChecked();
    endEditing();
}

// ---------------------------------------------------------------- adding

void MsrLogPicsController::addPicAction(bool camera) {
    // Created at the first use and then kept in a member, because the picture arrives after this
    // method has returned.
    if (!pick_)
        pick_ = std::make_unique<KVImagePick>(
            ctx_, [this](const std::shared_ptr<gfx::Image>& still, const std::string&) {
                // No image means that there is nothing to add.
                if (still) pictureTaken(still);
            });
    pick_->present(*this, camera, true);
}

// The logic stores the picture and returns its record, or null when that failed; then an alert is
// shown and the grid stays unchanged.
void MsrLogPicsController::pictureTaken(const std::shared_ptr<gfx::Image>& picture) {
    auto pic = logic_.addPicture(*picture, ui::Device::screenScale());
    if (!pic) {
        QZAlertManage::alert(fnd::localized("Error"), fnd::localized("Error"), nullptr,
                             std::nullopt, {fnd::localized("OK")})
            ->show();
        return;
    }
    if (ctx_.ui.devPad()) {
        reloadYear();
        return;
    }
    // A phone names the new picture first. It is stored already: the grid shows it whichever
    // way the editor closes.
    presentViewController(
        std::make_shared<MsrPicEditController>(ctx_, pic, [this](int) { reloadYear(); }), true);
}

void MsrLogPicsController::reloadYear() {
    // Loading comes first, since the header and the grid both read what it leaves in logic_.
    logic_.loadYear();
    showYearHeader();
    reloadGrid();
}
