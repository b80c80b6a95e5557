#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/entities/MsrCurrentGoalStruct.h"
#include "Classes/entities/MsrGoalStruct.h"
#include "Classes/ui/GraphPoint.h"
#include "Classes/ui/GraphViewCoords.h"
#include "Classes/ui/SeriesScaleStruct.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/Lifetime.h"
#include "Platform/foundation/WeakLink.h"
#include "Platform/graphics/Font.h"
#include "Platform/ui/View.h"

namespace fnd {
class Timer;
}
class GraphViewDelegate;

// A chart of up to three time series: an automatic value scale with grid and labels, vertical
// grid lines and date labels at the times the owner gives, the goal in force as dashed green
// lines, and a selection line that follows the finger and tells the delegate the time under it.
//
// Nothing redraws by itself: after changing data, times, labels, flags, scales or the goal the
// owner calls refresh(), which is also the only operation that reads the view's size. Set
// maxTime before the goal, which is judged at the end of the time axis.
class GraphView : public ui::View {
  public:
    GraphView();
    explicit GraphView(const gfx::Rect& frame);
    ~GraphView() override;

    // Lets layout files hold charts as "GraphView".
    static void registerLayoutType();

    // The series 1 to 3 (series 1 is drawn on top). Setting a series also sets its size to its
    // number of points; a smaller size draws and looks up only that many, 0 or less none.
    const GraphSeries& data1() const { return series_[0].data; }
    const GraphSeries& data2() const { return series_[1].data; }
    const GraphSeries& data3() const { return series_[2].data; }
    void setData1(GraphSeries data) { setData(0, std::move(data)); }
    void setData2(GraphSeries data) { setData(1, std::move(data)); }
    void setData3(GraphSeries data) { setData(2, std::move(data)); }
    std::int32_t dataSize1() const { return series_[0].size; }
    std::int32_t dataSize2() const { return series_[1].size; }
    std::int32_t dataSize3() const { return series_[2].size; }
    void setDataSize1(std::int32_t n) { series_[0].size = n; }
    void setDataSize2(std::int32_t n) { series_[1].size = n; }
    void setDataSize3(std::int32_t n) { series_[2].size = n; }
    // The colour of a series; nullopt draws it in blue.
    const std::optional<gfx::Color>& clr1() const { return series_[0].clr; }
    const std::optional<gfx::Color>& clr2() const { return series_[1].clr; }
    const std::optional<gfx::Color>& clr3() const { return series_[2].clr; }
    void setClr1(std::optional<gfx::Color> c) { series_[0].clr = std::move(c); }
    void setClr2(std::optional<gfx::Color> c) { series_[1].clr = std::move(c); }
    void setClr3(std::optional<gfx::Color> c) { series_[2].clr = std::move(c); }
    bool drawLine1() const { return series_[0].drawLine; }
    bool drawLine2() const { return series_[1].drawLine; }
    bool drawLine3() const { return series_[2].drawLine; }
    void setDrawLine1(bool on) { series_[0].drawLine = on; }
    void setDrawLine2(bool on) { series_[1].drawLine = on; }
    void setDrawLine3(bool on) { series_[2].drawLine = on; }
    bool drawCircles1() const { return series_[0].drawCircles; }
    bool drawCircles2() const { return series_[1].drawCircles; }
    bool drawCircles3() const { return series_[2].drawCircles; }
    void setDrawCircles1(bool on) { series_[0].drawCircles = on; }
    void setDrawCircles2(bool on) { series_[1].drawCircles = on; }
    void setDrawCircles3(bool on) { series_[2].drawCircles = on; }
    // On separate scales: where the middle of a series' value range sits, as a fraction of the
    // chart height from the top, and its vertical stretch (0 leaves the scale as computed).
    double midY1() const { return series_[0].midY; }
    double midY2() const { return series_[1].midY; }
    double midY3() const { return series_[2].midY; }
    void setMidY1(double f) { series_[0].midY = f; }
    void setMidY2(double f) { series_[1].midY = f; }
    void setMidY3(double f) { series_[2].midY = f; }
    double scaleY1() const { return series_[0].scaleY; }
    double scaleY2() const { return series_[1].scaleY; }
    double scaleY3() const { return series_[2].scaleY; }
    void setScaleY1(double s) { series_[0].scaleY = s; }
    void setScaleY2(double s) { series_[1].scaleY = s; }
    void setScaleY3(double s) { series_[2].scaleY = s; }

