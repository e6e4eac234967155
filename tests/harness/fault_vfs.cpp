/*
 * Puts a thin layer between SQLite and its default VFS that can end the process or refuse writes
 * at a chosen call. installFaultVfs registers the layer as the new default, and files opened from
 * then on pass their calls through it to the real ones. armFault sets the counting going; each
 * write, and for a kill each sync, is then counted before it is passed on. The state is global, so
 * one fault at a time applies to all files of the process.
 */
#include "fault_vfs.h"

#include <sqlite3.h>

#include <cstring>
#include <unistd.h>

namespace tijorix::harness {

namespace {

sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_vfs;
Fault g_fault = Fault::none;
long g_at = 0;
long g_calls = 0;
bool g_armed = false;

struct ShimFile {
    // Must stay the first member: SQLite holds a pointer to it, and realOf casts that back to
    // ShimFile.
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* realOf(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f)->real; }

// True when this write must fail as a full disk.
bool countWrite() {
    if (!g_armed) return false;
    const long n = ++g_calls;
    // The process ends before the write is passed on, so with k = 3 two calls have taken effect.
    // _exit runs no destructors, and nothing is closed or tidied up.
    if (g_fault == Fault::kill && n == g_at) _exit(kExitKilled);
    return g_fault == Fault::diskFull && n >= g_at;
}

void countSync() {
    // Syncs are left out for a full disk, so there k numbers writes alone.
    if (!g_armed || g_fault != Fault::kill) return;
    if (++g_calls == g_at) _exit(kExitKilled);
}

int shimClose(sqlite3_file* f) { return realOf(f)->pMethods->xClose(realOf(f)); }
int shimRead(sqlite3_file* f, void* buf, int amt, sqlite3_int64 off) {
    return realOf(f)->pMethods->xRead(realOf(f), buf, amt, off);
}
int shimWrite(sqlite3_file* f, const void* buf, int amt, sqlite3_int64 off) {
    if (countWrite()) return SQLITE_FULL;
    return realOf(f)->pMethods->xWrite(realOf(f), buf, amt, off);
}
int shimTruncate(sqlite3_file* f, sqlite3_int64 size) { return realOf(f)->pMethods->xTruncate(realOf(f), size); }
int shimSync(sqlite3_file* f, int flags) {
    countSync();
    return realOf(f)->pMethods->xSync(realOf(f), flags);
}
int shimFileSize(sqlite3_file* f, sqlite3_int64* size) { return realOf(f)->pMethods->xFileSize(realOf(f), size); }
int shimLock(sqlite3_file* f, int l) { return realOf(f)->pMethods->xLock(realOf(f), l); }
int shimUnlock(sqlite3_file* f, int l) { return realOf(f)->pMethods->xUnlock(realOf(f), l); }
int shimCheckReservedLock(sqlite3_file* f, int* out) {
    return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
}
int shimFileControl(sqlite3_file* f, int op, void* arg) {
    return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
}
int shimSectorSize(sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); }
int shimDeviceCharacteristics(sqlite3_file* f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); }
int shimShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return realOf(f)->pMethods->xShmMap(realOf(f), page, size, extend, out);
}
int shimShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
}
void shimShmBarrier(sqlite3_file* f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); }
int shimShmUnmap(sqlite3_file* f, int deleteFlag) { return realOf(f)->pMethods->xShmUnmap(realOf(f), deleteFlag); }
int shimFetch(sqlite3_file* f, sqlite3_int64 off, int amt, void** out) {
    return realOf(f)->pMethods->xFetch(realOf(f), off, amt, out);
}
int shimUnfetch(sqlite3_file* f, sqlite3_int64 off, void* p) {
    return realOf(f)->pMethods->xUnfetch(realOf(f), off, p);
}

const sqlite3_io_methods g_methods = {
    3,
    shimClose,
    shimRead,
    shimWrite,
    shimTruncate,
    shimSync,
    shimFileSize,
    shimLock,
    shimUnlock,
    shimCheckReservedLock,
    shimFileControl,
    shimSectorSize,
    shimDeviceCharacteristics,
    shimShmMap,
    shimShmLock,
    shimShmBarrier,
    shimShmUnmap,
    shimFetch,
    shimUnfetch,
};

int shimOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    auto* p = reinterpret_cast<ShimFile*>(f);
    // The real file lies directly behind the shim, in the one block SQLite allocates by szOsFile.
    p->real = reinterpret_cast<sqlite3_file*>(p + 1);
    // SQLite calls xClose when pMethods is set, so it stays null until the real open has
    // succeeded.
    p->base.pMethods = nullptr;
    const int rc = g_real->xOpen(g_real, name, p->real, flags, outFlags);
    if (rc == SQLITE_OK && p->real->pMethods) p->base.pMethods = &g_methods;
    return rc;
}

}  // namespace

void installFaultVfs() {
    // A second pass would find the shim itself as the default, and its open would then call itself
    // without end.
    if (g_real) return;
    g_real = sqlite3_vfs_find(nullptr);
    std::memcpy(&g_vfs, g_real, sizeof(sqlite3_vfs));
    g_vfs.zName = "tijorix_fault";
    g_vfs.szOsFile = static_cast<int>(sizeof(ShimFile)) + g_real->szOsFile;
    g_vfs.xOpen = shimOpen;
    g_vfs.pNext = nullptr;
    // The 1 makes it the default, so code that names no VFS uses it without change.
    sqlite3_vfs_register(&g_vfs, 1);
}

void armFault(Fault fault, long k) {
    g_fault = fault;
    g_at = k;
    g_calls = 0;
    g_armed = true;
}

void disarmFault() { g_armed = false; }

long faultCalls() { return g_calls; }

}  // namespace tijorix::harness
