#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "Platform/graphics/Color.h"
#include "Platform/graphics/Rect.h"

class KVCellFactory;
class KVControlFactory;
class KVPickers;
class KVTheme;
namespace ui {
class ViewController;
}

// What every screen draws with: the theme of the open user file and its factories, the shared
// pickers and activity indicator, hints, the window background, alerts and the closing of
// presented screens.
class KVUiServices {
  public:
    virtual ~KVUiServices() = default;

    virtual const KVTheme& theme() const = 0;
    virtual const KVControlFactory& controlFactory() const = 0;
    virtual const KVCellFactory& cellFactory() const = 0;
    // The one date picker, picker view and button bar, lent to the screen that edits.
    virtual KVPickers& pickers() = 0;
    virtual void showActIndWithOptions(int options) = 0;
    virtual void hideActIndMsg() = 0;

    virtual void showHintText(const std::string& text, const gfx::Rect& frame, int arrow,
                              int seconds, int color, bool red, int wrap) = 0;
    virtual void hideOneliners() = 0;
    // Answers an open alert or action sheet with its cancel button.
    virtual void closeAlertsAndActionSheets() = 0;

    // Whether the window's background picture was made for portrait.
    virtual bool isBgndPortrait() const = 0;
    // Rebuilds the open file's background for orientation 1 (portrait) or 4 (landscape).
    virtual void initClrBgndForFile(int orientation) = 0;
    virtual gfx::Color clrBgnd() const = 0;

    // Closes a presented screen from its presenter, or at once when it has none (a tablet
    // popover), then runs `completion`.
    virtual void dismissPresentedViewController(ui::ViewController& controller, bool animated,
                                                std::function<void()> completion) = 0;

    // The orientations of ordinary screens and of chart screens.
    virtual unsigned supportedInterfaceOrientations() const = 0;
    virtual unsigned supportedInterfaceOrientationsForGraph() const = 0;
    // The interface language: 0 en, 1 ru, 2 es, 3 ja, 4 fr, 5 de.
    virtual int lang() const = 0;
    virtual bool devPad() const = 0;
};
