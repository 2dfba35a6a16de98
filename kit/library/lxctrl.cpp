#include "kit/library/lxctrl.h"

#include "kit/library/modctrl.h"

namespace LxKit {

LxCtrl::LxCtrl(QObject *parent)
    : QObject(parent)
{
}

LxCtrl::~LxCtrl() = default;

QString LxCtrl::MsgTitle() const
{
    return mod::msgTitle();
}

void LxCtrl::setMsgTitle(const QString &title)
{
    mod::msgTitle() = title;
}

void LxCtrl::Message(const QString &vstrMess, const QString &vstrStile, const std::optional<lx::Variant> &vvntTitle)
{
    mod::MessShow(vstrMess, vstrStile, vvntTitle ? std::optional<QString>(vvntTitle->toString()) : std::nullopt);
}

int LxCtrl::MessErr(const lx::Error &vobjErr, const std::optional<lx::Variant> &vstrFunction)
{
    return mod::ErrReport(vobjErr, vstrFunction ? std::optional<QString>(vstrFunction->toString()) : std::nullopt);
}

} // namespace LxKit
