/*
 * Measures the timer label's font for each time format by rendering a sample time as text and
 * fitting it to the box.
 */
#include "Classes/timers/KVTimeFontMetric.h"

#include <cmath>

#include "Classes/entities/KVUtils.h"
#include "Classes/timers/TimerLogic.h"
#include "Platform/graphics/Font.h"
#include "Platform/graphics/TextMeasurer.h"

KVTimeFontMetric KVTimeFontMetric::forTime(double t, bool ms, gfx::Size box) {
    KVTimeFontMetric m;
    m.timeLen = TimerLogic::timelenForTm(t, ms);
    const std::string text = TimerLogic::timeToStr(t, m.timeLen);
    m.fontSize = KVUtils::systemfontSizeFitsStr(text, box);
    // Rounded up so the stored width is not narrower than the text: 61.2 gives 62.
    m.maxWidth = static_cast<std::int32_t>(
        std::ceil(gfx::textMeasurer().width(text, gfx::Font::system(m.fontSize))));
    return m;
}

std::vector<KVTimeFontMetric> KVTimeFontMetric::measureAll(gfx::Size box) {
    std::vector<KVTimeFontMetric> out;
    // A fraction asks for tenths: 4.4 passes true, 4.0 passes false.
    for (double t : {4.4, 4.0, 244.4, 244.0, 2644.4, 2644.0, 86640.0})
        out.push_back(forTime(t, t != std::floor(t), box));
    return out;
}