    // Series 1 only: zeros between values are bridged and dotted faded.
    bool skipZeros() const { return skipZeros_; }
    void setSkipZeros(bool on) { skipZeros_ = on; }
    // The frame, value grid and value labels; also chooses the chart's margins.
    bool drawAxis() const { return drawAxis_; }
    void setDrawAxis(bool on) { drawAxis_ = on; }
    // One value and time scale for all series; off gives each its own.
    bool scaleCombined() const { return scaleCombined_; }
    void setScaleCombined(bool on) { scaleCombined_ = on; }
    // The time axis; when both are equal it spans the times of the data.
    double minTime() const { return coords_.minTime; }
    double maxTime() const { return coords_.maxTime; }
    void setMinTime(double t) { coords_.minTime = t; }
    void setMaxTime(double t) { coords_.maxTime = t; }
    // Times of the vertical grid lines, ticks and date labels, and the labels' date fields (an
    // ICU skeleton: "Md", "yyM"), written in the locale's own form of them.
    const std::vector<double>& xLblTics() const { return xLblTics_; }
    void setXLblTics(std::vector<double> times) { xLblTics_ = std::move(times); }
    const std::string& xLblFormat() const { return xLblFormat_; }
    void setXLblFormat(std::string format) { xLblFormat_ = std::move(format); }
    // The goal drawn over the data; the goal in force is taken at maxTime when it is set.
    MsrGoalStruct goal() const { return goal_; }
    void setGoal(const MsrGoalStruct& goal);
    GraphViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(GraphViewDelegate* delegate);

    // The selection: when visible, touches move the line and the delegate hears the time under
    // it at most ten times a second. selectedTime 0 means none.
    bool vLineVisible() const { return vLineVisible_; }
    void setVLineVisible(bool on) { vLineVisible_ = on; }
    const std::optional<gfx::Color>& clrVLine() const { return clrVLine_; }
    // nullopt clears the setting and leaves the line in the colour it has.
    void setClrVLine(std::optional<gfx::Color> color);
    double selectedTime() const { return selectedTime_; }
    void setSelectedTime(double t) { selectedTime_ = t; }
    // Hides the line and tells the delegate 0.
    void resetVLine();
    // Places the line at the selected x, fitted to the chart's height.
    void updateVLine();

    // Recomputes the chart rectangle, the scales and the date format, re-fits the selection
    // line and asks to be redrawn.
    void refresh();

    // The points the last refresh found that are not drawn where they belong (a NaN, an
    // infinite time or value, or a value beyond 1e15, drawn at it): the chart says how many.
    std::int32_t notShown() const { return notShown_; }

    // What the last refresh computed.
    const gfx::Rect& chartBounds() const { return coords_.chart; }
    const SeriesScaleStruct& sc1() const { return series_[0].scale; }
    const SeriesScaleStruct& sc2() const { return series_[1].scale; }
    const SeriesScaleStruct& sc3() const { return series_[2].scale; }
    const SeriesScaleStruct& scC() const { return scC_; }
    // The grid step left by the last series scaled that has points.
    double roundKoef() const { return roundKoef_; }
    const MsrCurrentGoalStruct& currentGoal() const { return currentGoal_; }
    // The selection line, a view above the chart's own drawing.
    const ui::View& vLine() const { return *lrVert_; }
    std::int32_t vlX() const { return vlX_; }

