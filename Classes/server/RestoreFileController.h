#pragma once

#include <memory>
#include <utility>

#include "Classes/server/BackupListing.h"
#include "Classes/server/ExtBackup.h"
#include "Classes/shell/KVPlaceholderController.h"

// The restore of one backup the backup list opens. It stands in for the restore screen until
// that is built, already holding what that screen is handed: the backup, whose list it came
// from, and what the friend shares.
class RestoreFileController : public KVPlaceholderController {
  public:
    RestoreFileController(std::shared_ptr<ExtBackup> backup, bool myFiles,
                          BackupListing::Sharing sharing)
        : KVPlaceholderController("RestoreFileController", 0, backup ? backup->file : ""),
          backup_(std::move(backup)),
          myFiles_(myFiles),
          sharing_(sharing) {}

    const std::shared_ptr<ExtBackup>& backup() const { return backup_; }
    bool myFiles() const { return myFiles_; }
    const BackupListing::Sharing& sharing() const { return sharing_; }

  private:
    std::shared_ptr<ExtBackup> backup_;
    bool myFiles_;
    BackupListing::Sharing sharing_;
};
