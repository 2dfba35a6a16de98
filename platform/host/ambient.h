// The host's ambient mode: user mode (the application runs) or design mode (the control sits in
// a designer), process-wide with an optional override per object and its children.
#pragma once

#include <QtGlobal>

#include <optional>

QT_BEGIN_NAMESPACE
class QObject;
QT_END_NAMESPACE

namespace lx::host {

// The process-wide mode: true for user mode (the initial state), false for design mode.
[[nodiscard]] bool userMode();
void setUserMode(bool user);

// The mode of an object: the override of the object or of its nearest parent that has one,
// else the process-wide mode. nullptr gives the process-wide mode.
[[nodiscard]] bool userMode(const QObject *object);
// Sets (or with nullopt removes) the override of an object; it applies to its children too.
void setUserMode(QObject *object, std::optional<bool> user);

} // namespace lx::host
