// Writes GPX tracks for tests and for feeding the program by hand. The same arguments always
// give the same file.
//
//   kv_gpxgen run [SEED]    a 5 km run round a block: a fix a second, a one-minute stop at
//                           2.5 km, and some noisy fixes (poor accuracy, a jump off the road)
//   kv_gpxgen walk [SEED]   a 20-minute walk of about 1.7 km, without accuracies (the reader's
//                           defaults apply)

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

// A small generator of our own: the standard distributions differ between libraries.
class Noise {
  public:
    explicit Noise(std::uint64_t seed)
        : state_(seed * 6364136223846793005ULL + 1442695040888963407ULL) {}
    // Uniform in [-1, 1).
    double next() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state_ >> 11) / static_cast<double>(1ULL << 52) - 1;
    }

  private:
    std::uint64_t state_;
};

constexpr double kStartLat = 48.137, kStartLon = 11.575;
constexpr double kMetersPerDegree = 111320.0;
// 2026-03-01 07:00:00 UTC.
constexpr long kStartUnix = 1772348400;

std::string isoTime(long unixSeconds) {
    const long days = unixSeconds / 86400, secs = unixSeconds % 86400;
    // Civil date from days since 1970-01-01.
    long z = days + 719468;
    const long era = z / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long y = yoe + era * 400;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const long d = doy - (153 * mp + 2) / 5 + 1;
    const long m = mp + (mp < 10 ? 3 : -9);
    if (m <= 2) ++y;
    char out[32];
    std::snprintf(out, sizeof out, "%04ld-%02ld-%02ldT%02ld:%02ld:%02ldZ", y, m, d, secs / 3600,
                  secs / 60 % 60, secs % 60);
    return out;
}

// A point `along` metres round a rectangle of `width` by `height` metres from the start corner,
// east first, as north and east offsets.
void aroundBlock(double along, double width, double height, double& north, double& east) {
    const double lap = 2 * (width + height);
    double s = std::fmod(along, lap);
    if (s < width) {
        north = 0, east = s;
    } else if ((s -= width) < height) {
        north = s, east = width;
    } else if ((s -= height) < width) {
        north = height, east = width - s;
    } else {
        north = height - (s - width), east = 0;
    }
}

void point(double north, double east, double ele, long t, const char* extra) {
    const double lat = kStartLat + north / kMetersPerDegree;
    const double lon = kStartLon + east / (kMetersPerDegree * std::cos(kStartLat * M_PI / 180));
    std::printf("      <trkpt lat=\"%.7f\" lon=\"%.7f\"><ele>%.1f</ele><time>%s</time>%s</trkpt>\n",
                lat, lon, ele, isoTime(t).c_str(), extra);
}

void header(const char* name) {
    std::printf(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<gpx version=\"1.1\" creator=\"kv_gpxgen\" "
        "xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
        "  <trk>\n    <name>%s</name>\n    <trkseg>\n",
        name);
}

void footer() {
    std::printf("    </trkseg>\n  </trk>\n</gpx>\n");
}

void run(std::uint64_t seed) {
    Noise noise(seed);
    constexpr double kSpeed = 3.0, kLength = 5000, kStopAt = 2500, kStopSeconds = 60;
    header("5 km run");
    double along = 0;
    long t = kStartUnix;
    int i = 0;
    double stopped = 0;
    while (along <= kLength) {
        double north = 0, east = 0;
        aroundBlock(along, 400, 225, north, east);
        const double ele = 520 + 8 * std::sin(along / 400);
        // Most fixes are good; every 37th is poor, every 101st jumps 40 m off the road.
        double hdop = 3 + 2 * std::fabs(noise.next()), vdop = 6 + 3 * std::fabs(noise.next());
        double err = 1.2;
        if (i % 37 == 36) hdop = 25, err = 12;
        if (i % 101 == 100) east += 40;
        char extra[64];
        std::snprintf(extra, sizeof extra, "<hdop>%.1f</hdop><vdop>%.1f</vdop>", hdop, vdop);
        point(north + err * noise.next(), east + err * noise.next(), ele + noise.next(), t, extra);
        ++t, ++i;
        if (along >= kStopAt && stopped < kStopSeconds)
            stopped += 1;
        else
            along += kSpeed;
    }
    footer();
}

void walk(std::uint64_t seed) {
    Noise noise(seed);
    constexpr double kSpeed = 1.4, kSeconds = 1200;
    header("Walk");
    for (int s = 0; s <= kSeconds; ++s) {
        double north = 0, east = 0;
        aroundBlock(kSpeed * s, 300, 150, north, east);
        point(north + 0.8 * noise.next(), east + 0.8 * noise.next(), 515 + 0.5 * noise.next(),
              kStartUnix + 3600 + s, "");
    }
    footer();
}

}  // namespace

int main(int argc, char** argv) {
    const std::string kind = argc > 1 ? argv[1] : "";
    const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    if (kind == "run") {
        run(seed);
    } else if (kind == "walk") {
        walk(seed);
    } else {
        std::cerr << "usage: kv_gpxgen run|walk [SEED]\n";
        return 2;
    }
    return 0;
}
