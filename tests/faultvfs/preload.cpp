// The fault-injecting VFS for another process: preloaded into it (LD_PRELOAD), it becomes the
// default VFS before main when LX_FAULT_WRITE_AT, LX_FAULT_SYNC_AT or LX_FAULT_LOCK_AT gives the
// n-th write, sync or write lock to fail; at exit it writes to the file LX_FAULT_REPORT "1" when
// the planned failure happened, "0" otherwise, so that the test knows whether it was hit.
#include "faultvfs.h"

#include <cstdio>
#include <cstdlib>

namespace {

int number(const char *name)
{
    const char *v = std::getenv(name);
    return v ? std::atoi(v) : 0;
}

__attribute__((constructor)) void planFromEnvironment()
{
    faultvfs::Plan p;
    p.failWriteAt = number("LX_FAULT_WRITE_AT");
    p.failSyncAt = number("LX_FAULT_SYNC_AT");
    p.failLockAt = number("LX_FAULT_LOCK_AT");
    if (p.failWriteAt <= 0 && p.failSyncAt <= 0 && p.failLockAt <= 0)
        return;
    faultvfs::install();
    faultvfs::set(p);
}

__attribute__((destructor)) void report()
{
    const char *path = std::getenv("LX_FAULT_REPORT");
    if (!path)
        return;
    if (std::FILE *f = std::fopen(path, "w")) {
        std::fputs(faultvfs::plan().failed ? "1" : "0", f);
        std::fclose(f);
    }
}

} // namespace
