// lxkit uvalue: the thermal and hygrometric calculation of one layered structure, read from a job
// database's layer table or from a CSV file, with its section optionally drawn into a PNG.
#include "cli.h"
#include "layerjob.h"

#include "platform/core/error.h"

#include <cstdio>

namespace lxkit {

int cmdUvalue(Args &args)
{
    LayerSource::declare(args);
    args.addOption({QStringLiteral("rivestimento")}, QStringLiteral("Row 1 is a floor covering, left out of the upward panel transmittance."));
    args.addOption({QStringLiteral("locale")}, QStringLiteral("The locale of the texts, e.g. it_IT (default: LX_LOCALE, else the environment)."), QStringLiteral("L"));
    args.addOption({QStringLiteral("png")}, QStringLiteral("Draws the section into this PNG file as the layer editor does."), QStringLiteral("FILE"));
    args.addOption({QStringLiteral("size")}, QStringLiteral("With --png: the side of the square picture in pixels, 16 to 8192 (default 400)."), QStringLiteral("PX"));
    args.addOption({QStringLiteral("horizontal")}, QStringLiteral("With --png: the layers as horizontal bands."));
    args.addOption({QStringLiteral("numbers")}, QStringLiteral("With --png: the layer numbers on the section."));
    args.addOption({QStringLiteral("mark")}, QStringLiteral("With --png: marks layer N, counted from 1."), QStringLiteral("N"));
    args.parse();
    LayerSource source;
    QString png;
    bool rivestimento = false, horizontal = false, numbers = false;
    int size = 400;
    int mark = 0;   // layer number 1..n, 0 none
    bool pngOnly = false;
    while (!args.atEnd()) {
        const QString a = args.take();
        if (source.take(a, args))
            continue;
        if (a == QLatin1String("--rivestimento"))
            rivestimento = true;
        else if (a == QLatin1String("--png"))
            png = args.value(a);
        else if (a == QLatin1String("--size"))
            size = wholeOption(a, args.value(a), 16, 8192), pngOnly = true;
        else if (a == QLatin1String("--horizontal"))
            horizontal = true, pngOnly = true;
        else if (a == QLatin1String("--numbers"))
            numbers = true, pngOnly = true;
        else if (a == QLatin1String("--mark"))
            mark = wholeOption(a, args.value(a), 1, 32767), pngOnly = true;
        else if (a == QLatin1String("--locale"))
            applyLocale(args.value(a));
        else if (args.isOption())
            throw UsageError(QStringLiteral("unknown option: %1").arg(a));
        else
            throw UsageError(QStringLiteral("unexpected argument: %1").arg(a));
    }
    if (pngOnly && png.isEmpty())
        throw UsageError(QStringLiteral("--size, --horizontal, --numbers and --mark need --png FILE"));

    LxKit::MemoryLayerRows rows;
    source.load(rows);

    LxKit::LayerCalculation calc;
    calc.setStructType(source.structType);
    calc.setExternal(!source.internal);
    calc.setRivestimento(rivestimento);
    const bool computed = calc.Redraw(rows);
    if (!png.isEmpty())
        drawSectionPng(calc, png, size, !horizontal, numbers, mark - 1);
    std::printf("%s\n", uvalueJson(calc, rows, computed).toUtf8().constData());
    return 0;
}

} // namespace lxkit
