#pragma once

// One fix of the location service: where, how high, how sure and when. Times are seconds since
// the reference date.
struct KVLocation {
    double time = 0;
    double lat = 0;  // degrees
    double lon = 0;  // degrees
    double alt = 0;  // metres
    double hAcc = 0;  // horizontal accuracy, metres
    double vAcc = 0;  // vertical accuracy, metres
    double speed = 0;  // metres per second

    KVLocation() = default;
    KVLocation(double time, double lat, double lon, double alt, double hAcc = 0, double vAcc = 0,
               double speed = 0)
        : time(time), lat(lat), lon(lon), alt(alt), hAcc(hAcc), vAcc(vAcc), speed(speed) {}
};
