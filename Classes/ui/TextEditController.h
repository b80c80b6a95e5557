/*
 * Joins the note editor's screen, its buttons and its delegate roles in one controller. A
 * TextEditRequest goes in through the constructor or present() and is held by logic_, which the
 * views are filled from. The result getters forward to logic_ as well, so the owner reads them
 * from the controller itself, which must still be alive then. The outlets are null until the
 * layout has been loaded.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/ui/KVMessageController.h"
#include "Classes/ui/QZAlertManageDelegate.h"
#include "Classes/ui/TextEditLogic.h"
#include "Classes/ui/KVKeyboardWatch.h"
#include "Platform/ui/TableViewDataSource.h"
#include "Platform/ui/TableViewDelegate.h"
#include "Platform/ui/TextViewDelegate.h"

class KVImagePick;
class KVMessageDelegate;
namespace ui {
class Button;
class ImageView;
class ScrollView;
class TableView;
class TextView;
class View;
class WebView;
}  // namespace ui

// The note editor (layout "TextEdit"): a text with a placeholder, optionally one picture from
// the photo library or the camera, optionally earlier notes to copy into the text, and a
// read-only preview of the note as a page. OK closes with 0 and takes over the edited text,
// Cancel closes with 1; the owner reads text, textDirty, image, imageDirty and tag in its
// kvMessageDidClose. Its rules are TextEditLogic's.
class TextEditController : public KVMessageController,
                           public QZAlertManageDelegate,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate,
                           public ui::TextViewDelegate {
  public:
    // Takes over the request but sets no delegate and shows nothing; present() does both.
    TextEditController(const KVScreenContext& context, TextEditRequest request);
    // Defined in the .cpp, where KVImagePick is a complete type, as the unique_ptr to it needs for
    // its deletion.
    ~TextEditController() override;

    // Makes the editor for the request and presents it over the owner, animated.
    static std::shared_ptr<TextEditController> present(const KVScreenContext& context,
                                                       ui::ViewController& owner,
                                                       KVMessageDelegate* delegate,
                                                       TextEditRequest request);

    TextEditLogic& logic() { return logic_; }
    // ---- What the owner reads once the editor has closed
    const std::optional<std::string>& text() const { return logic_.text(); }
    // Worked out when OK takes over the text, so read it after a close with 0.
    bool textDirty() const { return logic_.textDirty(); }
    const std::shared_ptr<gfx::Image>& image() const { return logic_.image(); }
    // Starts as the request's imageUnsaved and turns true as soon as a picture is taken or
    // deleted, without waiting for OK.
    bool imageDirty() const { return logic_.imageDirty(); }
    // Passed through from the request, so an owner with several editors can tell which one has
    // closed.
    std::int32_t tag() const { return logic_.request().tag; }

    unsigned supportedInterfaceOrientations() const override;
    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    // Called for each layout pass, but arranges the areas only until they have been measured.
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillTransitionToSize(gfx::Size size) override;
    // Result 0 stores the edited text before the base class closes the screen; other results leave
    // it out.
    void closeWithResult(std::int32_t result) override;

    // ---- Actions
    void btnYesAction();
    void btnClearAction();
    void btnReturnAction();
    void btnPlaceholderAction();
    void picDeleteAction();
    void picFolderAction();
    void picCameraAction();
    // Shows the note of that row in an alert and remembers the row for copying. Rows out of range
    // do nothing.
    void onTblDisclosureBtn(int row);

    // ---- Delegates
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& path) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& path) override;
    void willDisplayCell(ui::TableView& table, ui::TableViewCell& cell,
                         const ui::IndexPath& path) override;
    void textViewDidChange(ui::TextView& view) override;
    // Button 0 closes without effect; another button copies the remembered note over the text.
    void alertViewDidDismiss(QZAlertManage& alert, std::int64_t buttonIndex) override;

    // ---- What tests read
    ui::TextView* textView() const { return edtMsg.get(); }
    // The pointers given out here are borrowed: the controller keeps its share, and they are null
    // while the outlet is not connected.
    ui::WebView* webView() const { return webView_.get(); }
    ui::ImageView* imageView() const { return imageView_.get(); }
    ui::TableView* notesTable() const { return tblHistory.get(); }
    ui::Button* placeholderButton() const { return btnPlaceholder.get(); }
    ui::Button* okButton() const { return btnDone.get(); }
    ui::Button* cancelButton() const { return btnCancel.get(); }
    ui::Button* clearButton() const { return btnClear.get(); }
    ui::Button* thumbnailButton() const { return btnPic.get(); }
    ui::Button* cameraButton() const { return btnPicCamera.get(); }
    ui::Button* folderButton() const { return btnPicFolder.get(); }
    ui::Button* deleteButton() const { return btnPicDelete.get(); }
    ui::ScrollView* editingArea() const { return scrl.get(); }
    // Null until a picture is first asked for.
    KVImagePick* imagePick() const { return pick_.get(); }

  private:
    void showControls();
    void showPic();
    void showHtml();
    // Also puts the editing area back to origY_ and origH_, so these must be set before it is
    // called.
    void schemeDidChange();
    // Must take effect only once, since it moves views by distances from their layout positions.
    void firstLayout();
    void hideKeyboard();
    void attachToKeyboard();
    void detachFromKeyboard();
    void keyboardDidShow(double height);
    void keyboardWillHide();
    void setPlaceholderFrame();
    void pickPicture(bool camera);

    TextEditLogic logic_;
    // The editing area's top and height, cut to whole numbers. A height of 0 means that it has not
    // been measured yet.
    double origY_ = 0, origH_ = 0;
    std::unique_ptr<KVImagePick> pick_;
    // Its handlers capture this; detachFromKeyboard stops it when the screen disappears and in the
    // destructor.
    KVKeyboardWatch keyboard_;

    // vTtlBgnd and vPicBrdr are optional outlets and may be null; vPicBgnd is required.
    std::shared_ptr<ui::View> vTtlBgnd, vPicBgnd, vPicBrdr;
    std::shared_ptr<ui::Button> btnCancel, btnClear, btnCloseKbd, btnDone, btnPlaceholder, btnPic,
        btnPicDelete, btnPicFolder, btnPicCamera;
    std::shared_ptr<ui::ScrollView> scrl;
    std::shared_ptr<ui::WebView> webView_;
    // imageView_ shows the picture in a preview without text. imvTblBgnd, which is optional, is
    // the background behind the notes table.
    std::shared_ptr<ui::ImageView> imageView_, imvTblBgnd;
    // Holds the working text; logic_ keeps the earlier one until OK.
    std::shared_ptr<ui::TextView> edtMsg;
    std::shared_ptr<ui::TableView> tblHistory;
};
