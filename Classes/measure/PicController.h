#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/ui/KVScreen.h"
#include "Platform/ui/ViewController.h"

class MsrPic;
namespace ui {
class Button;
class ImageView;
class TextView;
class Toolbar;
}  // namespace ui

// One progress picture full screen (layout "Pic") with a top bar and the note that fade away
// after it shows and come back on a tap; the picture's date and note can be edited. No screen
// opens it. It answers like a dialog: 2 when nothing changed, 0 after a saved edit.
class PicController : public KVScreen, public KVViewControllerProtocol {
  public:
    using Closed = std::function<void(int result)>;
    static constexpr double kFirstHideAfter = 0.5, kFirstHideFor = 1.0, kToggleFor = 0.5;

    PicController(const KVScreenContext& context, std::shared_ptr<MsrPic> pic, Closed closed);

    int messageResult() const { return messageResult_; }
    bool barShown() const;

    int viewId() const override { return 0; }
    std::string navData() const override { return {}; }

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    void showData();
    void fadeBar(bool show, double seconds);
    void showTbrAction();
    void editAction();
    void closeAction();

    std::shared_ptr<MsrPic> pic_;
    Closed closed_;
    int messageResult_ = 2;
    bool canAnimateTbr_ = false;

    std::shared_ptr<ui::Toolbar> tbrTop;
    std::shared_ptr<ui::Button> bbiClose, bbiName, bbiEdit, btnBgnd;
    std::shared_ptr<ui::ImageView> imvPic;
    std::shared_ptr<ui::TextView> txtNote;
};
