#include "platform/host/propertybag.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <csignal>
#include <limits>

#include <sys/resource.h>

using namespace lx;
using namespace lx::host;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(lx::Variant)
Q_DECLARE_METATYPE(std::optional<lx::Variant>)
Q_DECLARE_METATYPE(lx::host::MemoryPropertyBag::Entry)

namespace {

using Entries = QList<MemoryPropertyBag::Entry>;

template <typename F>
int errorNumber(F &&f, QString *description = nullptr)
{
    try {
        f();
    } catch (const lx::Error &e) {
        if (description)
            *description = e.Description();
        return e.Number();
    }
    return 0;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Makes control characters and surrogates visible, for messages.
QString visible(const QString &text)
{
    QString out;
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.isSurrogate())
            out += u"<%1>"_s.arg(c.unicode(), 0, 16);
        else
            out += c;
    }
    return out;
}

QString describe(const Variant &v)
{
    QString text;
    try {
        text = v.toString();
    } catch (...) {
        text = u"?"_s;
    }
    return u"type %1 «%2»"_s.arg(int(v.type())).arg(visible(text));
}

// The entries of both lists: same names in the same order and identical values (same kind,
// same content).
void compareEntries(const Entries &got, const Entries &expected)
{
    QCOMPARE(got.size(), expected.size());
    for (qsizetype i = 0; i < got.size(); ++i) {
        QCOMPARE(visible(got.at(i).name), visible(expected.at(i).name));
        QVERIFY2(got.at(i).value.identical(expected.at(i).value),
                 qPrintable(got.at(i).name + u": "_s + describe(got.at(i).value) + u" instead of "_s
                            + describe(expected.at(i).value)));
    }
}

} // namespace

class tst_PropertyBag : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writeSkipsDefaults_data();
    void writeSkipsDefaults();
    void writingTheDefaultRemovesAnEntry();
    void namesIgnoreCaseAndKeepOrder();
    void writeErrors_data();
    void writeErrors();

    void typedNumbers_data();
    void typedNumbers();
    void typedText_data();
    void typedText();
    void typedBool_data();
    void typedBool();

    void fileForm_data();
    void fileForm();
    void fileRoundTrip();
    void decodeAccepts_data();
    void decodeAccepts();
    void decodeRejects_data();
    void decodeRejects();

    void loadErrorsKeepEntries_data();
    void loadErrorsKeepEntries();
    void saveErrors();
    void failedWriteLeavesOldFile();
};

void tst_PropertyBag::writeSkipsDefaults_data()
{
    QTest::addColumn<Variant>("value");
    QTest::addColumn<std::optional<Variant>>("defaultValue");
    QTest::addColumn<bool>("stored");

    using V = Variant;
    using D = std::optional<Variant>;
    QTest::newRow("long equal to its default") << V(std::int32_t(10)) << D(V(std::int32_t(10))) << false;
    QTest::newRow("long different from its default") << V(std::int32_t(11)) << D(V(std::int32_t(10))) << true;
    QTest::newRow("16-bit value equal to a 32-bit default") << V(std::int16_t(16)) << D(V(std::int32_t(16))) << false;
    QTest::newRow("single equal to an integer default") << V(10.0f) << D(V(std::int32_t(10))) << false;
    QTest::newRow("single with decimals") << V(2.5f) << D(V(std::int32_t(2))) << true;
    QTest::newRow("boolean equal") << V(true) << D(V(true)) << false;
    QTest::newRow("boolean different") << V(false) << D(V(true)) << true;
    QTest::newRow("colour equal") << V(std::int32_t(0x80000018u)) << D(V(std::int32_t(0x80000018u))) << false;
    QTest::newRow("text equal") << V(u"Arial"_s) << D(V(u"Arial"_s)) << false;
    QTest::newRow("text differing in case only") << V(u"arial"_s) << D(V(u"Arial"_s)) << true;
    QTest::newRow("text of a number against the number") << V(u"10"_s) << D(V(std::int32_t(10))) << true;
    QTest::newRow("empty text against an Empty default") << V(QString()) << D(V()) << true;
    QTest::newRow("date equal to the same serial") << V::date(45000.5) << D(V(45000.5)) << false;
    QTest::newRow("Null equal to Null") << V::null() << D(V::null()) << false;
    QTest::newRow("Null against zero") << V::null() << D(V(std::int32_t(0))) << true;
    QTest::newRow("zero without a default") << V(std::int32_t(0)) << D() << true;
    QTest::newRow("Empty without a default") << V() << D() << true;
    QTest::newRow("Nothing equal to Nothing") << V::nothing() << D(V::nothing()) << false;
}

