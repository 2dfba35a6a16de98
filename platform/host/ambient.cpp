#include "platform/host/ambient.h"

#include <QObject>
#include <QVariant>

namespace lx::host {

namespace {

bool g_userMode = true;

// A dynamic property keeps the override with the object, so it ends with the object.
constexpr char OverrideProperty[] = "_lx_userMode";

} // namespace

bool userMode()
{
    return g_userMode;
}

void setUserMode(bool user)
{
    g_userMode = user;
}

bool userMode(const QObject *object)
{
    for (const QObject *o = object; o; o = o->parent()) {
        const QVariant v = o->property(OverrideProperty);
        if (v.isValid())
            return v.toBool();
    }
    return g_userMode;
}

void setUserMode(QObject *object, std::optional<bool> user)
{
    if (!object)
        return;
    object->setProperty(OverrideProperty, user ? QVariant(*user) : QVariant());
}

} // namespace lx::host
