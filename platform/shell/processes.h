// The running processes and the modules of this process, read from /proc.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace lx::shell {

// The file names (without folder) of the shared objects and the executable mapped into this
// process, each once; empty when /proc/self/maps cannot be read.
[[nodiscard]] QStringList loadedModules();

// The executable names of the other processes (not this one) that can be seen: the file name of
// /proc/PID/exe where it can be read, else of the first command-line argument, else the kernel's
// short name (comm). Processes that end while they are listed are skipped.
[[nodiscard]] QStringList otherProcessNames();

// The file name of this process's executable.
[[nodiscard]] QString currentExecutableName();

// The process id of the tracer (a debugger) attached to this process, 0 when none, nullopt when
// /proc/self/status cannot be read.
[[nodiscard]] std::optional<int> tracerPid();

} // namespace lx::shell