    // The texts of a value label and of a date label in its font: the delegate's, else the value
    // without decimals and the date in the date format shortened to 42 points. A day alone ("d")
    // names its month too at the left end (no `leftTime`) and where the month changes from the
    // label on its left.
    std::string yLabelText(double value);
    std::string xLabelText(double time, const gfx::Font& font,
                           std::optional<double> leftTime = std::nullopt);
    // The goal's set points (start, short-term, long-term) in time order.
    static std::vector<GraphPoint> goalPathPoints(const MsrGoalStruct& goal);

    float valueToY(double value, const SeriesScaleStruct& scale) const;
    float timeToX(double time, const SeriesScaleStruct& scale) const;
    float xToTime(double x) const;

    // A series' value at a time, straight between its points: 0 before the first point, after
    // the last or without points.
    double interpolatedVal1ForDate(double time) const;
    double interpolatedVal2ForDate(double time) const;
    double interpolatedVal3ForDate(double time) const;
    // The fractional index of a time in series 1, or 2^63 when it lies outside.
    double interpolatedInd1ForDate(double time) const;

    void drawRect(gfx::Canvas& canvas, const gfx::Rect& rect) override;

    void touchesBegan(const std::vector<ui::Touch>& touches) override;
    void touchesMoved(const std::vector<ui::Touch>& touches) override;
    void touchesEnded(const std::vector<ui::Touch>& touches) override;
    void touchesCancelled(const std::vector<ui::Touch>& touches) override;
    // The average position of the touches in this view, in whole points; 0, 0 for none.
    std::array<std::int32_t, 2> middleOfTouches(const std::vector<ui::Touch>& touches) const;
    // The selection timer's tick: reports the line's place when it moved since the last one.
    void timerAction(fnd::Timer& timer);

  private:
    struct Series {
        GraphSeries data;
        std::int32_t size = 0;
        std::optional<gfx::Color> clr;
        bool drawLine = true;
        bool drawCircles = true;
        double midY = 0.5;
        double scaleY = 1.0;
        SeriesScaleStruct scale;

        const GraphPoint* points() const { return data ? data->data() : nullptr; }
        // The size, never more than the points there are.
        std::int32_t count() const;
    };

    void initialize();
    void setData(size_t index, GraphSeries data);
    void followTouches(const std::vector<ui::Touch>& touches);
    void endTouches(const std::vector<ui::Touch>& touches);
    double interpolatedValForDate(const Series& series, double time) const;
    void drawGrid(gfx::Canvas& canvas, const std::vector<double>& gridValues);
    void drawGoal(gfx::Canvas& canvas);
    void drawFrameAndTicks(gfx::Canvas& canvas);
    void drawDateLabels(gfx::Canvas& canvas);
    void drawSeries(gfx::Canvas& canvas, const Series& series, bool skip0);
    void drawValueLabels(gfx::Canvas& canvas, const std::vector<double>& gridValues);
    void drawNotShown(gfx::Canvas& canvas);

    std::array<Series, 3> series_;
    bool skipZeros_ = false;
    bool drawAxis_ = true;
    bool scaleCombined_ = true;
    std::vector<double> xLblTics_;
    std::string xLblFormat_;
    MsrGoalStruct goal_;
    MsrCurrentGoalStruct currentGoal_;
    fnd::WeakLink<GraphViewDelegate> delegate_;
    bool vLineVisible_ = false;
    std::optional<gfx::Color> clrVLine_;
    double selectedTime_ = 0;

    GraphViewCoords coords_;
    SeriesScaleStruct scC_;
    double roundKoef_ = 0;
    std::int32_t notShown_ = 0;
    std::optional<fnd::DateFormatter> dateFormatter_;
    // The day with its month, for a day alone where the month is to be named.
    std::optional<fnd::DateFormatter> monthDayFormatter_;
    // The fields dateFormatter_ was made for.
    std::string dateFields_;

    std::shared_ptr<ui::View> lrVert_;
    std::int32_t vlX_ = 0;
    std::int32_t vlXLast_ = 0;
    std::int32_t vlY_ = 0;
    std::shared_ptr<fnd::Timer> timer_;
    fnd::Lifetime lifetime_;
};
