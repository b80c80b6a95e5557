/*
 * Declares the screen that shows a measurement's pictures and answers for its table, its action
 * sheet and its mail composer. The table asks for rows and cells, which are drawn from two
 * members: the logic with the pictures and the grid with their places. Changes made by an action
 * go into the logic first and reach the table through reloadGrid or reloadYear.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/measure/MsrPicsGrid.h"
#include "Classes/measure/MsrPicsLogic.h"
#include "Classes/ui/KVKeptFrame.h"
#include "Classes/ui/KVScreen.h"
#include "Classes/ui/QZAlertManageDelegate.h"
#include "Platform/ui/MailComposeDelegate.h"
#include "Platform/ui/TableViewDataSource.h"
#include "Platform/ui/TableViewDelegate.h"
#include "Platform/ui/ViewController.h"

class KVImagePick;
class TblGrpHdrView;
class TouchTrackTableViewCell;
namespace ui {
class Button;
class SegmentedControl;
class TableView;
class Toolbar;
}  // namespace ui

// The progress pictures of one measurement (layout "MsrPics"): a year's pictures as a grid, the
// year switch, adding a picture from the camera or the photo album, and an edit mode in which
// ticked pictures are e-mailed or deleted. Its rules are in MsrPicsLogic.
class MsrLogPicsController : public KVScreen,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate,
                             public KVViewControllerProtocol,
                             public QZAlertManageDelegate,
                             public ui::MailComposeDelegate {
  public:
    // Tag of the delete sheet, by which the dismissal callback recognises it.
    static constexpr int kSheetDelete = 1;

    MsrLogPicsController(const KVScreenContext& context, int msrIdn);
    // Defined in the source file, where KVImagePick is a complete type; destroying the unique_ptr
    // member needs that.
    ~MsrLogPicsController() override;

    MsrPicsLogic& logic() { return logic_; }
    const MsrPicsGrid& grid() const { return grid_; }

    int viewId() const override { return 0; }
    std::string navData() const override { return {}; }
    void schemeDidChange() override;

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotate() const override { return true; }

    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& path) override;
    // Rows hold several pictures, so the table's own row editing is off; deletion goes by ticks.
    bool canEditRow(ui::TableView&, const ui::IndexPath&) override { return false; }
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& path) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& path) override;
    void actionSheetDidDismiss(QZAlertManage& sheet, std::int64_t buttonIndex) override;
    void mailComposeController(ui::MailComposeViewController& controller,
                               ui::MailComposeResult result, const std::string& error) override;

    void editCancelAction();
    void addPicAction(bool camera);

  private:
    void reloadGrid();
    // Also loads the year's pictures again, which reloadGrid alone does not.
    void reloadYear();
    void showYearHeader();
    void showEditCancel();
    void showTbr();
    void showRow(TouchTrackTableViewCell& cell, int row);
    void showCheckmarks(TouchTrackTableViewCell& cell, int row);
    void pictureTaken(const std::shared_ptr<gfx::Image>& picture);
    void emailAction();
    void saveToPhotosAction();
    void deleteAction();
    void endEditing();

    // Must stay before grid_: members are initialised in the order of declaration, and the grid is
    // built from the logic's pictures.
    MsrPicsLogic logic_;
    MsrPicsGrid grid_;
    KVKeptFrame keptFrame_;
    std::unique_ptr<KVImagePick> pick_;
    std::shared_ptr<ui::Button> btnEditCancel;
    // True while code changes the year switch, so that its handler does not take the change for a
    // tap.
    bool updatingGUI_ = false;

    // The members from here on come from the layout and are null until it is loaded.
    std::shared_ptr<ui::TableView> tbl;
    std::shared_ptr<TblGrpHdrView> hdrPics;
    std::shared_ptr<ui::SegmentedControl> sgmYear;
    std::shared_ptr<ui::View> ftrPics;
    std::shared_ptr<ui::Button> btnAddPicCamera, btnAddPicAlbum;
    std::shared_ptr<ui::Toolbar> tbr;
    std::shared_ptr<ui::Button> bbiEmail, bbiSaveToPhotos, bbiDelete;
};
