// Draws the interface pictures of the four colour schemes into a folder: themed button sets
// ("g1_" to "g4_"), the fixed buttons and boxes, table and navigation icons, and the built-in
// window backgrounds, the segment pictures of the list headers and bars, and the exercise
// library's pictures (a small picture per built-in exercise of the exercise table, the type
// stand-ins, the round strip's mask and border, the body-map thumbnails). Each group is a
// painter of `Painters.h`. Usage: kv_picgen <output folder> <stamp file> <exercise table (.tsv)>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "tools/picgen/Painters.h"
#include "tools/picgen/PictureFiles.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: kv_picgen <output folder> <stamp file> <exercise table>\n";
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::cerr << "kv_picgen: cannot create " << out << ": " << ec.message() << "\n";
        return 1;
    }
    picgen::setOutputFolder(out);
    const picgen::PaintInput input{argv[3]};
    for (const auto& painter : picgen::kPainters) painter.paint(input);
    if (picgen::anyFailed()) return 1;
    std::ofstream(argv[2]) << "pictures\n";
    return 0;
}
