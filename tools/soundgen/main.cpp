// Writes the timer sounds into the bundle: "tm<group>_<number>_<level>.caf" for groups 1 to 4
// and numbers 1 to 5 (the sounds a timer ends with), and the beeps of group 0, numbers 1 to 5
// (1 and 2 warn before a lap ends, 4 and 5 say the heart rate is below or above its zone), each
// at levels 1 to 3, louder by level.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

#include "Platform/audio/CafFile.h"

namespace {

constexpr double kRate = 11025;

struct Note {
    double hz;
    double start;   // seconds
    double length;  // seconds
};

// The notes mixed, each with a short fade in and a decay, scaled to `loudness` of full scale.
std::vector<std::int16_t> render(const std::vector<Note>& notes, double loudness) {
    double end = 0;
    for (const auto& n : notes) end = std::max(end, n.start + n.length);
    std::vector<std::int16_t> samples(static_cast<size_t>(end * kRate) + 1);
    for (size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = 0;
        for (const auto& n : notes) {
            const double u = t - n.start;
            if (u < 0 || u > n.length) continue;
            const double envelope = std::min(1.0, u / 0.01) * std::exp(-3 * u / n.length);
            v += envelope * std::sin(2 * std::numbers::pi * n.hz * u);
        }
        samples[i] = static_cast<std::int16_t>(std::clamp(v * loudness, -1.0, 1.0) * 32000);
    }
    return samples;
}

// Group 1 one long tone, 2 two tones, 3 a falling chime, 4 three rising notes; the number
// raises the pitch.
std::vector<Note> timerSound(int group, int number) {
    const double base = 392 * std::pow(2.0, (number - 1) / 6.0);
    switch (group) {
        case 1:
            return {{base, 0, 0.9}};
        case 2:
            return {{base, 0, 0.35}, {base, 0.45, 0.35}};
        case 3:
            return {{base * 2, 0, 0.5}, {base * 1.5, 0.25, 0.5}, {base, 0.5, 0.6}};
        default:
            return {{base, 0, 0.25}, {base * 1.25, 0.25, 0.25}, {base * 1.5, 0.5, 0.45}};
    }
}

std::vector<Note> beep(int number) {
    switch (number) {
        case 1:
            return {{880, 0, 0.08}};
        case 2:
            return {{1320, 0, 0.08}};
        case 3:
            return {{1100, 0, 0.08}, {1100, 0.14, 0.08}};
        case 4:
            return {{330, 0, 0.12}, {294, 0.16, 0.12}};
        default:
            return {{1568, 0, 0.12}, {1760, 0.16, 0.12}};
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: kv_soundgen <output folder> <stamp file>\n";
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    const double loudness[4] = {0, 0.25, 0.5, 0.9};
    bool ok = true;
    for (int level = 1; level <= 3; ++level) {
        for (int group = 0; group <= 4; ++group) {
            for (int number = 1; number <= 5; ++number) {
                const auto notes = group == 0 ? beep(number) : timerSound(group, number);
                const std::string name = "tm" + std::to_string(group) + "_" +
                                         std::to_string(number) + "_" + std::to_string(level) +
                                         ".caf";
                if (!audio::CafFile::writePcm16(out / name, kRate,
                                                render(notes, loudness[level]))) {
                    std::cerr << "kv_soundgen: cannot write " << (out / name) << "\n";
                    ok = false;
                }
            }
        }
    }
    if (!ok) return 1;
    std::ofstream(argv[2]) << "sounds\n";
    return 0;
}
