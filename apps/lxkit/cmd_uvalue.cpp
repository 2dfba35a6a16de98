// lxkit uvalue: the thermal and hygrometric calculation of one layered structure, read from a job
// database's layer table or from a CSV file, with its section optionally drawn into a PNG.
#include "cli.h"
#include "layerjob.h"

#include "platform/core/error.h"

#include <cstdio>

namespace lxkit {

namespace {

int intOption(const QString &option, const QString &text, int low, int high)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok || v < low || v > high)
        throw UsageError(QStringLiteral("%1 expects a whole number from %2 to %3: %4").arg(option, QString::number(low), QString::number(high), text));
    return v;
}

} // namespace

int cmdUvalue(Args &args)
{
    QString db, table, password, csv, png;
    std::optional<qint32> code;
    int structType = LxKit::Muro;
    bool internal = false, rivestimento = false, horizontal = false, numbers = false;
    int size = 400;
    int mark = 0;   // layer number 1..n, 0 none
    bool pngOnly = false;
    while (!args.atEnd()) {
        const QString a = args.take();
        if (a == QLatin1String("--db"))
            db = args.value(a);
        else if (a == QLatin1String("--layers"))
            table = args.value(a);
        else if (a == QLatin1String("--code"))
            code = intOption(a, args.value(a), -2147483647, 2147483647);
        else if (a == QLatin1String("--password"))
            password = args.value(a);
        else if (a == QLatin1String("--csv"))
            csv = args.value(a);
        else if (a == QLatin1String("--structtype"))
            structType = intOption(a, args.value(a), 1, 3);
        else if (a == QLatin1String("--internal"))
            internal = true;
        else if (a == QLatin1String("--rivestimento"))
            rivestimento = true;
        else if (a == QLatin1String("--png"))
            png = args.value(a);
        else if (a == QLatin1String("--size"))
            size = intOption(a, args.value(a), 16, 8192), pngOnly = true;
        else if (a == QLatin1String("--horizontal"))
            horizontal = true, pngOnly = true;
        else if (a == QLatin1String("--numbers"))
            numbers = true, pngOnly = true;
        else if (a == QLatin1String("--mark"))
            mark = intOption(a, args.value(a), 1, 32767), pngOnly = true;
        else if (a == QLatin1String("--locale"))
            applyLocale(args.value(a));
        else if (a.startsWith(QLatin1String("--")))
            throw UsageError(QStringLiteral("unknown option: %1").arg(a));
        else
            throw UsageError(QStringLiteral("unexpected argument: %1").arg(a));
    }
    const bool fromDb = !db.isEmpty() || !table.isEmpty() || code.has_value() || !password.isEmpty();
    if (fromDb == !csv.isEmpty())
        throw UsageError(QStringLiteral("expects --db FILE --layers TABLE --code N, or --csv FILE"));
    if (fromDb && (db.isEmpty() || table.isEmpty() || !code))
        throw UsageError(QStringLiteral("--db needs --layers TABLE and --code N"));
    if (pngOnly && png.isEmpty())
        throw UsageError(QStringLiteral("--size, --horizontal, --numbers and --mark need --png FILE"));

    LxKit::MemoryLayerRows rows;
    if (fromDb) {
        loadLayersFromDb(rows, db, password, table, *code);
        if (rows.rowCount() == 0)
            throw lx::Error(lx::err::InvalidCall,
                            QStringLiteral("nessuno strato con Codice=%1 nella tabella %2").arg(*code).arg(table),
                            QStringLiteral("lxkit"));
    } else {
        loadLayersFromCsv(rows, csv);
    }
    // Bad numbers are refused before anything is computed, printed or drawn.
    checkLayerValues(rows);

    LxKit::LayerCalculation calc;
    calc.setStructType(structType);
    calc.setExternal(!internal);
    calc.setRivestimento(rivestimento);
    const bool computed = calc.Redraw(rows);
    if (!png.isEmpty())
        drawSectionPng(calc, png, size, !horizontal, numbers, mark - 1);
    std::printf("%s\n", uvalueJson(calc, rows, computed).toUtf8().constData());
    return 0;
}

} // namespace lxkit