void tst_PropertyBag::writeSkipsDefaults()
{
    QFETCH(Variant, value);
    QFETCH(std::optional<Variant>, defaultValue);
    QFETCH(bool, stored);

    MemoryPropertyBag bag;
    bag.writeProperty(u"Prop"_s, value, defaultValue);
    QCOMPARE(bag.contains(u"Prop"_s), stored);
    QCOMPARE(bag.count(), stored ? 1 : 0);
    const Variant marker(u"assente"_s);
    QVERIFY(bag.readProperty(u"Prop"_s, marker).identical(stored ? value : marker));
}

void tst_PropertyBag::writingTheDefaultRemovesAnEntry()
{
    MemoryPropertyBag bag;
    bag.writeProperty(u"BorderStyle"_s, std::int32_t(0), Variant(std::int32_t(1)));
    bag.writeProperty(u"Vertical"_s, false, Variant(true));
    QCOMPARE(bag.names(), (QStringList{u"BorderStyle"_s, u"Vertical"_s}));
    bag.writeProperty(u"borderstyle"_s, std::int32_t(1), Variant(std::int32_t(1)));
    QCOMPARE(bag.names(), QStringList{u"Vertical"_s});
    QCOMPARE(bag.readProperty(u"BorderStyle"_s, std::int32_t(1)), Variant(std::int32_t(1)));
}

void tst_PropertyBag::namesIgnoreCaseAndKeepOrder()
{
    MemoryPropertyBag bag;
    bag.writeProperty(u"BackColor"_s, std::int32_t(255));
    bag.writeProperty(u"ScaleSize"_s, 3000.5f);
    bag.writeProperty(u"Vertical"_s, false);
    QCOMPARE(bag.names(), (QStringList{u"BackColor"_s, u"ScaleSize"_s, u"Vertical"_s}));

    // Rewriting keeps the place and the first spelling.
    bag.writeProperty(u"BACKCOLOR"_s, std::int32_t(128));
    QCOMPARE(bag.names(), (QStringList{u"BackColor"_s, u"ScaleSize"_s, u"Vertical"_s}));
    QCOMPARE(bag.readProperty(u"backcolor"_s), Variant(std::int32_t(128)));
    QVERIFY(bag.contains(u"scalesize"_s));

    // A removed name that comes back goes to the end.
    bag.remove(u"BACKcolor"_s);
    QVERIFY(!bag.contains(u"BackColor"_s));
    bag.writeProperty(u"backColor"_s, std::int32_t(1));
    QCOMPARE(bag.names(), (QStringList{u"ScaleSize"_s, u"Vertical"_s, u"backColor"_s}));

    bag.remove(u"nonexistent"_s);
    QCOMPARE(bag.count(), 3);
    bag.clear();
    QCOMPARE(bag.count(), 0);
}

void tst_PropertyBag::writeErrors_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Variant>("value");
    QTest::addColumn<int>("error");

    QTest::newRow("empty name") << QString() << Variant(std::int32_t(1)) << 5;
    QTest::newRow("array") << u"Valori"_s << Variant::list({Variant(1.0), Variant(2.0)}) << 13;
    QTest::newRow("object") << u"Oggetto"_s << Variant::qobject(this) << 13;
}

void tst_PropertyBag::writeErrors()
{
    QFETCH(QString, name);
    QFETCH(Variant, value);
    QFETCH(int, error);

    MemoryPropertyBag bag;
    bag.writeProperty(u"Keep"_s, u"me"_s);
    QCOMPARE(errorNumber([&] { bag.writeProperty(name, value); }), error);
    QCOMPARE(bag.names(), QStringList{u"Keep"_s});
    QCOMPARE(bag.readProperty(u"Keep"_s), Variant(u"me"_s));
}

