// Tests of the typed text box's rules: key filter, display text and reading back (grouping,
// empty dates), limits, spinner scale and mapping, layout, maximum length and colours.
#include "kit/controls/textrules.h"

#include "platform/core/datetime.h"
#include "platform/core/locale.h"

#include <QtTest>

Q_DECLARE_METATYPE(lx::Variant)

using namespace Qt::StringLiterals;
using namespace LxKit;
using namespace LxKit::textrules;

class tst_TextRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        lx::Locale::setCurrent(QLocale(QLocale::Italian, QLocale::Italy));
        lx::date::setClock([] { return QDateTime(QDate(2004, 9, 15), QTime(10, 0)); });
    }
    void cleanupTestCase() { lx::date::setClock({}); }

    void filterKey_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        QTest::newRow("integer drops a letter") << int(lxTxtInteger) << int('a') << 0;
        QTest::newRow("integer drops a point") << int(lxTxtInteger) << int('.') << 0;
        QTest::newRow("integer drops a comma") << int(lxTxtInteger) << int(',') << 0;
        QTest::newRow("integer keeps a digit") << int(lxTxtInteger) << int('7') << int('7');
        QTest::newRow("integer keeps minus") << int(lxTxtInteger) << int('-') << int('-');
        QTest::newRow("integer keeps plus") << int(lxTxtInteger) << int('+') << int('+');
        QTest::newRow("integer keeps backspace") << int(lxTxtInteger) << 8 << 8;
        QTest::newRow("integer keeps enter") << int(lxTxtInteger) << 13 << 13;
        QTest::newRow("decimal keeps a comma") << int(lxTxtDecimal) << int(',') << int(',');
        QTest::newRow("decimal keeps a point") << int(lxTxtDecimal) << int('.') << int('.');
        QTest::newRow("decimal drops a space") << int(lxTxtDecimal) << int(' ') << 0;
        QTest::newRow("decimal drops e") << int(lxTxtDecimal) << int('e') << 0;
        QTest::newRow("text keeps a letter") << int(lxTxtText) << int('a') << int('a');
        QTest::newRow("text keeps an accented letter") << int(lxTxtText) << 0xE8 << 0xE8;
        QTest::newRow("date keeps a letter") << int(lxTxtDate) << int('x') << int('x');
    }
    void filterKey()
    {
        QFETCH(int, type);
        QFETCH(int, key);
        QFETCH(int, expected);
        QCOMPARE(textrules::filterKey(eTxtType(type), key), expected);
    }

    void typeDefaults_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QString>("format");
        QTest::newRow("integer") << int(lxTxtInteger) << 1 << u"0"_s;
        QTest::newRow("decimal") << int(lxTxtDecimal) << 1 << u"0.00"_s;
        QTest::newRow("text") << int(lxTxtText) << 0 << QString();
        QTest::newRow("date") << int(lxTxtDate) << 0 << u"dd/mm/yyyy"_s;
    }
    void typeDefaults()
    {
        QFETCH(int, type);
        QFETCH(int, alignment);
        QFETCH(QString, format);
        QCOMPARE(typeAlignment(eTxtType(type)), alignment);
        QCOMPARE(typeFormat(eTxtType(type)), format);
    }

    void readNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("grouped Italian number") << u"1.234,50"_s << 1234.5;
        QTest::newRow("grouped millions") << u"-1.234.567,5"_s << -1234567.5;
        QTest::newRow("comma decimal") << u"3,46"_s << 3.46;
        QTest::newRow("point typed as decimal") << u"3.5"_s << 3.5;
        QTest::newRow("point and comma typed loosely") << u"3.5,2"_s << 3.5;
        QTest::newRow("leading number") << u"12abc"_s << 12.0;
        QTest::newRow("unreadable is 0") << u"abc"_s << 0.0;
        QTest::newRow("empty is 0") << QString() << 0.0;
        QTest::newRow("plus sign") << u"+7"_s << 7.0;
    }
    void readNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(textrules::readNumber(text), expected);
    }

    void groupedDisplayReadsBack_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("value");
        QTest::newRow("two decimals grouped") << u"#,##0.00"_s << 1234.5;
        QTest::newRow("whole grouped") << u"#,##0"_s << 1234567.0;
        QTest::newRow("negative grouped") << u"#,##0.00"_s << -98765.25;
        QTest::newRow("small number") << u"#,##0.00"_s << 0.5;
    }
    void groupedDisplayReadsBack()
    {
        QFETCH(QString, format);
        QFETCH(double, value);
        const QString shown = textrules::displayText(lxTxtDecimal, format, lx::Variant(value));
        QCOMPARE(textrules::readValue(lxTxtDecimal, shown).toDouble(), value);
    }

    void displayText_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("format");
        QTest::addColumn<lx::Variant>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("decimal rounds to format") << int(lxTxtDecimal) << u"0.00"_s << lx::Variant(3.456) << u"3,46"_s;
        QTest::newRow("decimal from typed text") << int(lxTxtDecimal) << u"0.00"_s << lx::Variant(u"3,456"_s) << u"3,46"_s;
        QTest::newRow("decimal grouped") << int(lxTxtDecimal) << u"#,##0.00"_s << lx::Variant(1234.5) << u"1.234,50"_s;
        QTest::newRow("integer rounds") << int(lxTxtInteger) << u"0"_s << lx::Variant(u"12,6"_s) << u"13"_s;
        QTest::newRow("number without format") << int(lxTxtDecimal) << QString() << lx::Variant(2.5) << u"2,5"_s;
        QTest::newRow("null number shows 0") << int(lxTxtInteger) << u"0"_s << lx::Variant::null() << u"0"_s;
        QTest::newRow("text as is") << int(lxTxtText) << QString() << lx::Variant(u"abc"_s) << u"abc"_s;
        QTest::newRow("text upper-cased") << int(lxTxtText) << u">"_s << lx::Variant(u"abc"_s) << u"ABC"_s;
        QTest::newRow("null text is empty") << int(lxTxtText) << QString() << lx::Variant::null() << QString();
        QTest::newRow("typed date completed") << int(lxTxtDate) << u"dd/mm/yyyy"_s << lx::Variant(u"1/2/2003"_s) << u"01/02/2003"_s;
        QTest::newRow("date value") << int(lxTxtDate) << u"dd/mm/yyyy"_s << lx::Variant::date(lx::date::serial(2004, 2, 29)) << u"29/02/2004"_s;
        QTest::newRow("empty date is empty") << int(lxTxtDate) << u"dd/mm/yyyy"_s << lx::Variant(QString()) << QString();
        QTest::newRow("blank date is empty") << int(lxTxtDate) << u"dd/mm/yyyy"_s << lx::Variant(u"   "_s) << QString();
        QTest::newRow("null date is empty") << int(lxTxtDate) << u"dd/mm/yyyy"_s << lx::Variant::null() << QString();
        QTest::newRow("date text without digits is empty") << int(lxTxtDate) << u"dd/mm/yyyy"_s << lx::Variant(u"abc"_s) << QString();
    }
    void displayText()
    {
        QFETCH(int, type);
        QFETCH(QString, format);
        QFETCH(lx::Variant, value);
        QFETCH(QString, expected);
        QCOMPARE(textrules::displayText(eTxtType(type), format, value), expected);
    }

    void readValue_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<lx::Variant>("expected");
        QTest::newRow("decimal shown") << int(lxTxtDecimal) << u"3,46"_s << lx::Variant(3.46);
        QTest::newRow("text shown") << int(lxTxtText) << u" a b "_s << lx::Variant(u" a b "_s);
        QTest::newRow("empty date is Null") << int(lxTxtDate) << QString() << lx::Variant::null();
        QTest::newRow("date") << int(lxTxtDate) << u"01/02/2003"_s << lx::Variant::date(lx::date::serial(2003, 2, 1));
    }
    void readValue()
    {
        QFETCH(int, type);
        QFETCH(QString, shown);
        QFETCH(lx::Variant, expected);
        QCOMPARE(textrules::readValue(eTxtType(type), shown), expected);
    }

    void clampValue_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<float>("min");
        QTest::addColumn<float>("max");
        QTest::addColumn<int>("command");
        QTest::addColumn<double>("expected");
        QTest::newRow("above max") << 150.0 << 0.0f << 100.0f << int(lxCmdNone) << 100.0;
        QTest::newRow("within") << 50.0 << 0.0f << 100.0f << int(lxCmdNone) << 50.0;
        QTest::newRow("no limits") << 1e9 << 0.0f << 0.0f << int(lxCmdNone) << 1e9;
        QTest::newRow("only min set: no upper limit") << 15.0 << 5.0f << 0.0f << int(lxCmdNone) << 15.0;
        QTest::newRow("only min set: below") << 3.0 << 5.0f << 0.0f << int(lxCmdNone) << 5.0;
        QTest::newRow("only max set: negative stays") << -20.0 << 0.0f << 10.0f << int(lxCmdNone) << -20.0;
        QTest::newRow("min wins over max") << 7.0 << 10.0f << 5.0f << int(lxCmdNone) << 10.0;
        QTest::newRow("spinner: min 0 acts") << -3.0 << 0.0f << 10.0f << int(lxCmdUpDown) << 0.0;
        QTest::newRow("spinner: max 0 acts") << 3.0 << -10.0f << 0.0f << int(lxCmdUpDown) << 0.0;
    }
    void clampValue()
    {
        QFETCH(double, value);
        QFETCH(float, min);
        QFETCH(float, max);
        QFETCH(int, command);
        QFETCH(double, expected);
        QCOMPARE(textrules::clampValue(value, min, max, eCmdType(command)), expected);
    }

    void limitsApply()
    {
        QVERIFY(!textrules::limitsApply(lxTxtText, lxCmdNone));
        QVERIFY(textrules::limitsApply(lxTxtText, lxCmdUpDown));
        QVERIFY(textrules::limitsApply(lxTxtDecimal, lxCmdNone));
        QVERIFY(textrules::limitsApply(lxTxtInteger, lxCmdCombo));
    }

    void spinScale_data()
    {
        QTest::addColumn<float>("min");
        QTest::addColumn<float>("max");
        QTest::addColumn<float>("step");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("singleStep");
        QTest::addColumn<float>("snappedMin");
        QTest::addColumn<float>("snappedMax");
        QTest::newRow("whole numbers run min to max") << 0.0f << 10.0f << 2.0f << 0 << 10 << 2 << 0.0f << 10.0f;
        QTest::newRow("whole numbers, step 0 is 1") << -5.0f << 5.0f << 0.0f << -5 << 5 << 1 << -5.0f << 5.0f;
        QTest::newRow("half steps") << 0.0f << 2.0f << 0.5f << 0 << 4 << 1 << 0.0f << 2.0f;
        QTest::newRow("limits snapped to steps") << 0.3f << 2.2f << 0.5f << 0 << 4 << 1 << 0.0f << 2.0f;
        QTest::newRow("fraction with step 0") << 0.5f << 3.5f << 0.0f << 0 << 3 << 1 << 0.0f << 3.0f;
        QTest::newRow("large range capped") << 0.0f << 100000.0f << 1.0f << 0 << 32767 << 1 << 0.0f << 32767.0f;
    }
    void spinScale()
    {
        QFETCH(float, min);
        QFETCH(float, max);
        QFETCH(float, step);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, singleStep);
        QFETCH(float, snappedMin);
        QFETCH(float, snappedMax);
        const SpinScale s = textrules::spinScale(min, max, step);
        QCOMPARE(s.minimum, minimum);
        QCOMPARE(s.maximum, maximum);
        QCOMPARE(s.singleStep, singleStep);
        QCOMPARE(s.min, snappedMin);
        QCOMPARE(s.max, snappedMax);
    }

    void spinMapping_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<double>("value");
        QTest::newRow("top shows max") << 0 << 2.0;
        QTest::newRow("next shows max - step") << 1 << 1.5;
        QTest::newRow("middle") << 2 << 1.0;
        QTest::newRow("bottom shows min") << 4 << 0.0;
    }
    void spinMapping()
    {
        QFETCH(int, position);
        QFETCH(double, value);
        const SpinScale s = textrules::spinScale(0.0f, 2.0f, 0.5f);
        QCOMPARE(spinValue(position, s), value);
        QCOMPARE(spinPosition(value, s), position);
    }

    void spinEdges()
    {
        const SpinScale s = textrules::spinScale(0.0f, 2.0f, 0.5f);
        QCOMPARE(spinPosition(5.0, s), s.maximum);    // outside: the maximum position
        QCOMPARE(spinPosition(-1.0, s), s.maximum);
        QCOMPARE(spinPosition(1.2, s), 2);            // nearest position (1.6 rounds to 2)
        const SpinScale flat = textrules::spinScale(3.0f, 3.0f, 1.0f);
        QCOMPARE(spinPosition(3.0, flat), flat.minimum);
        QCOMPARE(spinValue(7, flat), 3.0);
        // Every position maps to a value that maps back to it.
        const SpinScale whole = textrules::spinScale(-10.0f, 10.0f, 1.0f);
        for (int p = whole.minimum; p <= whole.maximum; ++p)
            QCOMPARE(spinPosition(spinValue(p, whole), whole), p);
    }

    void textLayout_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<float>("min");
        QTest::addColumn<float>("max");
        QTest::addColumn<QRect>("text");
        QTest::addColumn<QRect>("strip");
        QTest::addColumn<QRect>("combo");
        QTest::addColumn<bool>("button");
        QTest::addColumn<bool>("spinner");
        QTest::newRow("plain box takes all") << int(lxCmdNone) << false << 0.0f << 0.0f
                                             << QRect(0, 0, 3810, 360) << QRect() << QRect() << false << false;
        QTest::newRow("button strip at right") << int(lxCmdCommand) << false << 0.0f << 0.0f
                                               << QRect(0, 0, 3540, 360) << QRect(3510, 0, 300, 360) << QRect() << true << false;
        QTest::newRow("calendar as button") << int(lxCmdCalendar) << false << 0.0f << 0.0f
                                            << QRect(0, 0, 3540, 360) << QRect(3510, 0, 300, 360) << QRect() << true << false;
        QTest::newRow("spinner with limits") << int(lxCmdUpDown) << false << 0.0f << 10.0f
                                             << QRect(0, 0, 3540, 360) << QRect(3510, 0, 300, 360) << QRect() << false << true;
        QTest::newRow("spinner without limits hidden") << int(lxCmdUpDown) << false << 0.0f << 0.0f
                                                       << QRect(0, 0, 3810, 360) << QRect() << QRect() << false << false;
        QTest::newRow("combo leaves its button") << int(lxCmdCombo) << false << 0.0f << 0.0f
                                                 << QRect(0, 0, 3570, 360) << QRect(3555, 0, 30, 360) << QRect(0, 0, 3810, 360) << false << false;
        QTest::newRow("locked hides the command") << int(lxCmdCalendar) << true << 0.0f << 0.0f
                                                  << QRect(0, 0, 3810, 360) << QRect() << QRect() << false << false;
        QTest::newRow("locked hides the combo") << int(lxCmdCombo) << true << 0.0f << 0.0f
                                                << QRect(0, 0, 3810, 360) << QRect() << QRect() << false << false;
    }
    void textLayout()
    {
        QFETCH(int, command);
        QFETCH(bool, locked);
        QFETCH(float, min);
        QFETCH(float, max);
        QFETCH(QRect, text);
        QFETCH(QRect, strip);
        QFETCH(QRect, combo);
        QFETCH(bool, button);
        QFETCH(bool, spinner);
        const TextLayout l = textrules::textLayout(3810, 360, eCmdType(command), locked, min, max);
        QCOMPARE(l.text, text);
        QCOMPARE(l.strip, strip);
        QCOMPARE(l.combo, combo);
        QCOMPARE(l.showButton, button);
        QCOMPARE(l.showSpinner, spinner);
        if (button || spinner) {
            QCOMPARE(l.side.topLeft(), QPoint(15, 30));
            QVERIFY(l.strip.left() < l.text.right());  // the strip overlaps the box's last 30 twips
        }
    }

    void narrowBoxKeepsItsText()
    {
        const TextLayout l = textrules::textLayout(400, 360, lxCmdCommand, false, 0, 0);
        QCOMPARE(l.text.width(), 300);
    }

    void maxLength_data()
    {
        QTest::addColumn<int>("written");
        QTest::addColumn<int>("limit");
        QTest::newRow("0 is 255") << 0 << 255;
        QTest::newRow("-1 is no limit") << -1 << 0;
        QTest::newRow("other values as given") << 10 << 10;
    }
    void maxLength()
    {
        QFETCH(int, written);
        QFETCH(int, limit);
        QCOMPARE(maxLengthLimit(std::int16_t(written)), limit);
    }

    void colours_data()
    {
        QTest::addColumn<bool>("alarm");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<quint32>("back");
        QTest::addColumn<quint32>("fore");
        QTest::newRow("normal") << false << false << true << 0x80000005u << 0x80000008u;
        QTest::newRow("alarm: white on red") << true << false << true << 0x000000FFu << 0x00FFFFFFu;
        QTest::newRow("alarm over locked") << true << true << true << 0x000000FFu << 0x00FFFFFFu;
        QTest::newRow("locked: info background") << false << true << true << 0x80000018u << 0x80000008u;
        QTest::newRow("disabled: gray text") << false << false << false << 0x80000005u << 0x80000011u;
    }
    void colours()
    {
        QFETCH(bool, alarm);
        QFETCH(bool, locked);
        QFETCH(bool, enabled);
        QFETCH(quint32, back);
        QFETCH(quint32, fore);
        const TextColors c = textColors(alarm, locked, enabled, 0x80000005u);
        QCOMPARE(c.back, back);
        QCOMPARE(c.fore, fore);
    }
};

QTEST_GUILESS_MAIN(tst_TextRules)
#include "tst_textrules.moc"
