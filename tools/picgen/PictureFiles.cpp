// Where the pictures go and how a failed write is reported.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <string>

#include "tools/picgen/PictureFiles.h"

#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"

namespace picgen {

namespace {

std::filesystem::path gOut;
bool gFailed = false;

}  // namespace

void setOutputFolder(const std::filesystem::path& folder) {
    gOut = folder;
}

std::filesystem::path outputPath(const std::string& name) {
    return gOut / name;
}

void markFailed() {
    gFailed = true;
}

bool anyFailed() {
    return gFailed;
}

void reportUnwritten(const std::filesystem::path& name) {
    std::cerr << "kv_picgen: cannot write " << name.string() << "\n";
    gFailed = true;
}

void save(const gfx::Canvas& canvas, const std::string& name) {
    if (!canvas.makeImage()->writePng(outputPath(name).string())) {
        reportUnwritten(name);
    }
}

// A GIF of one colour: a two-entry palette and LZW codes of 3 bits, each pixel after a clear
// code so that the code table never grows (pages ask for these few small pictures by name).
void saveSolidGif(const gfx::Color& color, int width, int height, const std::string& name) {
    auto byte255 = [](double v) {
        return static_cast<char>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
    };
    std::string gif = "GIF89a";
    auto le16 = [&gif](int v) {
        gif += static_cast<char>(v & 0xff);
        gif += static_cast<char>((v >> 8) & 0xff);
    };
    le16(width);
    le16(height);
    gif += static_cast<char>(0x80);  // a global palette of two entries
    gif += std::string(2, '\0');
    gif += byte255(color.red);
    gif += byte255(color.green);
    gif += byte255(color.blue);
    gif += std::string(3, '\0');
    gif += ',';
    le16(0);
    le16(0);
    le16(width);
    le16(height);
    gif += '\0';
    gif += '\2';  // minimum code size: clear 4, end 5
    std::string codes;
    unsigned bits = 0, used = 0;
    auto put = [&](unsigned code) {
        bits |= code << used;
        used += 3;
        while (used >= 8) {
            codes += static_cast<char>(bits & 0xff);
            bits >>= 8;
            used -= 8;
        }
    };
    for (int i = 0; i < width * height; ++i) put(4), put(0);
    put(5);
    if (used > 0) codes += static_cast<char>(bits & 0xff);
    for (size_t at = 0; at < codes.size(); at += 255) {
        const std::string block = codes.substr(at, 255);
        gif += static_cast<char>(block.size());
        gif += block;
    }
    gif += '\0';
    gif += ';';
    std::ofstream out(outputPath(name), std::ios::binary);
    out << gif;
    if (!out) {
        reportUnwritten(name);
    }
}

void saveJpeg(const gfx::Canvas& canvas, const std::string& name) {
    auto jpeg = canvas.makeImage()->jpegData(0.85);
    std::ofstream out(outputPath(name), std::ios::binary);
    if (!jpeg || !(out << *jpeg)) {
        reportUnwritten(name);
    }
}

}  // namespace picgen
