#include "platform/widgets/twips.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace lx::widgets {

double logicalDpi()
{
    if (const QScreen *s = QGuiApplication::primaryScreen())
        return s->logicalDotsPerInch() > 0 ? s->logicalDotsPerInch() : 96.0;
    return 96.0;
}

int twipsToPixels(int twips)
{
    return static_cast<int>(std::lround(twips * logicalDpi() / 1440.0));
}

int pixelsToTwips(int pixels)
{
    return static_cast<int>(std::lround(pixels * 1440.0 / logicalDpi()));
}

} // namespace lx::widgets
