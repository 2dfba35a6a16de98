// The LxCtrl tooltip members: thin calls into the shared tooltip window of the controls.
#include "kit/controls/tooltip.h"
#include "kit/library/lxctrl.h"

namespace LxKit {

void LxCtrl::LxToolTip(const QString &vstrTip, qint16 veisTip, QWidget *objParent)
{
    LxKit::LxToolTip(vstrTip, veisTip, objParent);
}

void LxCtrl::LxToolTipPos(const QString &vstrTip, qint16 veisTip, QWidget *objParent, const lx::Variant &vlngLeft,
                          const lx::Variant &vlngTop)
{
    LxKit::LxToolTipPos(vstrTip, veisTip, objParent, vlngLeft, vlngTop);
}

void LxCtrl::LxToolTipRefresh(const QString &vstrTip, qint16 veisTip, qint32 vlngLeft, qint32 vlngTop)
{
    LxKit::LxToolTipRefresh(vstrTip, veisTip, vlngLeft, vlngTop);
}

} // namespace LxKit
