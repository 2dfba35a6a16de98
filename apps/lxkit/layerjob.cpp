#include "layerjob.h"

#include "cli.h"

#include "kit/layers/ulxpattern.h"
#include "platform/core/error.h"
#include "platform/core/numread.h"
#include "platform/db/engine.h"
#include "platform/gfx/picturebox.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace lxkit {

namespace {

// The layer-record key that a column name stands for (without regard to case), or "".
QString layerKeyOf(const QString &name)
{
    for (const QString &key : LxKit::layerKeys())
        if (key.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return key;
    return QString();
}

QString jsonNumber(float v)
{
    if (!std::isfinite(v))
        return QStringLiteral("null");
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return QString::fromLatin1(buf, r.ptr - buf);
}

} // namespace

QString jsonString(const QString &text)
{
    const QByteArray doc = QJsonDocument(QJsonArray{QJsonValue(text)}).toJson(QJsonDocument::Compact);
    // "[" + the string literal + "]"
    return QString::fromUtf8(doc.mid(1, doc.size() - 2));
}

void loadLayersFromDb(LxKit::MemoryLayerRows &rows, const QString &file, const QString &password,
                      const QString &table, qint32 code)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_ ]*$"));
    if (!plain.match(table).hasMatch())
        throw UsageError(QStringLiteral("not a table name: %1").arg(table));
    auto ws = lx::db::Engine::instance().Workspaces(lx::Variant(std::int32_t{0}));
    const QString connect = password.isEmpty()
        ? QString()
        : QStringLiteral(";") + lx::db::connectAttribute(QStringLiteral("PWD"), password);
    auto db = ws->OpenDatabase(file, false, true, connect);
    try {
        auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM [%1] WHERE Codice=%2 ORDER BY Strato")
                                        .arg(table, QString::number(code)),
                                    lx::db::dbOpenForwardOnly);
        QList<QPair<int, QString>> fields;
        for (int i = 0; i < rs->FieldCount(); ++i) {
            const QString key = layerKeyOf(rs->Fields(i).Name());
            if (!key.isEmpty() && key != QLatin1String("RV"))
                fields << qMakePair(i, key);
        }
        while (!rs->Eof()) {
            LxKit::MemoryLayerRows::Row row;
            for (const auto &[index, key] : std::as_const(fields))
                row.insert(key, rs->Fields(index).Value());
            rows.appendRow(row);
            rs->MoveNext();
        }
        rs->Close();
    } catch (...) {
        db->Close();
        throw;
    }
    db->Close();
}

void checkLayerValues(const LxKit::LayerRows &rows)
{
    static const QRegularExpression plainNumber(
        QStringLiteral(R"(^\s*[-+]?(\d+([.,]\d*)?|[.,]\d+)([eE][-+]?\d+)?\s*$)"));
    for (int r = 1; r <= rows.rowCount(); ++r) {
        const lx::Variant code = rows.cell(r, QStringLiteral("CodMateriale"));
        const QString layer = QStringLiteral("strato %1 (%2)")
                                  .arg(r)
                                  .arg(code.isString() ? code.toString().simplified() : QString());
        for (const char *key : {"Spessore", "Conduttivita", "MassaVol", "Permeanza50", "CapacitaTerm"}) {
            const lx::Variant v = rows.cell(r, QString::fromLatin1(key));
            if (v.isEmpty() || v.isNull())
                continue;
            double number = 0;
            QString shown;
            if (v.isString()) {
                shown = v.toString().simplified();
                if (shown.isEmpty())
                    continue;
                if (!plainNumber.match(shown).hasMatch())
                    throw lx::Error(lx::err::TypeMismatch,
                                    QStringLiteral("%1, %2: non è un numero (%3)").arg(layer, QLatin1String(key), shown),
                                    QStringLiteral("lxkit"));
                number = lx::valComma(v);
            } else if (v.isNumber()) {
                number = v.toDouble();
                shown = v.toString();
            } else {
                throw lx::Error(lx::err::TypeMismatch,
                                QStringLiteral("%1, %2: non è un numero").arg(layer, QLatin1String(key)),
                                QStringLiteral("lxkit"));
            }
            // Thickness, conductivity, density and vapour resistance factor are never below 0.
            if (number < 0)
                throw lx::Error(lx::err::InvalidCall,
                                QStringLiteral("%1, %2: valore negativo (%3)").arg(layer, QLatin1String(key), shown),
                                QStringLiteral("lxkit"));
        }
    }
}

