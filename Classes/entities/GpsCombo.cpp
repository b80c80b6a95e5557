#include "Classes/entities/GpsCombo.h"

void GpsCombo::addStartTime(double time, double lat, double lon, double alt,
                            const std::vector<uint8_t>& bytes) {
    if (time > 0) startPoints_.push_back({time, lat, lon, alt});
    data_.insert(data_.end(), bytes.begin(), bytes.end());
    readPos_ = 0;
}