void tst_PropertyBag::typedNumbers_data()
{
    QTest::addColumn<std::optional<Variant>>("stored");   // nullopt: not stored
    QTest::addColumn<double>("asDouble");
    QTest::addColumn<float>("asSingle");
    QTest::addColumn<int>("asLong");
    QTest::addColumn<uint>("asColor");

    // Defaults used: double -1, single -1, long -1, colour 0xDEADBEEF.
    const uint dflt = 0xDEADBEEFu;
    using S = std::optional<Variant>;
    QTest::newRow("not stored") << S() << -1.0 << -1.0f << -1 << dflt;
    QTest::newRow("Empty") << S(Variant()) << -1.0 << -1.0f << -1 << dflt;
    QTest::newRow("Null") << S(Variant::null()) << -1.0 << -1.0f << -1 << dflt;
    QTest::newRow("long") << S(Variant(std::int32_t(42))) << 42.0 << 42.0f << 42 << 42u;
    QTest::newRow("single as text with a point") << S(Variant(u"2.5"_s)) << 2.5 << 2.5f << 2 << 2u;
    QTest::newRow("text rounding half to even") << S(Variant(u"3.5"_s)) << 3.5 << 3.5f << 4 << 4u;
    QTest::newRow("text with a comma stops there") << S(Variant(u"7,5"_s)) << 7.0 << 7.0f << 7 << 7u;
    QTest::newRow("text with trailing letters") << S(Variant(u"12 mm"_s)) << 12.0 << 12.0f << 12 << 12u;
    QTest::newRow("text without a leading number") << S(Variant(u"abc"_s)) << 0.0 << 0.0f << 0 << 0u;
    QTest::newRow("negative text") << S(Variant(u"-90"_s)) << -90.0 << -90.0f << -90 << 4294967206u;
    QTest::newRow("system colour as hexadecimal text")
        << S(Variant(u"&H80000018"_s)) << -2147483624.0 << -2147483624.0f << -2147483624 << 0x80000018u;
    QTest::newRow("system colour as a negative long")
        << S(Variant(std::int32_t(0x80000005u))) << -2147483643.0 << -2147483643.0f << -2147483643 << 0x80000005u;
    QTest::newRow("single value") << S(Variant(0.1f)) << double(0.1f) << 0.1f << 0 << 0u;
    QTest::newRow("double beyond a long") << S(Variant(3e9)) << 3e9 << 3e9f << -1 << 3000000000u;
    QTest::newRow("double beyond 32 bits") << S(Variant(5e9)) << 5e9 << 5e9f << -1 << dflt;
    QTest::newRow("double below a 32-bit colour") << S(Variant(-3e9)) << -3e9 << -3e9f << -1 << dflt;
    QTest::newRow("double beyond a single") << S(Variant(1e300)) << 1e300 << -1.0f << -1 << dflt;
    QTest::newRow("boolean true") << S(Variant(true)) << -1.0 << -1.0f << -1 << 0xFFFFFFFFu;
    QTest::newRow("error value") << S(Variant::error(7)) << -1.0 << -1.0f << -1 << dflt;
}

void tst_PropertyBag::typedNumbers()
{
    QFETCH(std::optional<Variant>, stored);
    QFETCH(double, asDouble);
    QFETCH(float, asSingle);
    QFETCH(int, asLong);
    QFETCH(uint, asColor);

    MemoryPropertyBag bag;
    if (stored)
        bag.writeProperty(u"Valore"_s, *stored);
    QCOMPARE(bag.readDouble(u"VALORE"_s, -1.0), asDouble);
    QCOMPARE(bag.readSingle(u"valore"_s, -1.0f), asSingle);
    QCOMPARE(bag.readLong(u"Valore"_s, -1), asLong);
    QCOMPARE(bag.readColor(u"Valore"_s, 0xDEADBEEFu), asColor);
}

