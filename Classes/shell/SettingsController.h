/*
 * Declares the controller that puts the settings on screen and links the table, the picker, the
 * text fields and the dialogs to one SettingsModel. It is the data source and delegate for these
 * controls, so their callbacks arrive here, while the choice of rows, the effect of a tap and the
 * saving of values sit in model_. Cells, labels and buttons are held in members, mostly keyed by
 * SettingsModel::Row, so a row can be updated without asking the table for it. Code that knows
 * only KVServiceRowsScreen can have a service row refreshed through this class.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVServiceRowsScreen.h"
#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/shell/SettingsModel.h"
#include "Classes/ui/KVMessageDelegate.h"
#include "Classes/ui/KVScreen.h"
#include "Classes/ui/QZAlertManageDelegate.h"
#include "Platform/ui/PickerViewDataSource.h"
#include "Platform/ui/PickerViewDelegate.h"
#include "Platform/ui/TableViewDataSource.h"
#include "Platform/ui/TableViewDelegate.h"
#include "Platform/ui/TextFieldDelegate.h"
#include "Platform/ui/ViewController.h"

// The header uses these types only through pointers and references, so declarations are enough
// here; code that calls their members needs the full headers.
class QZAlertManage;
namespace ui {
class Button;
class Label;
class PopoverController;
class SegmentedControl;
class TableView;
class TableViewCell;
class TextField;
}  // namespace ui

// The global options: the log, the heart-rate monitor and GPS, the timers' sounds and beeps,
// the health store and the two fitness services, and the screen. One fixed cell per row comes
// from the layout "Settings"; the rules are SettingsModel's. Page id 203.
class SettingsController : public KVScreen,
                           public KVViewControllerProtocol,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate,
                           public ui::PickerViewDataSource,
                           public ui::PickerViewDelegate,
                           public ui::TextFieldDelegate,
                           public QZAlertManageDelegate,
                           public KVMessageDelegate,
                           public KVServiceRowsScreen {
  public:
    // SettingsModel's constructor reads the sensors and the preferences through a context, so both
    // must be ready before this controller is built.
    explicit SettingsController(const KVScreenContext& context);
    // Declared here rather than left implicit because popover_ is a unique_ptr to a type that is
    // only declared above: its deletion has to be compiled where PopoverController is complete.
    ~SettingsController() override;

    // Hands out the controller's own model, not a copy; a change made through it changes this
    // screen's state, and the reference ends with the controller.
    SettingsModel& model() { return model_; }
    ui::TableView* tbv() const { return tbv_.get(); }
    ui::TableViewCell* cellOf(SettingsModel::Row row) const;
    ui::TextField* fieldOf(SettingsModel::Field field) const;
    // Null while no popover is held. The controller stays the owner, so the pointer must not be
    // kept once popover_ is replaced or reset.
    ui::PopoverController* popover() const { return popover_.get(); }

    int viewId() const override { return 203; }
    std::string navData() const override { return {}; }
    void schemeDidChange() override;

    // The service rows again, after their connection or profile changed.
    void refreshRK();
    void refreshUA();
    // True picks the RunKeeper row, false the other service's row.
    void refreshServiceRow(bool runKeeper) override { runKeeper ? refreshRK() : refreshUA(); }

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // ---- Table
    int numberOfSections(ui::TableView& table) override;
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& path) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<double> heightForHeader(ui::TableView& table, int section) override { return 30; }
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& table, int section) override;
    void willDisplayCell(ui::TableView& table, ui::TableViewCell& cell,
                         const ui::IndexPath& path) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& path) override;

    // ---- Pickers
    int numberOfComponents(ui::PickerView& picker) override { return 1; }
    // The table and the picker both have a numberOfRows and a didSelectRow; only the type of the
    // first parameter tells the overloads apart, so keep it exact when changing a signature.
    int numberOfRows(ui::PickerView& picker, int component) override;
    std::optional<std::string> titleForRow(ui::PickerView& picker, int row, int component) override;
    void didSelectRow(ui::PickerView& picker, int row, int component) override;
    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    void btnPickerOKAction();
    void btnPickerCancelAction();
    // Plays the sound picked for the field being edited.
    void tmPlayAction();

    // ---- Actions
    void periodAction(int tag);
    void actionSheetDidDismiss(QZAlertManage& sheet, std::int64_t buttonIndex) override;
    void kvMessageDidClose(KVMessageController& dialog) override;
    // Where the tablet popovers point.
    gfx::Rect rectTopMid();

  private:
    void showChecks();
    void show1RM();
    void showTmNames();
    void showServiceRow(SettingsModel::Service service);
    void dimPickedField();
    void endPicking();
    void startTransfer(int tag, fnd::AbsTime from, fnd::AbsTime to);
    void showDialog(std::shared_ptr<ui::ViewController> dialog);
    void showHelpTopic(int topic);
    std::string label(const std::string& key) const;

    SettingsModel model_;
    bool updatingGUI_ = false;
    std::int32_t origY_ = 0, origH_ = 0;
    std::vector<std::string> pickerRows_;
    std::map<int, std::shared_ptr<ui::View>> headers_;
    std::unique_ptr<ui::PopoverController> popover_;

    std::shared_ptr<ui::TableView> tbv_;
    // The shared pointers keep each fixed cell alive whether or not the table holds it at the
    // moment.
    std::map<SettingsModel::Row, std::shared_ptr<ui::TableViewCell>> cells_;
    // Each row's height in the layout.
    std::map<SettingsModel::Row, double> designHeights_;
    std::map<SettingsModel::Row, std::shared_ptr<ui::Label>> labels_;
    std::map<SettingsModel::Row, std::shared_ptr<ui::Button>> infoButtons_;
    std::shared_ptr<ui::TextField> edt1RMReps_, edtTmExName_, edtTmRestName_, edtTmCircName_;
    std::shared_ptr<ui::SegmentedControl> sgmTmBeep_;
    std::shared_ptr<ui::Button> btnGPS_;
    // The controls for one service row, the counterpart of the texts and flags in
    // SettingsModel::ServiceRow. The pointers are empty until they are assigned.
    struct ServiceControls {
        std::shared_ptr<ui::Button> connect, disconnect, exp, imp;
        std::shared_ptr<ui::Label> name, expDate, impDate;
    };
    // Holds two sets, so an index must be 0 or 1; operator[] does not check it.
    std::array<ServiceControls, 2> services_;
};
