/*
 * Builds a synthetic training database once per process, in a temporary folder that goes when the
 * process ends. The constructor copies the bundled database, lets the model open and localise it,
 * then fills the three log tables with one generated script. Other benches copy the result instead
 * of opening it in place.
 */
#include "bench/TenYearFile.h"

#include <unistd.h>

#include "Classes/data/DbTime.h"
#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Platform/foundation/Bundle.h"

namespace fs = std::filesystem;

TenYearFile& TenYearFile::shared() {
    static TenYearFile file;
    return file;
}

TenYearFile::TenYearFile() {
    fnd::Bundle::main().setResourcePath(KV_BUNDLE_DIR);
    fnd::Bundle::main().setLanguage("en");
    root_ = fs::temp_directory_path() / ("kv_open_bench_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    file_ = std::make_shared<KVFileInfo>(0, root_.string());
    file_->checkOrMakePaths();
    fs::copy_file(fs::path(KV_BUNDLE_DIR) / "kv.db3", file_->pathDb());
    KVModel maker(1, file_, strings(), KV_BUNDLE_DIR);
    maker.openUDb();  // localises once, as the first start does
    const double start = toDbTime(fnd::AbsTime(24 * 365.25 * 86400.0));
    const std::string sessions =
        "WITH RECURSIVE s(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM s WHERE n < 2079) ";
    // Session n falls in week n / 4, on day 0, 2, 4 or 6: n = 5 gives 604800 + 172800 s after the
    // start. The 2080 sessions span 520 weeks and give 16640 moves and 66560 sets, whose dt is
    // copied from exlog so that the keys match exactly.
    const std::string dt = std::to_string(start) + " + (n / 4) * 604800 + (n % 4) * 172800";
    // sqlExecScript runs the script in a transaction of its own.
    maker.sqlExecScript(
        sessions + "INSERT INTO wklog (dt, title, ttltm) SELECT " + dt + ", 'Day', 3600 FROM s;\n" +
        sessions + ", m(k) AS (SELECT 1 UNION ALL SELECT k + 1 " +
        "FROM m WHERE k < 8) INSERT INTO exlog (dt, movenum, ex, ttlwgt, ttlrep, orm) SELECT " +
        dt + ", k, k * 3, 2400, 40, 80 FROM s, m;\n" +
        "INSERT INTO exlogset (dt, movenum, setnum, reps, weight) SELECT dt, movenum, j, 10, "
        "60 " +
        "FROM exlog, (SELECT 1 AS j UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT "
        "4);\n");
}

TenYearFile::~TenYearFile() {
    fs::remove_all(root_);
}

std::string TenYearFile::strings() {
    return fnd::Bundle::main().path("kvstr", "db3")->string();
}
