// Two layer editors in two processes saving different structures of one job database at the
// same time, over and over: every save either lands whole or is reported as failed with the
// engine's lock error; no layer is lost, none is reported saved that is not.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

// The layers of a structure as "code:thickness" in Strato order, read with plain SQLite.
QStringList layersOf(const QString &file, int code)
{
    QStringList out;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {u"<cannot open>"_s};
    }
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "SELECT CodMateriale, Spessore FROM Strati WHERE Codice = ? ORDER BY Strato", -1, &st, nullptr);
    sqlite3_bind_int(st, 1, code);
    while (sqlite3_step(st) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))) + u':'
                   + QString::number(sqlite3_column_double(st, 1));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

} // namespace

class tst_LxkitConcurrent : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void twoEditorsSaveTheirStructures()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"job.db"_s);
        QVERIFY(QFile::copy(QStringLiteral(LX_SAMPLE_DB), file));
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
        const QStringList before1 = layersOf(file, 1);
        const QStringList before2 = layersOf(file, 2);
        QVERIFY(!before1.isEmpty() && !before2.isEmpty());

        // Each editor sets the thickness of its first layer to the round's number and saves.
        constexpr int Rounds = 6;
        struct Writer
        {
            int code = 0;
            int round = 0;
            int saved = 0;         // the last round reported saved
            QStringList problems;
            QProcess *process = nullptr;
        };
        Writer writers[2];
        writers[0].code = 1;
        writers[1].code = 2;
        int finished = 0;
        std::function<void(Writer &)> start = [&](Writer &w) {
            const QString script = dir.filePath(u"w%1_%2.script"_s.arg(w.code).arg(w.round));
            QFile f(script);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(u"[\"cell\",1,\"Spessore\",\"%1\"]\n[\"SaveStr\"]\n"_s.arg(100 + w.round).toUtf8());
            f.close();
            QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
            e.insert(u"LX_ARCHIVE_DIR"_s, dir.filePath(u"user"_s));
            w.process->setProcessEnvironment(e);
            w.process->start(QStringLiteral(LXKIT_PATH),
                             {u"strati"_s, u"--db"_s, file, u"--main"_s, u"Strutture"_s, u"--layers"_s, u"Strati"_s,
                              u"--code"_s, QString::number(w.code), u"--script"_s, script});
        };
        for (Writer &w : writers) {
            w.process = new QProcess(this);
            connect(w.process, &QProcess::finished, this, [&, pw = &w](int exitCode) {
                Writer &me = *pw;
                const QJsonObject o = QJsonDocument::fromJson(me.process->readAllStandardOutput()).object();
                const QJsonArray saves = o.value(u"saved"_s).toArray();
                const bool saved = !saves.isEmpty() && saves.last().toObject().value(u"result"_s).toBool();
                if (exitCode == 0 && saved) {
                    me.saved = me.round;
                } else {
                    // A refused save names the lock among its Error events.
                    bool lockReported = false;
                    for (const QJsonValue &ev : o.value(u"events"_s).toArray()) {
                        const int n = ev.toObject().value(u"number"_s).toInt();
                        if (ev.toObject().value(u"event"_s).toString() == u"Error"_s
                            && (n == 3008 || n == 3045 || n == 3260 || n == 3218 || n == 3186 || n == 3211))
                            lockReported = true;
                    }
                    if (!lockReported)
                        me.problems << u"round %1: exit %2, not saved and no lock error: %3"_s.arg(me.round).arg(exitCode)
                                           .arg(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)).left(600));
                }
                if (++me.round < Rounds)
                    start(me);
                else
                    ++finished;
            });
        }
        for (Writer &w : writers)
            start(w);
        QTRY_COMPARE_WITH_TIMEOUT(finished, 2, 300000);
        for (const Writer &w : writers) {
            QVERIFY2(w.problems.isEmpty(), qPrintable(w.problems.join(u'\n')));
            // The structure holds the last save reported, whole: its first layer as that round
            // set it, the others as they were.
            QStringList expected = w.code == 1 ? before1 : before2;
            expected[0] = expected[0].section(u':', 0, 0) + u':' + QString::number(100 + w.saved);
            QCOMPARE(layersOf(file, w.code), expected);
        }
    }
};

QTEST_GUILESS_MAIN(tst_LxkitConcurrent)
#include "tst_lxkit_concurrent.moc"
