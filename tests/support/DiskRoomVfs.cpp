/*
 * Puts a layer between SQLite and the system's file access so that tests can make the disk run
 * full. Opening a file creates a wrapper around a real one, and the wrapper's methods pass their
 * work on to it. Only writes are treated differently: growth beyond the file's end must be granted
 * by DiskRoom, and a shortfall ends in SQLITE_FULL. useDiskRoomForSqlite must run before the
 * connections that should be limited are opened.
 */
#include "tests/support/DiskRoomVfs.h"

#include <sqlite3.h>

#include <algorithm>

#include "Platform/foundation/DiskRoom.h"

namespace kvtest {

namespace {

// SQLite sees only the base, which must stay the first member for the casts between the two types
// to hold. The real file is allocated apart because its size is known only at run time.
struct RoomFile {
    sqlite3_file base;
    sqlite3_file* real;
};

// Set while the layer is being built, before roomOpen can be reached.
sqlite3_vfs* realVfs = nullptr;

sqlite3_file* realOf(sqlite3_file* file) {
    return reinterpret_cast<RoomFile*>(file)->real;
}

int roomClose(sqlite3_file* file) {
    sqlite3_file* real = realOf(file);
    const int rc = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
    // SQLite manages the wrapper's memory but does not know of this block, so it is freed here,
    // after the real close.
    sqlite3_free(real);
    return rc;
}
int roomRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    return realOf(f)->pMethods->xRead(realOf(f), buffer, amount, offset);
}
// Only what goes past the file's end takes room; a write given part of it writes that part,
// as the system does, and fails for room.
int roomWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    sqlite3_int64 size = 0;
    // If the size can't be read, the write is treated as starting at the end, so all of it needs
    // room.
    if (realOf(f)->pMethods->xFileSize(realOf(f), &size) != SQLITE_OK) size = offset;
    // For a file of 80 bytes, 100 bytes written at offset 50 overlap it by 30 and ask room for 70.
    // If 20 are granted, 50 bytes are written. An offset past the end gives a negative difference,
    // which the clamp turns into 0.
    const sqlite3_int64 within = std::clamp<sqlite3_int64>(size - offset, 0, amount);
    const auto granted = static_cast<int>(within + static_cast<sqlite3_int64>(fnd::DiskRoom::room(
                                                       static_cast<std::size_t>(amount - within))));
    if (granted == amount) return realOf(f)->pMethods->xWrite(realOf(f), buffer, amount, offset);
    // The result is not needed, since the caller is told the disk is full either way.
    if (granted > 0) realOf(f)->pMethods->xWrite(realOf(f), buffer, granted, offset);
    return SQLITE_FULL;
}
int roomTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return realOf(f)->pMethods->xTruncate(realOf(f), size);
}
int roomSync(sqlite3_file* f, int flags) {
    return realOf(f)->pMethods->xSync(realOf(f), flags);
}
int roomFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return realOf(f)->pMethods->xFileSize(realOf(f), size);
}
int roomLock(sqlite3_file* f, int level) {
    return realOf(f)->pMethods->xLock(realOf(f), level);
}
int roomUnlock(sqlite3_file* f, int level) {
    return realOf(f)->pMethods->xUnlock(realOf(f), level);
}
int roomCheckReservedLock(sqlite3_file* f, int* out) {
    return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
}
int roomFileControl(sqlite3_file* f, int op, void* arg) {
    return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
}
int roomSectorSize(sqlite3_file* f) {
    return realOf(f)->pMethods->xSectorSize(realOf(f));
}
int roomDeviceCharacteristics(sqlite3_file* f) {
    return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
}
int roomShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return realOf(f)->pMethods->xShmMap(realOf(f), page, size, extend, out);
}
int roomShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
}
void roomShmBarrier(sqlite3_file* f) {
    realOf(f)->pMethods->xShmBarrier(realOf(f));
}
int roomShmUnmap(sqlite3_file* f, int deleteFlag) {
    return realOf(f)->pMethods->xShmUnmap(realOf(f), deleteFlag);
}
int roomFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return realOf(f)->pMethods->xFetch(realOf(f), offset, amount, out);
}
int roomUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return realOf(f)->pMethods->xUnfetch(realOf(f), offset, page);
}

// Version 3 promises SQLite the shared-memory and fetch methods too, so the real file must offer
// them for the forwarding to work.
const sqlite3_io_methods roomMethods = {
    3,
    roomClose,
    roomRead,
    roomWrite,
    roomTruncate,
    roomSync,
    roomFileSize,
    roomLock,
    roomUnlock,
    roomCheckReservedLock,
    roomFileControl,
    roomSectorSize,
    roomDeviceCharacteristics,
    roomShmMap,
    roomShmLock,
    roomShmBarrier,
    roomShmUnmap,
    roomFetch,
    roomUnfetch,
};

int roomOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* room = reinterpret_cast<RoomFile*>(file);
    // A null method table tells SQLite not to close this file if the open fails.
    room->base.pMethods = nullptr;
    room->real = static_cast<sqlite3_file*>(sqlite3_malloc(realVfs->szOsFile));
    if (!room->real) return SQLITE_NOMEM;
    // The block is not zeroed, and the checks below read this pointer even after a failed open.
    room->real->pMethods = nullptr;
    const int rc = realVfs->xOpen(realVfs, name, room->real, flags, outFlags);
    if (rc != SQLITE_OK || !room->real->pMethods) {
        // A failed open can still leave methods set, and then the file has to be closed before its
        // memory goes.
        if (room->real->pMethods) room->real->pMethods->xClose(room->real);
        sqlite3_free(room->real);
        return rc == SQLITE_OK ? SQLITE_CANTOPEN : rc;
    }
    // Set last, so SQLite can call the wrapper's methods only once a real file stands behind them.
    room->base.pMethods = &roomMethods;
    return SQLITE_OK;
}

}  // namespace

// Repeated calls do nothing more, because both statics are initialised once. The static storage
// also keeps the record alive for as long as SQLite refers to it.
void useDiskRoomForSqlite() {
    static sqlite3_vfs vfs = [] {
        realVfs = sqlite3_vfs_find(nullptr);
        // Starts as a copy, so apart from opening, the system's own functions stay in use.
        sqlite3_vfs room = *realVfs;
        // SQLite reserves this many bytes per file, so it must be the wrapper's size, not the real
        // file's.
        room.szOsFile = sizeof(RoomFile);
        room.zName = "kvtest-diskroom";
        room.pAppData = nullptr;
        room.pNext = nullptr;
        room.xOpen = roomOpen;
        return room;
    }();
    // The 1 makes this the default, so connections that name no VFS go through it.
    static const bool registered = sqlite3_vfs_register(&vfs, 1) == SQLITE_OK;
    (void)registered;
}

}  // namespace kvtest
