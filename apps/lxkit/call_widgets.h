// lxkit call: the configured lists, grids and trees. Controls passed as {"$widget":KIND,"id":NAME}
// (created offscreen on first use), the members that take them, and the script commands that
// show and drive a control: $dump, $png, $click, $select and $on (the host's event answers).
#pragma once

#include "kit/library/lxctrl.h"
#include "platform/core/variant.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <functional>
#include <optional>
#include <vector>

namespace lxkit {

// One call as cmd_call holds it: arguments (written back for the by-reference ones), the
// omitted ones, the result, or a result that is JSON of its own.
struct WidgetCall
{
    std::vector<lx::Variant> &args;
    std::vector<bool> &missing;
    lx::Variant &result;
    std::optional<QJsonValue> &json;
    LxKit::LxCtrl &ctrl;
    LxKit::DbPtr db;
};
using WidgetMember = std::function<void(WidgetCall &)>;

// A member of the lists, grids and trees or a widget command; empty when the name is neither.
[[nodiscard]] WidgetMember widgetMember(const QString &name);
// The control of {"$widget":KIND,"id":NAME,...}; UsageError for an unknown kind or options.
[[nodiscard]] lx::Variant widgetArgument(const QJsonObject &description);
// A control as {"$widget":KIND,"id":NAME}; nullopt when the value is not a control.
[[nodiscard]] std::optional<QJsonValue> widgetJson(const lx::Variant &value);
// The host events raised since the last call (then forgotten).
[[nodiscard]] QJsonArray takeWidgetEvents();
// Deletes every control; called before the application object goes.
void clearWidgets();

} // namespace lxkit