void tst_PropertyBag::typedText_data()
{
    QTest::addColumn<std::optional<Variant>>("stored");
    QTest::addColumn<QString>("expected");   // default "predefinito"

    using S = std::optional<Variant>;
    QTest::newRow("not stored") << S() << u"predefinito"_s;
    QTest::newRow("Empty") << S(Variant()) << u"predefinito"_s;
    QTest::newRow("Null") << S(Variant::null()) << u"predefinito"_s;
    QTest::newRow("text kept as written") << S(Variant(u" 2.5 \n"_s)) << u" 2.5 \n"_s;
    QTest::newRow("empty text") << S(Variant(QString())) << QString();
    QTest::newRow("long") << S(Variant(std::int32_t(-7))) << u"-7"_s;
    QTest::newRow("single under the Italian locale") << S(Variant(2.5f)) << u"2,5"_s;
}

void tst_PropertyBag::typedText()
{
    QFETCH(std::optional<Variant>, stored);
    QFETCH(QString, expected);

    MemoryPropertyBag bag;
    if (stored)
        bag.writeProperty(u"Testo"_s, *stored);
    QCOMPARE(bag.readText(u"testo"_s, u"predefinito"_s), expected);
}

void tst_PropertyBag::typedBool_data()
{
    QTest::addColumn<std::optional<Variant>>("stored");
    QTest::addColumn<bool>("defaultValue");
    QTest::addColumn<bool>("expected");

    using S = std::optional<Variant>;
    QTest::newRow("not stored, default true") << S() << true << true;
    QTest::newRow("not stored, default false") << S() << false << false;
    QTest::newRow("Null gives the default") << S(Variant::null()) << true << true;
    QTest::newRow("false") << S(Variant(false)) << true << false;
    QTest::newRow("true") << S(Variant(true)) << false << true;
    QTest::newRow("zero") << S(Variant(std::int32_t(0))) << true << false;
    QTest::newRow("non-zero") << S(Variant(std::int32_t(-1))) << false << true;
    QTest::newRow("text True") << S(Variant(u"True"_s)) << false << true;
    QTest::newRow("text False") << S(Variant(u"False"_s)) << true << false;
    QTest::newRow("text that is no boolean") << S(Variant(u"forse"_s)) << true << true;
}

void tst_PropertyBag::typedBool()
{
    QFETCH(std::optional<Variant>, stored);
    QFETCH(bool, defaultValue);
    QFETCH(bool, expected);

    MemoryPropertyBag bag;
    if (stored)
        bag.writeProperty(u"Flag"_s, *stored);
    QCOMPARE(bag.readBool(u"FLAG"_s, defaultValue), expected);
}

void tst_PropertyBag::fileForm_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Variant>("value");
    QTest::addColumn<QString>("line");

    QTest::newRow("single as text with a point") << u"MinGridX"_s << Variant(u"2.5"_s) << u"MinGridX=String:2.5"_s;
    QTest::newRow("single, shortest form") << u"ScaleSize"_s << Variant(0.1f) << u"ScaleSize=Single:0.1"_s;
    QTest::newRow("double, shortest form") << u"D"_s << Variant(0.1) << u"D=Double:0.1"_s;
    QTest::newRow("double, large") << u"D"_s << Variant(1e300) << u"D=Double:1e+300"_s;
    QTest::newRow("16-bit") << u"GridStyle"_s << Variant(std::int16_t(-3)) << u"GridStyle=Integer:-3"_s;
    QTest::newRow("32-bit colour") << u"ToolTipBackColor"_s << Variant(std::int32_t(0x80000018u))
                                   << u"ToolTipBackColor=Long:-2147483624"_s;
    QTest::newRow("boolean") << u"LegendOn"_s << Variant(true) << u"LegendOn=Boolean:True"_s;
    QTest::newRow("currency, four decimals") << u"C"_s << Variant(Currency{-123400}) << u"C=Currency:-12.3400"_s;
    QTest::newRow("date serial") << u"When"_s << Variant::date(45000.25) << u"When=Date:45000.25"_s;
    QTest::newRow("byte") << u"B"_s << Variant(std::uint8_t(255)) << u"B=Byte:255"_s;
    QTest::newRow("error value") << u"E"_s << Variant::error(3021) << u"E=Error:3021"_s;
    QTest::newRow("Null") << u"N"_s << Variant::null() << u"N=Null:"_s;
    QTest::newRow("Empty") << u"N"_s << Variant() << u"N=Empty:"_s;
    QTest::newRow("text with escapes") << u"T"_s << Variant(u"a\\b\r\nc\td=e:f"_s)
                                       << u"T=String:a\\\\b\\r\\nc\\td=e:f"_s;
    QTest::newRow("name with = and backslash") << u"a=b\\c"_s << Variant(u"x"_s) << u"a\\=b\\\\c=String:x"_s;
    QTest::newRow("blanks kept") << u"T"_s << Variant(u"  x  "_s) << u"T=String:  x  "_s;
    QTest::newRow("non-ASCII kept as is") << u"Titolo"_s << Variant(u"Perché «sì» €"_s) << u"Titolo=String:Perché «sì» €"_s;
    QTest::newRow("control character and lone surrogate")
        << u"T"_s << Variant(u"a"_s + QChar(0) + QChar(0xD800) + QChar(0x7f)) << u"T=String:a\\u0000\\uD800\\u007F"_s;
    // Written as is at the start of the file it would be read as a byte-order mark and dropped.
    QTest::newRow("byte-order mark starting a name")
        << QString(QChar(0xFEFF)) + u"A"_s << Variant(QString(QChar(0xFEFF))) << u"\\uFEFFA=String:\\uFEFF"_s;
}

