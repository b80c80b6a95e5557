/*
 * Adds calories tick by tick: 720 an hour over 5 seconds adds 1.
 */
#include "Classes/exlog/ExLogLiveCalories.h"

double ExLogLiveCalories::at(double seconds, double perHour) {
    if (seconds < seconds_) {
        seconds_ = 0;
        kcal_ = 0;
    }
    kcal_ += perHour * (seconds - seconds_) / 3600;
    seconds_ = seconds;
    return kcal_;
}
