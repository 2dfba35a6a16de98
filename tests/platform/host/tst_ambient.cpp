/*
 * Checks a user-mode flag that is process-wide by default and can be overridden per QObject. An
 * object without its own override takes the nearest ancestor's override, and falls back to the
 * process-wide value when there is none.
 */
#include "platform/host/ambient.h"

#include <QObject>
#include <QTest>

using namespace lx::host;

class tst_Ambient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void processWideMode();
    void overridesReachChildren();
};

// Puts the process-wide mode back to true after each test, because processWideMode assumes that
// starting value and both tests change it.
void tst_Ambient::cleanup()
{
    setUserMode(true);
}

void tst_Ambient::processWideMode()
{
    QVERIFY(userMode());
    QVERIFY(userMode(nullptr));
    setUserMode(false);
    QVERIFY(!userMode());
    QVERIFY(!userMode(nullptr));
    QObject plain;
    QVERIFY(!userMode(&plain));
    setUserMode(true);
    QVERIFY(userMode(&plain));
}

void tst_Ambient::overridesReachChildren()
{
    QObject form;
    // Builds the chain form → control → inner, with form owning the others, so all three are
    // deleted when form leaves scope.
    auto *control = new QObject(&form);
    auto *inner = new QObject(control);

    setUserMode(false);
    setUserMode(&form, true);
    QVERIFY(userMode(&form));
    QVERIFY(userMode(inner));

    // The nearest override wins.
    setUserMode(control, false);
    QVERIFY(!userMode(inner));
    QVERIFY(!userMode(control));
    QVERIFY(userMode(&form));

    // The process-wide mode does not reach objects with an override.
    setUserMode(true);
    QVERIFY(!userMode(inner));

    // Removing the overrides gives the process-wide mode back.
    setUserMode(control, std::nullopt);
    QVERIFY(userMode(inner));
    setUserMode(&form, std::nullopt);
    // Only once both overrides are gone does the process-wide false reach inner and form.
    setUserMode(false);
    QVERIFY(!userMode(inner));
    QVERIFY(!userMode(&form));

    setUserMode(nullptr, true);   // no object: nothing happens
    QVERIFY(!userMode());
}

QTEST_GUILESS_MAIN(tst_Ambient)
#include "tst_ambient.moc"