void tst_PropertyBag::fileForm()
{
    QFETCH(QString, name);
    QFETCH(Variant, value);
    QFETCH(QString, line);

    const Entries entries{{name, value}};
    QCOMPARE(FilePropertyBag::encode(entries), line + u"\n"_s);
    compareEntries(FilePropertyBag::decode(line), entries);
}

void tst_PropertyBag::fileRoundTrip()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"finestra.lxp"_s);

    Decimal dec = *Decimal::parse(u"-12345678901234567890.12345678"_s);
    const Entries entries{
        {u"Caption"_s, Variant(u"Riga 1\r\nRiga 2\nRiga 3\rfine"_s)},
        {u"Path"_s, Variant(u"C:\\Lavori\\n\\x.dat"_s)},
        {u"Formula"_s, Variant(u"a=b:c # d"_s)},
        {u"Blanks"_s, Variant(u"  \t "_s)},
        {u"Emoji😀"_s, Variant(u"😀 e 𝄞"_s)},
        {u"Strano"_s, Variant(u"x"_s + QChar(0) + QChar(0xDC00) + u"y"_s)},
        {u"Nome = con \\ e\nriga"_s, Variant(u"valore"_s)},
        {u"Vuoto"_s, Variant(QString())},
        {u"Int"_s, Variant(std::int16_t(-32768))},
        {u"Long"_s, Variant(std::int32_t(2147483647))},
        {u"Single"_s, Variant(3.4028235e38f)},
        {u"SingleSmall"_s, Variant(1e-45f)},
        {u"Double"_s, Variant(-0.1)},
        {u"Infinite"_s, Variant(std::numeric_limits<double>::infinity())},
        {u"Cur"_s, Variant(Currency{std::numeric_limits<std::int64_t>::min()})},
        {u"Date"_s, Variant::date(-657434.0)},
        {u"Bool"_s, Variant(false)},
        {u"Dec"_s, Variant(dec)},
        {u"Byte"_s, Variant(std::uint8_t(0))},
        {u"Err"_s, Variant::error(-1)},
        {u"Null"_s, Variant::null()},
        {u"Empty"_s, Variant()},
    };
    FilePropertyBag bag(path);
    for (const auto &e : entries)
        bag.writeProperty(e.name, e.value);
    QVERIFY(bag.save());
    QVERIFY(!bag.lastError());

    // One line per entry, in order, UTF-8.
    const QByteArray bytes = readAll(path);
    QCOMPARE(bytes.count('\n'), entries.size());
    QVERIFY(bytes.startsWith("Caption=String:Riga 1\\r\\nRiga 2\\nRiga 3\\rfine\n"));
    QVERIFY(bytes.contains("\nEmoji\xF0\x9F\x98\x80=String:\xF0\x9F\x98\x80 e \xF0\x9D\x84\x9E\n"));

    FilePropertyBag loaded(path);
    loaded.writeProperty(u"Scompare"_s, std::int32_t(1));
    QVERIFY(loaded.load());
    QVERIFY(!loaded.lastError());
    compareEntries(loaded.entries(), entries);

    // Saving what was loaded gives the same file.
    QVERIFY(loaded.save());
    QCOMPARE(readAll(path), bytes);
}

