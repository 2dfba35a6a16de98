// lxkit pattern: the hatch preview of one code (the layer editor's material preview) as a PNG.
#include "cli.h"

#include "kit/layers/ulxpattern.h"
#include "platform/core/error.h"
#include "platform/gfx/picturebox.h"

#include <cstdio>

namespace lxkit {

// Renders the hatch preview of one material code to a PNG. The arguments are read by hand. -o or
// --out names the file, and --size sets the side, which must parse and lie in 16..8192. The first
// non-option is the code, and any further one is a usage error. A ulxPattern is set up square with
// no border, a 2400 scale and no scale border, then cleared and given the code. Its picture box
// surface is written to the PNG, and the path is printed.
int cmdPattern(Args &args)
{
    args.addOption({QStringLiteral("o"), QStringLiteral("out")}, QStringLiteral("Writes the picture to this PNG file."), QStringLiteral("FILE.png"));
    args.addOption({QStringLiteral("size")}, QStringLiteral("The side of the square picture in pixels, 16 to 8192 (default 200)."), QStringLiteral("PX"));
    args.addPositional(QStringLiteral("CODE"), QStringLiteral("The hatch code of a material."));
    // Lets a code that starts with a dash be read as CODE.
    args.setDashPositionals(true);
    args.parse();
    QString code, out;
    bool haveCode = false;
    int size = 200;
    while (!args.atEnd()) {
        const QString a = args.take();
        if (a == QLatin1String("-o") || a == QLatin1String("--out")) {
            out = args.value(a);
        } else if (a == QLatin1String("--size")) {
            const QString v = args.value(a);
            bool ok = false;
            size = v.toInt(&ok);
            if (!ok || size < 16 || size > 8192)
                throw UsageError(QStringLiteral("--size expects a whole number from 16 to 8192: %1").arg(v));
        } else if (args.isOption()) {
            throw UsageError(QStringLiteral("unknown option: %1").arg(a));
        } else if (!haveCode) {
            code = a;
            haveCode = true;
        } else {
            throw UsageError(QStringLiteral("unexpected argument: %1").arg(a));
        }
    }
    if (!haveCode)
        throw UsageError(QStringLiteral("expects a hatch CODE"));
    if (out.isEmpty())
        throw UsageError(QStringLiteral("expects -o FILE.png"));

    // The material preview of the layer editor: a 2400-unit square, no margin, vertical strips.
    LxKit::ulxPattern pattern;
    pattern.setBorderStyle(0);
    pattern.resize(size, size);
    pattern.setScaleSize(2400);
    pattern.setScaleBorder(0);
    pattern.Cls();
    pattern.setSymbol(code);
    writePngFile(pattern.PictureBox()->surface().image(), out);
    std::printf("%s\n", out.toUtf8().constData());
    return 0;
}

} // namespace lxkit
