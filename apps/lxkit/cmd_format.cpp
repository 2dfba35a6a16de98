// lxkit format VALUE PATTERN: the value formatter from the command line.
#include "cli.h"

#include "platform/core/format.h"

#include <cstdio>

namespace lxkit {

int cmdFormat(Args &args)
{
    QStringList positional;
    QString type;
    while (!args.atEnd()) {
        const QString a = args.take();
        if (a == QLatin1String("--type"))
            type = args.value(a);
        else if (a == QLatin1String("--locale"))
            applyLocale(args.value(a));
        else if (a.startsWith(QLatin1String("--")))
            throw UsageError(QStringLiteral("unknown option: %1").arg(a));
        else
            positional << a;
    }
    if (positional.size() != 2)
        throw UsageError(QStringLiteral("expects VALUE and PATTERN"));
    const lx::Variant value = parseValue(positional.at(0), type);
    const QString text = lx::format(value, positional.at(1));
    std::printf("%s\n", text.toUtf8().constData());
    return 0;
}

} // namespace lxkit