void tst_PropertyBag::decodeAccepts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Entries>("expected");

    QTest::newRow("empty text") << QString() << Entries{};
    QTest::newRow("byte-order mark, CR LF and blank lines")
        << u"\uFEFFA=Long:1\r\n\r\nb=String:x\r\n\n"_s
        << Entries{{u"A"_s, Variant(std::int32_t(1))}, {u"b"_s, Variant(u"x"_s)}};
    QTest::newRow("no line end at the end") << u"A=Boolean:false"_s << Entries{{u"A"_s, Variant(false)}};
    QTest::newRow("type names in any case") << u"A=sINGLE:2.5"_s << Entries{{u"A"_s, Variant(2.5f)}};
    QTest::newRow("colon and equals inside the value") << u"A=String:x=y:z"_s << Entries{{u"A"_s, Variant(u"x=y:z"_s)}};
    QTest::newRow("currency with fewer decimals") << u"C=Currency:12.5"_s << Entries{{u"C"_s, Variant(Currency{125000})}};
    QTest::newRow("currency without decimals") << u"C=Currency:-3"_s << Entries{{u"C"_s, Variant(Currency{-30000})}};
    QTest::newRow("escaped surrogate pair") << u"A=String:\\uD834\\uDD1E"_s << Entries{{u"A"_s, Variant(u"𝄞"_s)}};
}

void tst_PropertyBag::decodeAccepts()
{
    QFETCH(QString, text);
    QFETCH(Entries, expected);
    compareEntries(FilePropertyBag::decode(text), expected);
}

void tst_PropertyBag::decodeRejects_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");

    QTest::newRow("no equals sign") << u"A=Long:1\nB Long 2"_s << 2;
    QTest::newRow("escaped equals is not the separator") << u"A\\=Long:1"_s << 1;
    QTest::newRow("no type") << u"A=1"_s << 1;
    QTest::newRow("unknown type") << u"A=Float:1"_s << 1;
    QTest::newRow("empty name") << u"=Long:1"_s << 1;
    QTest::newRow("name repeated in another case") << u"Alfa=Long:1\nALFA=Long:2"_s << 2;
    QTest::newRow("integer with junk") << u"A=Long:12x"_s << 1;
    QTest::newRow("integer with a plus sign") << u"A=Long:+1"_s << 1;
    QTest::newRow("16-bit out of range") << u"A=Integer:32768"_s << 1;
    QTest::newRow("32-bit out of range") << u"A=Long:2147483648"_s << 1;
    QTest::newRow("byte out of range") << u"A=Byte:256"_s << 1;
    QTest::newRow("empty number") << u"A=Double:"_s << 1;
    QTest::newRow("comma as decimal separator") << u"A=Double:2,5"_s << 1;
    QTest::newRow("currency with five decimals") << u"C=Currency:1.00001"_s << 1;
    QTest::newRow("currency beyond 64 bits") << u"C=Currency:922337203685478"_s << 1;
    QTest::newRow("boolean spelled otherwise") << u"A=Boolean:yes"_s << 1;
    QTest::newRow("text after Null") << u"A=Null:x"_s << 1;
    QTest::newRow("unknown escape") << u"A=String:a\\qb"_s << 1;
    QTest::newRow("escape cut at the end") << u"A=String:ab\\"_s << 1;
    QTest::newRow("short unicode escape") << u"A=String:\\u12"_s << 1;
    QTest::newRow("decimal with letters") << u"A=Decimal:1.2e3"_s << 1;
    QTest::newRow("line counted after blank lines") << u"A=Long:1\n\n\nB=Long:x"_s << 4;
}

void tst_PropertyBag::decodeRejects()
{
    QFETCH(QString, text);
    QFETCH(int, line);

    QString description;
    QCOMPARE(errorNumber([&] { (void)FilePropertyBag::decode(text); }, &description), 321);
    QVERIFY2(description.contains(u"riga %1:"_s.arg(line)), qPrintable(description));
}