void loadLayersFromCsv(LxKit::MemoryLayerRows &rows, const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw UsageError(QStringLiteral("cannot read the CSV file: %1").arg(path));
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    QString headerLine = in.readLine();
    if (headerLine.startsWith(QChar(0xFEFF)))
        headerLine.remove(0, 1);
    const QStringList header = csvRecord(headerLine);
    QStringList keys;
    int strato = -1;
    for (qsizetype i = 0; i < header.size(); ++i) {
        const QString name = header.at(i).trimmed();
        if (name.compare(QLatin1String("Strato"), Qt::CaseInsensitive) == 0) {
            strato = static_cast<int>(i);
            keys << QString();
            continue;
        }
        const QString key = layerKeyOf(name);
        if (key.isEmpty())
            throw UsageError(QStringLiteral("%1: unknown layer field: %2").arg(path, name));
        keys << key;
    }
    QList<QPair<double, LxKit::MemoryLayerRows::Row>> read;
    int lineNo = 1;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        ++lineNo;
        if (line.trimmed().isEmpty())
            continue;
        const QStringList cells = csvRecord(line);
        if (cells.size() > keys.size())
            throw UsageError(QStringLiteral("%1: line %2 has more fields than the header").arg(path, QString::number(lineNo)));
        LxKit::MemoryLayerRows::Row row;
        double order = read.size();
        for (qsizetype i = 0; i < cells.size(); ++i) {
            if (i == strato)
                order = lx::valComma(lx::Variant(cells.at(i)));
            else
                row.insert(keys.at(i), lx::Variant(cells.at(i)));
        }
        read << qMakePair(order, row);
    }
    std::stable_sort(read.begin(), read.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &[order, row] : std::as_const(read))
        rows.appendRow(row);
}

QString uvalueJson(const LxKit::LayerCalculation &calc, const LxKit::LayerRows &rows, bool computed)
{
    QString out;
    out += QStringLiteral("{\"Thickness\":") + jsonString(calc.Thickness());
    out += QStringLiteral(",\"Trasmittanza\":") + jsonNumber(calc.Trasmittanza());
    out += QStringLiteral(",\"MassaSup\":") + jsonNumber(calc.MassaSup());
    out += QStringLiteral(",\"Permeanza95\":") + jsonNumber(calc.Permeanza95());
    out += QStringLiteral(",\"TrasmPannUp\":") + jsonNumber(calc.TrasmPannUp());
    out += QStringLiteral(",\"TrasmPannDown\":") + jsonNumber(calc.TrasmPannDown());
    out += QStringLiteral(",\"computed\":") + (computed ? QStringLiteral("true") : QStringLiteral("false"));
    out += QStringLiteral(",\"rows\":[");
    for (int r = 1; r <= rows.rowCount(); ++r) {
        if (r > 1)
            out += QLatin1Char(',');
        out += QLatin1Char('{');
        bool first = true;
        for (const char *key : {"CodMateriale", "MassaVol", "Conduttivita", "RV"}) {
            const QString k = QString::fromLatin1(key);
            if (!first)
                out += QLatin1Char(',');
            first = false;
            out += jsonString(k) + QLatin1Char(':') + jsonString(LxKit::layerCellText(k, rows.cell(r, k)));
        }
        out += QLatin1Char('}');
    }
    out += QStringLiteral("]}");
    return out;
}

