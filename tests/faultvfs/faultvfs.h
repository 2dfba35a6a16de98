// A test-only SQLite VFS over the default one that fails the n-th write, sync or lock of a
// database or journal file, to prove that a write path leaves the old content whole when the
// disk fails part-way. Installed as the default VFS of the process, so every connection that
// the engine (or any library in the process) opens goes through it.
#pragma once

namespace faultvfs {

struct Plan
{
    int failWriteAt = 0;  // the n-th xWrite fails with SQLITE_IOERR_WRITE (0: never)
    int failSyncAt = 0;   // the n-th xSync fails with SQLITE_IOERR_FSYNC (0: never)
    int failLockAt = 0;   // the n-th xLock to a write lock fails with SQLITE_BUSY (0: never)
    // Counted since the plan was set.
    int writes = 0;
    int syncs = 0;
    int locks = 0;
    bool failed = false;  // a planned failure happened
};

// Registers the VFS as the process default (once).
void install();
// The plan in force; set() replaces it and resets the counters.
Plan &plan();
void set(const Plan &p);

} // namespace faultvfs
