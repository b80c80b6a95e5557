// Writes recorded heart-rate straps for tests and for feeding the program by hand. The same
// arguments always give the same file.
//
//   kv_strapgen intervals [SEED]   a 20-minute interval session, one reading a second
//   kv_strapgen dropout [SEED]     100 s with a lost contact and a silent gap in the middle
//   kv_strapgen steady RATE SECONDS HZ [SEED]   a steady rate at HZ readings a second

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "Platform/bluetooth/RecordedStrap.h"

namespace {

// A small generator of our own: the standard distributions differ between libraries.
class Noise {
  public:
    explicit Noise(std::uint64_t seed)
        : state_(seed * 6364136223846793005ULL + 1442695040888963407ULL) {}
    // -1, 0 or 1.
    int step() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<int>((state_ >> 33) % 3) - 1;
    }

  private:
    std::uint64_t state_;
};

// A measurement value: 8-bit rate with the contact detected, or 16-bit when above 255. Every
// fifth one carries an RR interval, as straps do.
bt::RecordedStrap::Value reading(double offset, int rate, int index) {
    bt::RecordedStrap::Value v{offset, {}};
    const bool rr = index % 5 == 0 && rate > 0;
    std::uint8_t flags = 0x06 | (rr ? 0x10 : 0);
    if (rate > 255) flags |= 0x01;
    v.bytes.push_back(flags);
    v.bytes.push_back(static_cast<std::uint8_t>(rate & 0xff));
    if (rate > 255) v.bytes.push_back(static_cast<std::uint8_t>(rate >> 8));
    if (rr) {
        const int interval = 60 * 1024 / rate;  // 1/1024 s
        v.bytes.push_back(static_cast<std::uint8_t>(interval & 0xff));
        v.bytes.push_back(static_cast<std::uint8_t>(interval >> 8));
    }
    return v;
}

double clampRate(double r) {
    return std::fmin(220, std::fmax(40, r));
}

bt::RecordedStrap intervals(std::uint64_t seed) {
    bt::RecordedStrap s{"Polar H10 7A1C2E90", "0E9A6A43-6E5B-4C41-9B0E-6B1F2B0C3D41", -58, {}};
    Noise noise(seed);
    double rate = 72;
    for (int t = 0; t < 20 * 60; ++t) {
        double target;
        if (t < 300) {
            target = 75 + 55.0 * t / 300;  // warm-up
        } else if (t < 900) {
            target = ((t - 300) / 60) % 2 == 0 ? 172 : 128;  // one minute hard, one easy
        } else {
            target = 130 - 35.0 * (t - 900) / 300;  // cool-down
        }
        rate += (target - rate) * 0.12 + noise.step();
        s.values.push_back(reading(t, static_cast<int>(std::lround(clampRate(rate))), t));
    }
    return s;
}

bt::RecordedStrap dropout(std::uint64_t seed) {
    bt::RecordedStrap s{"TICKR 3F21", "5C2D8E11-94A7-4F0B-8C3E-2A6D7B9E1F04", -71, {}};
    Noise noise(seed);
    int rate = 96;
    int index = 0;
    for (int t = 0; t < 100; ++t) {
        if (t >= 30 && t < 32) {
            // The strap lost the skin: contact supported, not detected, no rate.
            s.values.push_back({static_cast<double>(t), {0x04, 0x00}});
            continue;
        }
        if (t >= 32 && t < 52) continue;  // silent
        rate += noise.step();
        s.values.push_back(reading(t, rate, index++));
    }
    return s;
}

bt::RecordedStrap steady(int rate, double seconds, double hz, std::uint64_t seed) {
    bt::RecordedStrap s{"Steady strap", "9D4F0C21-3B6A-4E8D-A1F5-C07E2B9D4A63", -60, {}};
    Noise noise(seed);
    const auto count = static_cast<long>(seconds * hz);
    for (long i = 0; i < count; ++i)
        s.values.push_back(
            reading(static_cast<double>(i) / hz, rate + noise.step(), static_cast<int>(i)));
    return s;
}

int usage() {
    std::cerr
        << "usage: kv_strapgen intervals [SEED] | dropout [SEED] | steady RATE SECONDS HZ [SEED]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string kind = argv[1];
    auto seedAt = [&](int i) { return argc > i ? std::strtoull(argv[i], nullptr, 10) : 1ULL; };
    bt::RecordedStrap strap;
    if (kind == "intervals") {
        strap = intervals(seedAt(2));
    } else if (kind == "dropout") {
        strap = dropout(seedAt(2));
    } else if (kind == "steady" && argc >= 5) {
        const int rate = std::atoi(argv[2]);
        const double seconds = std::atof(argv[3]), hz = std::atof(argv[4]);
        if (rate < 1 || rate > 1000 || seconds <= 0 || hz <= 0 || seconds * hz > 1e6)
            return usage();
        strap = steady(rate, seconds, hz, seedAt(5));
    } else {
        return usage();
    }
    std::cout << "# Written by kv_strapgen " << kind << "; the same arguments give the same file.\n"
              << strap.text();
    return 0;
}
