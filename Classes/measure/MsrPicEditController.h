/*
 * Declares the screen that lets the user change a picture's date and note. The pending date lives
 * in logic_ and reaches the picture only through its save, so the views can change freely until
 * then. The class is its own delegate for the date field and the note view, and it also holds the
 * keyboard watch, the picker session and the frames it needs to lay itself out. The outcome is
 * kept in messageResult_ apart from the callback in closed_.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/measure/MsrPicEditLogic.h"
#include "Classes/ui/KVKeptFrame.h"
#include "Classes/ui/KVKeyboardWatch.h"
#include "Classes/ui/KVScreen.h"
#include "Platform/graphics/Rect.h"
#include "Platform/ui/TextFieldDelegate.h"
#include "Platform/ui/TextViewDelegate.h"
#include "Platform/ui/ViewController.h"

class KVPickerSession;
class MsrPic;
class TblGrpHdrView;
namespace ui {
class Button;
class ImageView;
class Label;
class ScrollView;
class TextField;
class TextView;
}  // namespace ui

// The modal editor of a progress picture's date and note (layout "MsrPicEdit"). It answers
// like a dialog: 0 for OK (the picture and its row changed), 1 for Cancel, told to its owner
// once it has gone.
class MsrPicEditController : public KVScreen,
                             public KVViewControllerProtocol,
                             public ui::TextFieldDelegate,
                             public ui::TextViewDelegate {
  public:
    using Closed = std::function<void(int result)>;

    // The picture must not be null, because the logic reads its date while it is being
    // constructed. It is shared with the caller, so a save shows in the caller's object too.
    MsrPicEditController(const KVScreenContext& context, std::shared_ptr<MsrPic> pic,
                         Closed closed);
    // Has to be defined where KVPickerSession is a complete type, since session_ deletes one and
    // this header only forward declares it.
    ~MsrPicEditController() override;

    MsrPicEditLogic& logic() { return logic_; }
    int messageResult() const { return messageResult_; }
    void closeWithResult(int result);

    int viewId() const override { return 0; }
    std::string navData() const override { return {}; }
    void schemeDidChange() override;

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    void textViewDidChange(ui::TextView& view) override;

  private:
    void showDate();
    void hideKeyboard();
    void setBtnCloseKbdVisible(bool visible);
    void setDateHighlighted(bool on);
    void keyboardDidShow(double height);
    void keyboardWillHide();
    void endPickers();

    MsrPicEditLogic logic_;
    Closed closed_;
    // Starts as Cancel, so a screen that goes without an explicit choice reports no change.
    int messageResult_ = 1;
    bool updatingGUI_ = false;
    bool canAnimate_ = false;
    KVKeptFrame keptFrame_;
    gfx::Rect frmNoteOrig_;
    KVKeyboardWatch keyboard_;
    std::unique_ptr<KVPickerSession> session_;

    // The views start out null, so code that can run before the layout has filled them must check.
    std::shared_ptr<TblGrpHdrView> vTtlBgnd;
    std::shared_ptr<ui::Button> btnCancel, btnClear, btnCloseKbd, btnSave;
    std::shared_ptr<ui::Label> lblName, lblDate, lblNoteBgnd, lblNotePlaceholder;
    std::shared_ptr<ui::ScrollView> scrl;
    std::shared_ptr<ui::ImageView> imvThumb;
    std::shared_ptr<ui::TextField> edtDate;
    std::shared_ptr<ui::TextView> edtNote;
};