void drawSectionPng(const LxKit::LayerCalculation &calc, const QString &path, int size, bool vertical,
                    bool numbers, int mark)
{
    LxKit::ulxPattern pattern;
    pattern.setBorderStyle(0);
    pattern.resize(size, size);
    pattern.setScaleSize(500);
    pattern.setScaleBorder(50);
    pattern.setVertical(vertical);
    pattern.setNumbers(numbers);
    pattern.Cls();
    QStringList codes = calc.codes();
    QList<double> thicknesses = calc.thicknesses();
    if (codes.isEmpty())
        pattern.Cls();
    else
        pattern.DrawLayers(codes, thicknesses, static_cast<qint16>(std::clamp(mark, -1, 32767)));
    writePngFile(pattern.PictureBox()->surface().image(), path);
}

int wholeOption(const QString &option, const QString &text, int low, int high)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok || v < low || v > high)
        throw UsageError(QStringLiteral("%1 expects a whole number from %2 to %3: %4").arg(option, QString::number(low), QString::number(high), text));
    return v;
}

void LayerSource::declare(Args &args)
{
    args.addOption({QStringLiteral("db")}, QStringLiteral("Reads the layers from this job database (with --layers and --code)."), QStringLiteral("FILE"));
    args.addOption({QStringLiteral("layers")}, QStringLiteral("The layer table of the job database."), QStringLiteral("TABLE"));
    args.addOption({QStringLiteral("code")}, QStringLiteral("The structure's Codice in the layer table."), QStringLiteral("N"));
    args.addOption({QStringLiteral("password")}, QStringLiteral("The job database's password."), QStringLiteral("P"));
    args.addOption({QStringLiteral("csv")}, QStringLiteral("Reads the layers from this CSV file, its header naming layer-record keys."), QStringLiteral("FILE"));
    args.addOption({QStringLiteral("structtype")}, QStringLiteral("1 wall (default), 2 floor, 3 ceiling."), QStringLiteral("1|2|3"));
    args.addOption({QStringLiteral("internal")}, QStringLiteral("The second face is not outdoors."));
}

bool LayerSource::take(const QString &a, Args &args)
{
    if (a == QLatin1String("--db"))
        db = args.value(a);
    else if (a == QLatin1String("--layers"))
        table = args.value(a);
    else if (a == QLatin1String("--code"))
        code = wholeOption(a, args.value(a), -2147483647, 2147483647);
    else if (a == QLatin1String("--password"))
        password = args.value(a);
    else if (a == QLatin1String("--csv"))
        csv = args.value(a);
    else if (a == QLatin1String("--structtype"))
        structType = wholeOption(a, args.value(a), 1, 3);
    else if (a == QLatin1String("--internal"))
        internal = true;
    else
        return false;
    return true;
}

void LayerSource::load(LxKit::MemoryLayerRows &rows) const
{
    const bool fromDb = !db.isEmpty() || !table.isEmpty() || code.has_value() || !password.isEmpty();
    if (fromDb == !csv.isEmpty())
        throw UsageError(QStringLiteral("expects --db FILE --layers TABLE --code N, or --csv FILE"));
    if (fromDb && (db.isEmpty() || table.isEmpty() || !code))
        throw UsageError(QStringLiteral("--db needs --layers TABLE and --code N"));
    if (fromDb) {
        loadLayersFromDb(rows, db, password, table, *code);
        if (rows.rowCount() == 0)
            throw lx::Error(lx::err::InvalidCall,
                            QStringLiteral("nessuno strato con Codice=%1 nella tabella %2").arg(QString::number(*code), table),
                            QStringLiteral("lxkit"));
    } else {
        loadLayersFromCsv(rows, csv);
    }
    // Bad numbers are refused before anything is computed, printed or drawn.
    checkLayerValues(rows);
}

} // namespace lxkit
