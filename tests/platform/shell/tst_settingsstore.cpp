// Tests of the settings store: values by type and name, keys, removal, refused key names, and
// writers in two processes at once losing nothing.
#include "platform/shell/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using lx::Variant;
using lx::shell::Hive;
using lx::shell::SettingsStore;

Q_DECLARE_METATYPE(lx::Variant)

namespace {

const QString Key = u"Software\\Lx\\Prova"_s;

} // namespace

class tst_SettingsStore : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_root;

private Q_SLOTS:
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        QVERIFY(m_root->isValid());
        SettingsStore::setRoot(m_root->path());
    }
    void cleanup()
    {
        SettingsStore::setRoot(QString());
        m_root.reset();
    }

    void valuesRoundTrip_data()
    {
        QTest::addColumn<Variant>("written");
        QTest::addColumn<Variant>("read");
        QTest::newRow("text") << Variant(u"Rossi & C."_s) << Variant(u"Rossi & C."_s);
        QTest::newRow("text up to its first NUL") << Variant(u"ab\0cd"_s) << Variant(u"ab"_s);
        QTest::newRow("empty text") << Variant(QString()) << Variant(QString());
        QTest::newRow("long") << Variant(std::int32_t(-7)) << Variant(std::int32_t(-7));
        QTest::newRow("integer as a 32-bit number") << Variant(std::int16_t(2029)) << Variant(std::int32_t(2029));
        QTest::newRow("boolean as a number") << Variant(true) << Variant(std::int32_t(-1));
        QTest::newRow("byte") << Variant(std::uint8_t(200)) << Variant(std::int32_t(200));
    }
    void valuesRoundTrip()
    {
        QFETCH(Variant, written);
        QFETCH(Variant, read);
        QVERIFY(SettingsStore::setValue(Hive::CurrentUser, Key, u"Nome"_s, written));
        QCOMPARE(SettingsStore::value(Hive::CurrentUser, Key, u"Nome"_s), read);
        // Names and keys without regard to case; the other hive is apart.
        QCOMPARE(SettingsStore::value(Hive::CurrentUser, Key.toUpper(), u"NOME"_s), read);
        QCOMPARE(SettingsStore::value(Hive::LocalMachine, Key, u"Nome"_s), Variant::null());
    }

    void unstorableValuesChangeNothing()
    {
        QVERIFY(SettingsStore::setValue(Hive::CurrentUser, Key, u"Anno"_s, Variant(std::int32_t(2029))));
        QVERIFY(!SettingsStore::setValue(Hive::CurrentUser, Key, u"Anno"_s, Variant(2.5)));
        QVERIFY(!SettingsStore::setValue(Hive::CurrentUser, Key, u"Anno"_s, Variant::null()));
        QVERIFY(!SettingsStore::setValue(Hive::CurrentUser, u"Software\\..\\x"_s, u"Anno"_s, Variant(std::int32_t(1))));
        QVERIFY(!SettingsStore::setValue(Hive::CurrentUser, u"Software\\a/b"_s, u"Anno"_s, Variant(std::int32_t(1))));
        QCOMPARE(SettingsStore::value(Hive::CurrentUser, Key, u"Anno"_s), Variant(std::int32_t(2029)));
        QCOMPARE(SettingsStore::valueNames(Hive::CurrentUser, Key), QStringList{u"Anno"_s});
    }

    void keysAndRemoval()
    {
        QVERIFY(!SettingsStore::keyExists(Hive::CurrentUser, Key));
        QVERIFY(SettingsStore::setValue(Hive::CurrentUser, Key + u"\\Figlia"_s, u"A"_s, Variant(u"1"_s)));
        QVERIFY(SettingsStore::setValue(Hive::CurrentUser, Key, u"B"_s, Variant(u"2"_s)));
        QVERIFY(SettingsStore::keyExists(Hive::CurrentUser, Key));
        QCOMPARE(SettingsStore::subKeys(Hive::CurrentUser, Key), QStringList{u"figlia"_s});
        QVERIFY(SettingsStore::removeValue(Hive::CurrentUser, Key, u"b"_s));
        QVERIFY(!SettingsStore::removeValue(Hive::CurrentUser, Key, u"b"_s));
        QCOMPARE(SettingsStore::value(Hive::CurrentUser, Key, u"B"_s), Variant::null());
        QVERIFY(SettingsStore::removeKey(Hive::CurrentUser, Key));
        QVERIFY(!SettingsStore::keyExists(Hive::CurrentUser, Key + u"\\Figlia"_s));
        QVERIFY(!SettingsStore::removeKey(Hive::CurrentUser, Key));
        QVERIFY(!SettingsStore::removeKey(Hive::CurrentUser, QString()));   // never the whole hive
    }

    void writtenFileIsWholeJson()
    {
        // Every write replaces the file whole: what is on disk is always a complete document.
        for (int i = 0; i < 20; ++i)
            QVERIFY(SettingsStore::setValue(Hive::CurrentUser, Key, u"V%1"_s.arg(i), Variant(std::int32_t(i))));
        QDir folder(m_root->path() + u"/HKCU/software/lx/prova"_s);
        QFile f(folder.filePath(u"values.json"_s));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(doc.object().size(), 20);
        // No temporary file is left beside it.
        QCOMPARE(folder.entryList(QDir::Files), QStringList{u"values.json"_s});
    }

    void concurrentWritersLoseNothing()
    {
        // Two processes write distinct values into the same key at once: each read-modify-write
        // holds the store's lock, so that no process writes over the other's values.
        constexpr int Count = 150;
        QProcess a, b;
        const QStringList common{m_root->path(), Key};
        a.start(QStringLiteral(SETTINGS_WRITER), common + QStringList{u"a"_s, QString::number(Count)});
        b.start(QStringLiteral(SETTINGS_WRITER), common + QStringList{u"b"_s, QString::number(Count)});
        QVERIFY(a.waitForFinished(240000));
        QVERIFY(b.waitForFinished(240000));
        QCOMPARE(a.exitCode(), 0);
        QCOMPARE(b.exitCode(), 0);
        const QStringList names = SettingsStore::valueNames(Hive::CurrentUser, Key);
        QCOMPARE(names.size(), 2 * Count);
        for (int i = 0; i < Count; ++i) {
            QCOMPARE(SettingsStore::value(Hive::CurrentUser, Key, u"a%1"_s.arg(i)), Variant(std::int32_t(i)));
            QCOMPARE(SettingsStore::value(Hive::CurrentUser, Key, u"b%1"_s.arg(i)), Variant(std::int32_t(i)));
        }
    }
};

QTEST_GUILESS_MAIN(tst_SettingsStore)
#include "tst_settingsstore.moc"
