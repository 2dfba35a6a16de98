// Tests of the INI reader and writer: values found without regard to case, the file's layout,
// comments, line ends and encoding kept byte for byte, texts an INI file cannot hold refused,
// and a failed write leaving the old file.
#include "platform/shell/inifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using lx::shell::IniFile;

namespace {

QString visible(QString text)
{
    return text.replace(u"\r"_s, u"<CR>"_s).replace(u"\n"_s, u"<LF>"_s);
}

const QByteArray Sample = "; impostazioni del programma\r\n"
                          "[Percorsi]\r\n"
                          "Programmi = /opt/lx   \r\n"
                          "  Dati=\"/srv/dati\"\r\n"
                          "\r\n"
                          "# altro commento\r\n"
                          "[Utente]\r\n"
                          "Nome=Rossi\r\n";

} // namespace

class tst_IniFile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            return {};
        return path;
    }
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private Q_SLOTS:
    void values_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");   // null: missing
        QTest::newRow("blanks around the value removed") << u"Percorsi"_s << u"Programmi"_s << u"/opt/lx"_s;
        QTest::newRow("section and key without case") << u"PERCORSI"_s << u"programmi"_s << u"/opt/lx"_s;
        QTest::newRow("indented key, quotes taken off") << u"percorsi"_s << u"DATI"_s << u"/srv/dati"_s;
        QTest::newRow("key of another section not seen") << u"Utente"_s << u"Programmi"_s << QString();
        QTest::newRow("missing section") << u"Nessuna"_s << u"Nome"_s << QString();
        QTest::newRow("comment is not a key") << u"Percorsi"_s << u"# altro commento"_s << QString();
    }
    void values()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        IniFile ini;
        QVERIFY(ini.load(write(u"values.ini"_s, Sample)));
        const auto v = ini.value(section, key);
        QCOMPARE(v.has_value(), !expected.isNull());
        if (v)
            QCOMPARE(*v, expected);
    }

    void setValueKeepsLayout_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("existing key keeps its spelling and blanks")
            << u"percorsi"_s << u"PROGRAMMI"_s << u"/usr/lx"_s
            << QByteArray(Sample).replace("Programmi = /opt/lx   ", "Programmi = /usr/lx");
        QTest::newRow("new key after the section's last entry, before blank and comment lines")
            << u"Percorsi"_s << u"Manuali"_s << u"/opt/man"_s
            << QByteArray(Sample).replace("\"/srv/dati\"\r\n", "\"/srv/dati\"\r\nManuali=/opt/man\r\n");
        QTest::newRow("new key in the last section")
            << u"Utente"_s << u"Codice"_s << u"42"_s << Sample + "Codice=42\r\n";
        QTest::newRow("new section at the end with the file's line ends")
            << u"Stampa"_s << u"Copie"_s << u"2"_s << Sample + "[Stampa]\r\nCopie=2\r\n";
        QTest::newRow("empty value") << u"Utente"_s << u"Nome"_s << QString()
                                     << QByteArray(Sample).replace("Nome=Rossi", "Nome=");
    }
    void setValueKeepsLayout()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, expected);
        const QString path = write(u"layout.ini"_s, Sample);
        QVERIFY(IniFile::writeValue(path, section, key, value));
        QCOMPARE(visible(QString::fromUtf8(read(path))), visible(QString::fromUtf8(expected)));
        QCOMPARE(IniFile::readValue(path, section, key).value_or(u"<missing>"_s), value);
    }

    void refusesWhatCannotBeReadBack_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("line break in the value") << u"A"_s << u"k"_s << u"uno\r\ndue"_s;
        QTest::newRow("lone LF in the value") << u"A"_s << u"k"_s << u"uno\ndue"_s;
        QTest::newRow("= in the key") << u"A"_s << u"k=v"_s << u"x"_s;
        QTest::newRow("empty key") << u"A"_s << u"  "_s << u"x"_s;
        QTest::newRow("key that is a comment") << u"A"_s << u";k"_s << u"x"_s;
        QTest::newRow("] in the section") << u"A]B"_s << u"k"_s << u"x"_s;
        QTest::newRow("line break in the section") << u"A\nB"_s << u"k"_s << u"x"_s;
    }
    void refusesWhatCannotBeReadBack()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const QString path = write(u"refused.ini"_s, Sample);
        QString why;
        QVERIFY(!IniFile::writeValue(path, section, key, value, &why));
        QVERIFY(!why.isEmpty());
        QCOMPARE(read(path), Sample);
    }

    void encodings_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("Latin-1 file stays Latin-1")
            << QByteArray("[A]\nk=citt\xE0\n") << u"perch\u00E9"_s << QByteArray("[A]\nk=perch\xE9\n");
        QTest::newRow("Latin-1 file with a text beyond Latin-1 becomes UTF-8")
            << QByteArray("[A]\nk=1\nj=citt\xE0\n") << u"\u20AC 5"_s << QByteArray("[A]\nk=\xE2\x82\xAC 5\nj=citt\xC3\xA0\n");
        QTest::newRow("UTF-8 byte-order mark kept")
            << QByteArray("\xEF\xBB\xBF[A]\nk=1\n") << u"2"_s << QByteArray("\xEF\xBB\xBF[A]\nk=2\n");
        QTest::newRow("no final line end stays without one")
            << QByteArray("[A]\nk=1") << u"2"_s << QByteArray("[A]\nk=2");
        QTest::newRow("empty file") << QByteArray() << u"2"_s << QByteArray("[A]\nk=2\n");
        QTest::newRow("mixed line ends kept line by line")
            << QByteArray("[A]\r\nk=1\nj=2\r\n") << u"2"_s << QByteArray("[A]\r\nk=2\nj=2\r\n");
        QTest::newRow("a key added after a last line without line end ends the file")
            << QByteArray("[A]\r\nj=1") << u"2"_s << QByteArray("[A]\r\nj=1\r\nk=2");
        QTest::newRow("a second byte-order mark is text and kept")
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF;\n[A]\nk=1\n") << u"2"_s << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF;\n[A]\nk=2\n");
        QTest::newRow("byte-order mark before Latin-1 text kept")
            << QByteArray("\xEF\xBB\xBF[A]\nk=citt\xE0\n") << u"2"_s << QByteArray("\xEF\xBB\xBF[A]\nk=2\n");
    }
    void encodings()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        const QString path = write(u"enc.ini"_s, before);
        QVERIFY(IniFile::writeValue(path, u"A"_s, u"k"_s, value));
        QCOMPARE(read(path), after);
        QCOMPARE(IniFile::readValue(path, u"a"_s, u"K"_s).value_or(QString()), value);
    }

    void missingFileIsCreated()
    {
        const QString path = m_dir.filePath(u"nuovo.ini"_s);
        QVERIFY(!QFile::exists(path));
        QVERIFY(!IniFile::readValue(path, u"A"_s, u"k"_s).has_value());
        QVERIFY(IniFile::writeValue(path, u"A"_s, u"k"_s, u"v"_s));
        QCOMPARE(read(path), QByteArray("[A]\nk=v\n"));
    }

    void failedWriteLeavesTheOldFile()
    {
        // A folder in the file's place: the document cannot be written over it.
        const QString path = m_dir.filePath(u"cartella.ini"_s);
        QVERIFY(QDir().mkpath(path));
        QString why;
        QVERIFY(!IniFile::writeValue(path, u"A"_s, u"k"_s, u"v"_s, &why));
        QVERIFY(!why.isEmpty());
        QVERIFY(QFileInfo(path).isDir());
        // A file under a missing folder is not created.
        const QString orphan = m_dir.filePath(u"manca/x.ini"_s);
        QVERIFY(!IniFile::writeValue(orphan, u"A"_s, u"k"_s, u"v"_s, &why));
        QVERIFY(!QFile::exists(orphan));
    }
};

QTEST_GUILESS_MAIN(tst_IniFile)
#include "tst_inifile.moc"
