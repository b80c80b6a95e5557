#pragma once

#include <string>

#include "Platform/foundation/Time.h"

// One backup the vendor's server keeps, as its list names it.
class ExtBackup {
  public:
    // The entry name, which names the backup in every later request.
    std::string file;
    // When it was made on the device, and when the server received it.
    fnd::AbsTime dtUsr = 0;
    fnd::AbsTime dtSrv = 0;
    // The user file it was made from, counted from 0; -1 for none.
    int num = 0;
    std::string name;
    std::string descr;
    // The profile text of that user file.
    std::string props;
    bool hasPics = false;
    // 1 while marked for deletion in the list being edited.
    int tag = 0;
};
