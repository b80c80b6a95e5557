#pragma once

namespace kvtest {

// Makes SQLite's default file layer ask the disk's room (fnd::DiskRoom) before each write, so
// that a test's full disk fails a database write as a full disk does: SQLITE_FULL. Installed
// once for the whole test program, for the connections opened after it.
void useDiskRoomForSqlite();

}  // namespace kvtest