void tst_PropertyBag::loadErrorsKeepEntries_data()
{
    QTest::addColumn<QByteArray>("content");   // written to the file; "<dir>" makes it a folder
    QTest::addColumn<bool>("create");
    QTest::addColumn<int>("error");

    QTest::newRow("no such file") << QByteArray() << false << 53;
    QTest::newRow("a folder in the file's place") << QByteArray("<dir>") << true << 75;
    QTest::newRow("not UTF-8") << QByteArray("A=String:\xE8\n") << true << 321;
    QTest::newRow("malformed line") << QByteArray("A=Long:1\nB\n") << true << 321;
}

void tst_PropertyBag::loadErrorsKeepEntries()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, create);
    QFETCH(int, error);

    QTemporaryDir dir;
    const QString path = dir.filePath(u"bag.lxp"_s);
    if (create && content == "<dir>")
        QVERIFY(QDir(dir.path()).mkdir(u"bag.lxp"_s));
    else if (create)
        QVERIFY(writeAll(path, content));

    FilePropertyBag bag(path);
    bag.writeProperty(u"Before"_s, u"kept"_s);
    QVERIFY(!bag.load());
    QVERIFY(bag.lastError());
    QCOMPARE(bag.lastError()->Number(), error);
    QVERIFY2(bag.lastError()->Description().contains(path), qPrintable(bag.lastError()->Description()));
    compareEntries(bag.entries(), Entries{{u"Before"_s, Variant(u"kept"_s)}});

    // Once the file is readable the same bag loads it and the error is gone.
    if (QFileInfo(path).isDir())
        QVERIFY(QDir(dir.path()).rmdir(u"bag.lxp"_s));
    QVERIFY(writeAll(path, "A=Long:1\n"));
    QVERIFY(bag.load());
    QVERIFY(!bag.lastError());
    compareEntries(bag.entries(), Entries{{u"A"_s, Variant(std::int32_t(1))}});
}

void tst_PropertyBag::saveErrors()
{
    QTemporaryDir dir;

    FilePropertyBag missingFolder(dir.filePath(u"nessuna/bag.lxp"_s));
    missingFolder.writeProperty(u"A"_s, std::int32_t(1));
    QVERIFY(!missingFolder.save());
    QCOMPARE(missingFolder.lastError()->Number(), 76);
    QVERIFY(!QFile::exists(dir.filePath(u"nessuna"_s)));

    QVERIFY(QDir(dir.path()).mkdir(u"cartella"_s));
    FilePropertyBag onFolder(dir.filePath(u"cartella"_s));
    onFolder.writeProperty(u"A"_s, std::int32_t(1));
    QVERIFY(!onFolder.save());
    QCOMPARE(onFolder.lastError()->Number(), 75);
    QVERIFY(QFileInfo(dir.filePath(u"cartella"_s)).isDir());

    // Once the folder exists the same bag saves and the error is gone.
    QVERIFY(QDir(dir.path()).mkdir(u"nessuna"_s));
    QVERIFY(missingFolder.save());
    QVERIFY(!missingFolder.lastError());
}

void tst_PropertyBag::failedWriteLeavesOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"bag.lxp"_s);
    const QByteArray old("Old=String:content\n");
    QVERIFY(writeAll(path, old));

    FilePropertyBag bag(path);
    QVERIFY(bag.load());
    bag.writeProperty(u"Long"_s, QString(4000, QLatin1Char('x')));

    // The file-size limit makes the write fail half-way, as a full disk would.
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 1024;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved1 = bag.save();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(!saved1);
    QCOMPARE(bag.lastError()->Number(), 75);
    QCOMPARE(readAll(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"bag.lxp"_s});
    // The entries are still there to save again.
    QVERIFY(bag.save());
    FilePropertyBag again(path);
    QVERIFY(again.load());
    QCOMPARE(again.readText(u"Long"_s).size(), 4000);
    QCOMPARE(again.readText(u"Old"_s), u"content"_s);
}

QTEST_GUILESS_MAIN(tst_PropertyBag)
#include "tst_propertybag.moc"
