// Black-box tests of lxkit chart: the picture, the report, the saved properties, and the exit
// codes and messages for bad specifications.
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// The kind of file at a path as stat sees it (S_IFREG, S_IFIFO, S_IFCHR ...); 0 when none.
unsigned fileKind(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode & S_IFMT;
}

} // namespace

class tst_LxkitChart : public QObject
{
    Q_OBJECT

private:
    struct Result
    {
        int code = -1;
        QString out;
        QString err;
    };

    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    QString writeChartJson(const QString &name, const QByteArray &json) const
    {
        QFile f(path(name));
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(json);
        return f.fileName();
    }

    // A run that has not ended within the time gives code -1 (and is stopped).
    Result run(const QStringList &args, int timeoutMs = 60000) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"XDG_RUNTIME_DIR"_s, m_dir.path());     // private to the user, as Qt wants
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(LXKIT_PATH), QStringList{u"chart"_s} + args);
        if (!p.waitForFinished(timeoutMs)) {
            p.kill();
            p.waitForFinished();
            return {};
        }
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    QJsonObject report(const QString &name) const
    {
        QFile f(path(name));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(f.readAll()).object();
    }

private Q_SLOTS:
    void drawsAndReports()
    {
        const QString chartFile = writeChartJson(u"line.json"_s, R"({
            "width": 400, "height": 300,
            "properties": {"TitleText": "Portata", "MinGridX": 2, "StartX": 1},
            "series": [{"data": [[1, 0, true], [10, 10], [5, 5, 0]], "DataThickness": 1, "LegendText": "Q"}]
        })");
        const Result r = run({chartFile, u"-o"_s, path(u"line.png"_s), u"--report"_s, path(u"line.report.json"_s)});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        const QImage image(path(u"line.png"_s));
        QCOMPARE(image.size(), QSize(400, 300));
        const QJsonObject rep = report(u"line.report.json"_s);
        QCOMPARE(rep.value(u"plot"_s).toObject(),
                 (QJsonObject{{u"left"_s, 60}, {u"top"_s, 30}, {u"right"_s, 375}, {u"bottom"_s, 235}}));
        QCOMPARE(rep.value(u"scaleValid"_s).toBool(), true);
        QCOMPARE(rep.value(u"gridValid"_s).toBool(), true);
        const QJsonObject props = rep.value(u"properties"_s).toObject();
        QCOMPARE(props.value(u"TitleText"_s).toString(), u"Portata"_s);
        // Applied in the store's order: StartX (which moves MinGridX) before MinGridX.
        QCOMPARE(props.value(u"StartX"_s).toDouble(), 1.0);
        QCOMPARE(props.value(u"MinGridX"_s).toDouble(), 2.0);
        QCOMPARE(props.value(u"ToolTipBackColor"_s).toDouble(), 2147483672.0);
        QCOMPARE(props.value(u"DataSeriesCount"_s).toInt(), 1);
        QVERIFY(!props.contains(u"GridXOnValues"_s));     // write-only
        const QJsonArray series = rep.value(u"series"_s).toArray();
        QCOMPARE(series.size(), 1);
        QCOMPARE(series[0].toObject().value(u"key"_s).toString(), u"Data01"_s);
        // 1..10 over 315 pixels: 35 pixels a unit.
        QCOMPARE(series[0].toObject().value(u"points"_s).toArray(),
                 (QJsonArray{QJsonArray{60, 235}, QJsonArray{375, 30}, QJsonArray{200, 132}}));
        QCOMPARE(image.pixelColor(200, 144), QColor(Qt::red));     // on the first segment
    }

    void autoscaleKeysAndFreeGrid()
    {
        const QString chartFile = writeChartJson(u"auto.json"_s, R"({
            "width": 500, "height": 400,
            "properties": {"AutoscaleRedraw": false, "GridYOnValues": true, "UserLabelGridYOn": true},
            "freeGridY": [0, 100, 200],
            "userLabelsY": ["basso", "medio", "alto"],
            "series": [{"data": [[2.3, 10], [7.6, 150]]}, {"data": [[0, 0]], "Visible": false}],
            "setKeys": [[1, "mandata"], [2, "mandata"]],
            "autoscale": [{"axis": "X", "allSeries": true, "allExtent": false, "mode": 0},
                          {"axis": "Y", "allSeries": true, "allExtent": true, "mode": 0}]
        })");
        const Result r = run({chartFile, u"-o"_s, path(u"auto.png"_s), u"--report"_s, path(u"auto.report.json"_s)});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.err.contains(u"Chiave duplicata"_s), qPrintable(r.err));
        QVERIFY(r.err.contains(u"LxChart"_s));
        const QJsonObject rep = report(u"auto.report.json"_s);
        const QJsonObject props = rep.value(u"properties"_s).toObject();
        QCOMPARE(props.value(u"StartX"_s).toDouble(), 2.0);
        QCOMPARE(props.value(u"EndX"_s).toDouble(), 8.0);
        QCOMPARE(props.value(u"NumStepGridX"_s).toInt(), 6);
        QCOMPARE(props.value(u"StartY"_s).toDouble(), 0.0);       // free values: 0 below 10
        QCOMPARE(props.value(u"EndY"_s).toDouble(), 200.0);
        QCOMPARE(props.value(u"NumStepGridY"_s).toInt(), 2);
        const QJsonArray series = rep.value(u"series"_s).toArray();
        QCOMPARE(series[0].toObject().value(u"key"_s).toString(), u"mandata"_s);
        QCOMPARE(series[1].toObject().value(u"key"_s).toString(), u"Data02"_s);
        // The invisible series was never drawn: its picture points are still zero.
        QCOMPARE(series[1].toObject().value(u"points"_s).toArray(), (QJsonArray{QJsonArray{0, 0}}));
    }

    void savedPropertiesRoundTrip()
    {
        const QString first = writeChartJson(u"save.json"_s, R"({
            "width": 300, "height": 200,
            "properties": {"TitleText": "Salvato", "StartX": 2.5, "EndX": 7.5, "GridColor": 2147483663, "Shadow": false}
        })");
        QCOMPARE(run({first, u"-o"_s, path(u"save.png"_s), u"--props-out"_s, path(u"save.props"_s)}).code, 0);
        QFile props(path(u"save.props"_s));
        QVERIFY(props.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(props.readAll());
        QVERIFY2(text.contains(u"StartX=String:2.5\n"_s), qPrintable(text));
        QVERIFY(text.contains(u"TitleText=String:Salvato\n"_s));
        QVERIFY(text.contains(u"Shadow=Boolean:False\n"_s));
        QVERIFY(text.contains(u"GridColor=Long:-2147483633\n"_s));
        QVERIFY(!text.contains(u"LeftBorder"_s));            // equal to its default
        QVERIFY(text.indexOf(u"StartX"_s) < text.indexOf(u"Shadow"_s));

        const QString second = writeChartJson(u"load.json"_s, R"({"width": 300, "height": 200, "properties": {"EndX": 9}})");
        const Result r = run({second, u"-o"_s, path(u"load.png"_s), u"--props-in"_s, path(u"save.props"_s),
                              u"--report"_s, path(u"load.report.json"_s)});
        QCOMPARE(r.code, 0);
        const QJsonObject p = report(u"load.report.json"_s).value(u"properties"_s).toObject();
        QCOMPARE(p.value(u"TitleText"_s).toString(), u"Salvato"_s);
        QCOMPARE(p.value(u"StartX"_s).toDouble(), 2.5);
        QCOMPARE(p.value(u"EndX"_s).toDouble(), 9.0);           // SPEC is applied after the bag
        QCOMPARE(p.value(u"GridColor"_s).toDouble(), 2147483663.0);
        QCOMPARE(p.value(u"Shadow"_s).toBool(), false);
    }

    void traceAndMouse()
    {
        const QString chartFile = writeChartJson(u"mouse.json"_s, R"({
            "width": 400, "height": 300,
            "series": [{"data": [[2, 3.5], [8, 8]]}],
            "trace": [{"op": "TraceLine", "vsngX1": 1, "vsngY1": 9, "vsngX2": 9, "vsngY2": 9, "vlngColor": 16711680},
                      {"op": "TraceText", "vstrText": "Q", "vsngX": 5, "vsngY": 1, "vintAlignText": 0, "vblnFramed": true},
                      {"op": "TracePolygon", "rudtVert": [[1, 1], [2, 2], [3, 1]]},
                      {"op": "TraceCircle", "vsngXCenter": 5, "vsngYCenter": 5, "vlngRadiusPic": 0, "vlngColor": 255}],
            "mouse": [{"move": [130, 163]}, {"move": [5, 5]}, {"press": [5, 5]}, {"press": [150, 150]},
                      {"dblclick": [5, 5]}]
        })");
        const Result r = run({chartFile, u"-o"_s, path(u"mouse.png"_s), u"--report"_s, path(u"mouse.report.json"_s)});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        const QImage image(path(u"mouse.png"_s));
        QCOMPARE(image.pixelColor(200, 50), QColor(Qt::blue));    // the traced line over the grid
        const QJsonObject m = report(u"mouse.report.json"_s).value(u"mouse"_s).toObject();
        QCOMPARE(m.value(u"MouseMove"_s).toInt(), 2);
        QCOMPARE(m.value(u"DblClick"_s).toInt(), 1);
        // Press on nothing, on the segment, then the two presses of the double click.
        QCOMPARE(m.value(u"OnSerieSelect"_s).toArray(), (QJsonArray{0, 1, 0, 0}));
        const QJsonArray moves = m.value(u"moves"_s).toArray();
        QCOMPARE(moves.size(), 2);
        const QJsonObject first = moves[0].toObject();
        QCOMPARE(first.value(u"CurrentX"_s).toDouble(), 2.0);
        QCOMPARE(first.value(u"CurrentY"_s).toDouble(), 3.5);
        const QJsonObject tip = first.value(u"toolTip"_s).toObject();
        QCOMPARE(tip.value(u"visible"_s).toBool(), true);
        QCOMPARE(tip.value(u"left"_s).toInt(), 133);                 // the node (123, 163) + 10
        QCOMPARE(tip.value(u"top"_s).toInt(), 173);
        QVERIFY(tip.value(u"width"_s).toInt() > 6);
        QVERIFY2(tip.value(u"text"_s).toString().startsWith(u"X =  2"_s), qPrintable(tip.value(u"text"_s).toString()));
        QCOMPARE(moves[1].toObject().value(u"toolTip"_s).toObject().value(u"visible"_s).toBool(), false);
    }

    void badSpecifications_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QString>("message");
        const QByteArray ok = R"({"width": 200, "height": 100})";
        QTest::newRow("unknown trace method") << QByteArray(R"({"width": 200, "height": 100, "trace": [{"op": "TraceArc"}]})") << QStringList{} << u"unknown method TraceArc"_s;
        QTest::newRow("trace argument missing") << QByteArray(R"({"width": 200, "height": 100, "trace": [{"op": "TraceLine", "vsngX1": 1}]})") << QStringList{} << u"trace[0].vsngY1 is missing"_s;
        QTest::newRow("trace unknown argument") << QByteArray(R"({"width": 200, "height": 100, "trace": [{"op": "TraceCircle", "vsngXCenter": 1, "vsngYCenter": 1, "vlngRadiusPic": 3, "vlngColor": 0, "raggio": 2}]})") << QStringList{} << u"unknown key in trace[0]: raggio"_s;
        QTest::newRow("polygon vertex not a pair") << QByteArray(R"({"width": 200, "height": 100, "trace": [{"op": "TracePolygon", "rudtVert": [[1, 2, 3]]}]})") << QStringList{} << u"expects [[x, y], ...]"_s;
        QTest::newRow("unknown mouse action") << QByteArray(R"({"width": 200, "height": 100, "mouse": [{"drag": [1, 2]}]})") << QStringList{} << u"unknown action drag"_s;
        QTest::newRow("mouse point not a pair") << QByteArray(R"({"width": 200, "height": 100, "mouse": [{"move": [1]}]})") << QStringList{} << u"mouse[0] expects [x, y]"_s;
        QTest::newRow("no output") << ok << QStringList{u"--no-o"_s} << u"unknown option"_s;
        QTest::newRow("not JSON") << QByteArray("{width: 1") << QStringList{} << u"not valid JSON"_s;
        QTest::newRow("not an object") << QByteArray("[1]") << QStringList{} << u"JSON object"_s;
        QTest::newRow("unknown key") << QByteArray(R"({"width": 200, "height": 100, "colour": 1})") << QStringList{} << u"unknown key in SPEC: colour"_s;
        QTest::newRow("missing width") << QByteArray(R"({"height": 100})") << QStringList{} << u"width expects a number"_s;
        QTest::newRow("zero height") << QByteArray(R"({"width": 200, "height": 0})") << QStringList{} << u"height expects a whole number"_s;
        QTest::newRow("unknown property") << QByteArray(R"({"width": 200, "height": 100, "properties": {"Colore": 1}})") << QStringList{} << u"unknown property: Colore"_s;
        QTest::newRow("read-only property") << QByteArray(R"({"width": 200, "height": 100, "properties": {"ControlWidth": 1}})") << QStringList{} << u"read-only"_s;
        QTest::newRow("text for a number") << QByteArray(R"({"width": 200, "height": 100, "properties": {"LeftBorder": "sessanta"}})") << QStringList{} << u"LeftBorder expects a number"_s;
        QTest::newRow("number for a boolean") << QByteArray(R"({"width": 200, "height": 100, "properties": {"Shadow": 1}})") << QStringList{} << u"Shadow expects true or false"_s;
        QTest::newRow("series without data") << QByteArray(R"({"width": 200, "height": 100, "series": [{"Visible": true}]})") << QStringList{} << u"series[0] has no data"_s;
        QTest::newRow("empty data") << QByteArray(R"({"width": 200, "height": 100, "series": [{"data": []}]})") << QStringList{} << u"has no nodes"_s;
        QTest::newRow("short node") << QByteArray(R"({"width": 200, "height": 100, "series": [{"data": [[1]]}]})") << QStringList{} << u"series[0].data[0] expects [x, y]"_s;
        QTest::newRow("unknown attribute") << QByteArray(R"({"width": 200, "height": 100, "series": [{"data": [[1, 2]], "Colour": 1}]})") << QStringList{} << u"unknown attribute in series[0]: Colour"_s;
        QTest::newRow("bad axis") << QByteArray(R"({"width": 200, "height": 100, "autoscale": [{"axis": "Z"}]})") << QStringList{} << u"autoscale[0].axis"_s;
        QTest::newRow("bad key pair") << QByteArray(R"({"width": 200, "height": 100, "setKeys": [[1]]})") << QStringList{} << u"[index, key]"_s;
    }
    void badSpecifications()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, extra);
        QFETCH(QString, message);
        const QString chartFile = writeChartJson(u"bad.json"_s, json);
        const QString out = path(u"bad.png"_s);
        QFile::remove(out);
        const QStringList args = extra.isEmpty() ? QStringList{chartFile, u"-o"_s, out} : QStringList{chartFile} + extra;
        const Result r = run(args);
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QCOMPARE(r.err.count(u'\n'), 1);
        QVERIFY(!QFile::exists(out));
    }

    void badArguments()
    {
        QCOMPARE(run({}).code, 2);
        const Result missing = run({path(u"nessuno.json"_s), u"-o"_s, path(u"x.png"_s)});
        QCOMPARE(missing.code, 2);
        QVERIFY(missing.err.contains(u"cannot read"_s));
        const QString chartFile = writeChartJson(u"noout.json"_s, R"({"width": 200, "height": 100})");
        QVERIFY(run({chartFile}).err.contains(u"expects -o OUT.png"_s));
    }

    void denseGridIsDrawn_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<double>("value");
        QTest::newRow("a million X steps") << u"NumStepGridX"_s << 1000000.0;
        QTest::newRow("every 32-bit X step") << u"NumStepGridX"_s << 2147483647.0;
        QTest::newRow("every 32-bit Y step") << u"NumStepGridY"_s << 2147483647.0;
        QTest::newRow("every 32-bit minor X step") << u"NumStepMinorGridX"_s << 2147483647.0;
        QTest::newRow("every 32-bit minor Y step") << u"NumStepMinorGridY"_s << 2147483647.0;
    }
    void denseGridIsDrawn()
    {
        // The count is kept; the drawing draws at most one grid line per pixel of the plot.
        QFETCH(QString, property);
        QFETCH(double, value);
        const QJsonObject spec{{u"width"_s, 400}, {u"height"_s, 300},
                               {u"properties"_s, QJsonObject{{property, value}}}};
        const QString chartFile = writeChartJson(u"dense.json"_s, QJsonDocument(spec).toJson());
        const Result r = run({chartFile, u"-o"_s, path(u"dense.png"_s), u"--report"_s, path(u"dense.report.json"_s)});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        QCOMPARE(report(u"dense.report.json"_s).value(u"properties"_s).toObject().value(property).toDouble(), value);
        const QImage image(path(u"dense.png"_s));
        QCOMPARE(image.size(), QSize(400, 300));
        // The grid ends stay where they are: the lines at x = 0 and 10, y = 0 and 10.
        QCOMPARE(image.pixel(60, 100) & 0xFFFFFF, 0u);               // the frame's left edge
        QCOMPARE(image.pixel(300, 132) & 0xFFFFFF, 0xC0C0C0u);       // a grid line in light grey
    }

    void largeSeriesIsReadWhole()
    {
        // Two hundred thousand nodes, each read and drawn at its place.
        constexpr int Count = 200000;
        QByteArray json = R"({"width": 400, "height": 300, "series": [{"MarkersOn": false, "data": [)";
        json.reserve(Count * 24);
        for (int i = 0; i < Count; ++i) {
            if (i)
                json += ',';
            json += '[' + QByteArray::number(10.0 * i / (Count - 1), 'g', 17) + ',' + QByteArray::number(i % 11)
                    + (i % 2 ? ",true]" : "]");
        }
        json += "]}]}";
        const QString chartFile = writeChartJson(u"large.json"_s, json);
        const Result r = run({chartFile, u"-o"_s, path(u"large.png"_s), u"--report"_s, path(u"large.report.json"_s)}, 240000);
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        const QJsonArray points = report(u"large.report.json"_s).value(u"series"_s).toArray().at(0).toObject()
                                      .value(u"points"_s).toArray();
        QCOMPARE(points.size(), Count);
        QCOMPARE(points.at(0).toArray(), (QJsonArray{60, 235}));
        QCOMPARE(points.at(Count - 1).toArray(), (QJsonArray{375, 71}));    // x = 10, y = 199999 % 11 = 8
        QCOMPARE(points.at(10).toArray().at(1).toInt(), 30);                // y = 10
    }

    void outputToAFifo()
    {
        // A FIFO given as -o is written into, never replaced by a regular file.
        const QString fifo = path(u"picture.fifo"_s);
        QFile::remove(fifo);
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QProcess reader;
        reader.start(u"cat"_s, {fifo});
        QVERIFY(reader.waitForStarted());
        const QString chartFile = writeChartJson(u"fifo.json"_s, R"({"width": 200, "height": 100})");
        const Result r = run({chartFile, u"-o"_s, fifo}, 30000);
        if (!reader.waitForFinished(10000))
            reader.kill();
        reader.waitForFinished();
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        QCOMPARE(fileKind(fifo), unsigned(S_IFIFO));
        const QByteArray png = reader.readAllStandardOutput();
        QVERIFY(png.startsWith("\x89PNG\r\n"));
        QCOMPARE(QImage::fromData(png).size(), QSize(200, 100));
    }

    void propertiesToAFifo()
    {
        // The saved properties go into a FIFO too, never a regular file in its place.
        const QString fifo = path(u"props.fifo"_s);
        QFile::remove(fifo);
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QProcess reader;
        reader.start(u"cat"_s, {fifo});
        QVERIFY(reader.waitForStarted());
        const QString chartFile = writeChartJson(u"props.json"_s, R"({"width": 200, "height": 100})");
        const Result r = run({chartFile, u"-o"_s, path(u"props.png"_s), u"--props-out"_s, fifo}, 30000);
        if (!reader.waitForFinished(10000))
            reader.kill();
        reader.waitForFinished();
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        QCOMPARE(fileKind(fifo), unsigned(S_IFIFO));
        QVERIFY(!reader.readAllStandardOutput().isEmpty());
    }

    void outputToADevice()
    {
        // /dev/null as the picture and the report: written into, still the device afterwards.
        QCOMPARE(fileKind(u"/dev/null"_s), unsigned(S_IFCHR));
        const QString chartFile = writeChartJson(u"null.json"_s, R"({"width": 200, "height": 100})");
        const Result r = run({chartFile, u"-o"_s, u"/dev/null"_s, u"--report"_s, u"/dev/null"_s});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        QCOMPARE(fileKind(u"/dev/null"_s), unsigned(S_IFCHR));
    }

    void outputToAFolderFails()
    {
        const QString chartFile = writeChartJson(u"folder.json"_s, R"({"width": 200, "height": 100})");
        QDir(m_dir.path()).mkpath(u"out.png"_s);
        const Result r = run({chartFile, u"-o"_s, path(u"out.png"_s)});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(u"error 75"_s), qPrintable(r.err));
        QVERIFY(QFileInfo(path(u"out.png"_s)).isDir());
    }

    void failuresOfTheOperation_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QString>("message");
        QTest::newRow("colour that cannot be resolved") << QByteArray(R"({"width": 200, "height": 100, "properties": {"GridColor": 2147483801}})") << QStringList{} << u"error 380"_s;
        QTest::newRow("unknown subdivision mode") << QByteArray(R"({"width": 200, "height": 100, "series": [{"data": [[1, 2]]}], "autoscale": [{"axis": "X", "mode": 5}]})") << QStringList{} << u"error 5"_s;
        QTest::newRow("grid without divisions") << QByteArray(R"({"width": 200, "height": 100, "properties": {"NumStepGridY": 0}})") << QStringList{} << u"error 11"_s;
        QTest::newRow("text alignment outside 0 to 8") << QByteArray(R"({"width": 200, "height": 100, "trace": [{"op": "TraceText", "vstrText": "a", "vsngX": 1, "vsngY": 1, "vintAlignText": 9}]})") << QStringList{} << u"error 5"_s;
        QTest::newRow("trace pen width 0") << QByteArray(R"({"width": 200, "height": 100, "trace": [{"op": "TraceLine", "vsngX1": 1, "vsngY1": 1, "vsngX2": 2, "vsngY2": 2, "vlngColor": 0, "vintThickness": 0}]})") << QStringList{} << u"error 380"_s;
        QTest::newRow("missing property bag") << QByteArray(R"({"width": 200, "height": 100})") << QStringList{u"--props-in"_s, u"/nonexistent/chart.props"_s} << u"error 53"_s;
    }
    void failuresOfTheOperation()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, extra);
        QFETCH(QString, message);
        const QString chartFile = writeChartJson(u"fail.json"_s, json);
        const QString out = path(u"fail.png"_s);
        QFile::remove(out);
        const Result r = run(QStringList{chartFile, u"-o"_s, out} + extra);
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY(!QFile::exists(out));
    }
};

QTEST_GUILESS_MAIN(tst_LxkitChart)
#include "tst_lxkit_chart.moc"
