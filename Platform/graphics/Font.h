#pragma once

namespace gfx {

// The system font in a size and weight; the product draws it with DejaVu Sans, and the
// characters DejaVu Sans lacks (Japanese) with IPAexGothic.
struct Font {
    double size = 17;
    bool bold = false;
    bool italic = false;

    static Font system(double size) { return {size, false, false}; }
    static Font boldSystem(double size) { return {size, true, false}; }
    static Font italicSystem(double size) { return {size, false, true}; }
    Font withSize(double s) const { return {s, bold, italic}; }

    friend bool operator==(const Font&, const Font&) = default;
};

}  // namespace gfx
