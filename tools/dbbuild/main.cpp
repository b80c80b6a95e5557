// kv_dbbuild: builds a resource database from SQL scripts and tab-separated tables.
//
//   kv_dbbuild [--lang <code>] <out.db3> <source>...
//
// A source is an SQL script (any path) or "<table>=<file.tsv>". The database is written to a
// temporary file beside the output and renamed only when every source went in, so a failed
// build never leaves a half-filled database behind.

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "tools/dbbuild/DbBuilder.h"

namespace fs = std::filesystem;

namespace {

int usage() {
    std::cerr << "usage: kv_dbbuild [--lang <code>] <out.db3> <script.sql | table=file.tsv>...\n";
    return 2;
}

bool buildInto(const std::string& path, const std::string& lang,
               const std::vector<std::string>& sources, std::string& error) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return false;
    }
    DbBuilder builder(db, lang);
    bool ok = builder.begin();
    for (size_t i = 0; ok && i < sources.size(); ++i) {
        const std::string& source = sources[i];
        auto eq = source.find('=');
        if (eq != std::string::npos && source.size() > 4 &&
            source.compare(source.size() - 4, 4, ".tsv") == 0) {
            ok = builder.importTable(source.substr(0, eq), source.substr(eq + 1));
        } else {
            ok = builder.runScript(source);
        }
    }
    ok = ok && builder.commit();
    if (!ok) error = builder.error();
    if (sqlite3_close(db) != SQLITE_OK && ok) {
        error = "cannot close " + path;
        ok = false;
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string lang;
    if (args.size() >= 2 && args[0] == "--lang") {
        lang = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() < 2) return usage();

    const fs::path out = args[0];
    const std::vector<std::string> sources(args.begin() + 1, args.end());
    fs::path tmp = out;
    tmp += ".tmp";

    std::error_code ec;
    if (!out.parent_path().empty()) fs::create_directories(out.parent_path(), ec);
    fs::remove(tmp, ec);

    std::string error;
    if (!buildInto(tmp.string(), lang, sources, error)) {
        std::cerr << "kv_dbbuild: " << out.string() << ": " << error << "\n";
        fs::remove(tmp, ec);
        return 1;
    }
    fs::rename(tmp, out, ec);
    if (ec) {
        std::cerr << "kv_dbbuild: cannot write " << out.string() << ": " << ec.message() << "\n";
        fs::remove(tmp, ec);
        return 1;
    }
    return 0;
}
