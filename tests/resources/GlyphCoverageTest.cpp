// Every character the program writes, in every language, has a glyph in the fonts it draws with,
// DejaVu Sans and for Japanese IPAexGothic (the browser of the display draws the pages with the
// same fonts): a character the fonts lack is drawn as an empty box.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/graphics/FontCoverage.h"
#include "tests/resources/BundleDb.h"
#include "tests/support/BuildPaths.h"

namespace fs = std::filesystem;

namespace {

std::string wholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The string literals of a C++ source (raw ones too), comments left out.
std::vector<std::string> literals(const std::string& source) {
    std::vector<std::string> out;
    // Each branch jumps over a whole comment or literal, leaving i on its last character for the
    // loop to step past. That is why "//" inside a string is not taken for a comment, nor a quote
    // inside a comment for a string.
    for (size_t i = 0; i < source.size(); ++i) {
        if (source.compare(i, 2, "//") == 0) {
            i = source.find('\n', i);
            if (i == std::string::npos) break;
        } else if (source.compare(i, 2, "/*") == 0) {
            i = source.find("*/", i + 2);
            if (i == std::string::npos) break;
            ++i;
        } else if (source[i] == '\'') {
            // Character literals are skipped so that '"' does not open a string; the character
            // after a backslash is passed over, so '\'' ends at the right quote.
            while (++i < source.size() && source[i] != '\'')
                if (source[i] == '\\') ++i;
        } else if (source[i] == '"' && i > 0 && source[i - 1] == 'R') {
            const size_t open = source.find('(', i);
            if (open == std::string::npos) break;
            // The text between the quote and the parenthesis is the raw string's delimiter, and it
            // must come back at the end: R"re(abc)re" is closed by )re" and gives abc.
            const std::string close = ")" + source.substr(i + 1, open - i - 1) + "\"";
            const size_t end = source.find(close, open);
            if (end == std::string::npos) break;
            out.push_back(source.substr(open + 1, end - open - 1));
            i = end + close.size() - 1;
        } else if (source[i] == '"') {
            std::string literal;
            while (++i < source.size() && source[i] != '"') {
                // The backslash is dropped and the character after it kept, so \" gives a quote
                // that does not end the literal, and \n gives a plain n.
                if (source[i] == '\\') ++i;
                literal += source[i];
            }
            out.push_back(literal);
        }
    }
    return out;
}

// "file: text lacks X Y" for each text with characters the font has no glyph for.
std::string glyphFaults(const fs::path& file, const std::vector<std::string>& texts) {
    // The result stays empty when nothing is missing. The tests join the results of all files and
    // compare once with "", so one run lists every fault.
    std::string out;
    for (const auto& text : texts) {
        const auto missing = gfx::charactersWithoutGlyph(text);
        if (missing.empty()) continue;
        out += file.string() + ": \"" + text + "\" lacks";
        for (const auto& c : missing) out += " " + c;
        out += "\n";
    }
    return out;
}

std::vector<fs::path> filesUnder(const fs::path& folder, std::initializer_list<const char*> exts) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        for (const char* ext : exts)
            if (entry.path().extension() == ext) out.push_back(entry.path());
    }
    return out;
}

TEST(GlyphCoverage, TheStringTablesLayoutsAndPagesHaveAGlyphForEveryCharacter) {
    std::string faults;
    for (const auto& file : filesUnder(kvtest::bundlePath("strings"), {".json"})) {
        std::vector<std::string> texts;
        // Parsing turns JSON escapes into the characters they stand for before the check. Only
        // string values at the top level are taken, not keys.
        const auto table = nlohmann::json::parse(wholeFile(file));
        for (const auto& [key, value] : table.items())
            if (value.is_string()) texts.push_back(value.get<std::string>());
        faults += glyphFaults(file, texts);
    }
    // Layouts are checked as raw lines, keys and markup included.
    for (const auto& file : filesUnder(kvtest::bundlePath("layouts"), {".json"}))
        faults += glyphFaults(file, linesOf(wholeFile(file)));
    // The search starts at the bundle's root and goes down, so pages in the language folders are
    // included.
    for (const auto& file : filesUnder(kvtest::bundleDir(), {".html", ".htm"}))
        faults += glyphFaults(file, linesOf(wholeFile(file)));
    EXPECT_EQ(faults, "");
}

TEST(GlyphCoverage, TheTextsWrittenInTheSourcesHaveAGlyphForEveryCharacter) {
    std::string faults;
    for (const char* folder : {"Classes", "MyApp"})
        for (const auto& file : filesUnder(fs::path(kvtest::sourceDir()) / folder, {".cpp", ".h"}))
            faults += glyphFaults(file.lexically_relative(kvtest::sourceDir()),
                                  literals(wholeFile(file)));
    EXPECT_EQ(faults, "");
}

}  // namespace
