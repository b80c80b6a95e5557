#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

class KVUiServices;
namespace ui {
class Control;
class Label;
class ProgressView;
class View;
}  // namespace ui

// The busy state of a server screen while its request runs: the keyboard hidden, the progress
// bar and status label shown (where the screen has them), the action controls disabled and the
// shared activity indicator shown, with its wait panel (option 1) or small (option 0).
class KVServerActivity {
  public:
    struct Controls {
        // The screen's view, whose editing ends.
        ui::View* root = nullptr;
        std::shared_ptr<ui::ProgressView> progress{};
        std::shared_ptr<ui::Label> status{};
        std::vector<ui::Control*> actions{};
        int indicatorOption = 1;
        // The e-mail screen starts every transfer from an empty bar.
        bool resetProgress = false;
    };

    explicit KVServerActivity(KVUiServices& ui) : ui_(ui) {}
    void setControls(Controls controls) { controls_ = std::move(controls); }

    // `status`: the localised text of the status label, where the screen shows one.
    void show(const std::optional<std::string>& status = std::nullopt);
    void hide();
    bool isShown() const { return shown_; }

  private:
    void enableActions(bool on);

    KVUiServices& ui_;
    Controls controls_;
    bool shown_ = false;
};
