#pragma once

namespace health {

// What a workout the watch is asked to start records: the activity (the platform's raw
// activity-type number) and where it happens. A new one is an unspecified activity at an
// unspecified place.
struct WorkoutConfiguration {
    static constexpr int kOtherActivity = 3000;
    static constexpr int kUnknownLocation = 1;

    int activityType = kOtherActivity;
    int locationType = kUnknownLocation;
};

}  // namespace health
