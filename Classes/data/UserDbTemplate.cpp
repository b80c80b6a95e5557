#include "Classes/data/UserDbTemplate.h"

#include <sqlite3.h>

#include "Classes/data/LocalizeSql.h"
#include "Classes/data/SqlConnection.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/data/SqlTransaction.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/Log.h"

namespace fs = std::filesystem;

UserDbTemplate::UserDbTemplate(fs::path templateDb, std::string stringsDb, std::string language)
    : templateDb_(std::move(templateDb)),
      stringsDb_(std::move(stringsDb)),
      language_(std::move(language)) {}

bool UserDbTemplate::makeAt(const fs::path& target) const {
    const fs::path draft = target.parent_path() / ("." + target.filename().string() + ".new");
    if (!fnd::FileSystem::copyFile(templateDb_, draft)) return false;
    // A copy that could not be localised is still a sound database: its first open localises it.
    if (!localize(draft))
        fnd::logMessage("The new user file keeps the template's names until it is opened.");
    fnd::FileSystem::remove(draft.string() + "-journal");
    if (fnd::FileSystem::moveIntoPlace(draft, target)) return true;
    fnd::FileSystem::remove(draft);
    return false;
}

bool UserDbTemplate::localize(const fs::path& draft) const {
    // (An attach would make a missing strings database as an empty one.)
    if (language_.empty() || !fnd::FileSystem::exists(stringsDb_)) return false;
    SqlConnection db;
    if (!db.open(draft.string(), SqlConnection::kReadWriteFlags)) return false;
    // The draft is nobody's file until it is moved into place, which flushes it: a crash before
    // that leaves only a draft, which the next start makes again.
    sqlite3_exec(db.get(), "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    {
        SqlStatement attach(db.get(), "ATTACH ? AS dbstr");
        if (!attach.prepared()) return false;
        attach.bindText(1, stringsDb_);
        if (!attach.execute()) return false;
    }
    SqlTransaction transaction(db.get());
    for (const char* sql : localizesql::kStatements)
        if (!SqlStatement(db.get(), sql).execute()) return false;
    SqlStatement lang(db.get(), "UPDATE dbprops SET value = ? WHERE name = 'lang'");
    lang.bindText(1, language_);
    return lang.execute() && transaction.commit();
}
