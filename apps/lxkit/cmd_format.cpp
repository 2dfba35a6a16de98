// lxkit format VALUE PATTERN: the value formatter from the command line.
#include "cli.h"

#include "platform/core/format.h"

#include <cstdio>

namespace lxkit {

// Registers the format command's options, then reads the arguments itself. --type is kept for
// parsing, --locale is applied at once, any other option is a usage error, and every other word is
// collected as a positional. Exactly two positionals are required. The first becomes a variant
// through parseValue with the given type. lx::format formats it with the second as the pattern,
// and the result is printed as one UTF-8 line. Returns 0 whenever nothing throws.
int cmdFormat(Args &args)
{
    args.addOption({QStringLiteral("type")}, QStringLiteral("Reads VALUE as this type: double, single, long, date, string, boolean or currency (default: a number, else a date, else text)."), QStringLiteral("TYPE"));
    args.addOption({QStringLiteral("locale")}, QStringLiteral("Formats in this locale, e.g. it_IT (default: LX_LOCALE, else the environment)."), QStringLiteral("L"));
    args.addPositional(QStringLiteral("VALUE"), QStringLiteral("The value: numbers with a point, dates as yyyy-mm-dd[ hh:nn:ss]; it may start with a dash (-5)."));
    args.addPositional(QStringLiteral("PATTERN"), QStringLiteral("The format pattern, e.g. \"#,##0.00\" or \"d mmmm yyyy\"."));
    // Lets VALUE start with a dash, as in -5, without it being taken for an option.
    args.setDashPositionals(true);
    args.parse();
    QStringList positional;
    QString type;
    while (!args.atEnd()) {
        const QString a = args.take();
        if (a == QLatin1String("--type"))
            type = args.value(a);
        else if (a == QLatin1String("--locale"))
            applyLocale(args.value(a));
        else if (args.isOption())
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
