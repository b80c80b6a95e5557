#pragma once

#include <optional>
#include <string>

#include "Platform/foundation/LinkTarget.h"

class GraphView;

// What a chart asks its owner for and tells it.
class GraphViewDelegate : public fnd::LinkTarget {
  public:
    virtual ~GraphViewDelegate() = default;
    // The text of the label of a grid value; nullopt for the value without decimals.
    virtual std::optional<std::string> yLblForValue(GraphView& graph, double value) = 0;
    // The text of the label of a grid time; nullopt for the time in the chart's date format.
    // An empty text leaves the time unlabelled.
    virtual std::optional<std::string> xLblForDate(GraphView& graph, double time) = 0;
    // The time under the selection line; 0 when the selection was removed.
    virtual void onSelectTime(GraphView& graph, double time) {}
};
