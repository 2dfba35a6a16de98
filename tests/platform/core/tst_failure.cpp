// Tests of lx::Error and the failure patterns: plain (raise), ignore, result code, and the
// report-and-ask step runner with its Abort, Retry and Ignore answers.
#include "platform/core/error.h"
#include "platform/core/failure.h"

#include <QObject>
#include <QStringList>
#include <QTest>

#include <new>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// What a failing step throws in the tables below.
enum class Thrown { LxError, RuntimeError, BadAlloc, Integer };

// Every case throws, and the trailing throw covers a value outside the four enumerators, so the
// [[noreturn]] promise holds.
[[noreturn]] void throwKind(Thrown kind)
{
    switch (kind) {
    case Thrown::LxError:
        // This number, description and source are the values that the later tests expect back
        // unchanged.
        throw lx::Error(3078, u"Tabella inesistente"_s, u"DAO.Database"_s);
    case Thrown::RuntimeError:
        throw std::runtime_error("disk full");
    case Thrown::BadAlloc:
        throw std::bad_alloc();
    case Thrown::Integer:
        // A plain int is not derived from std::exception. It stands for the "anything else" case.
        throw 42;
    }
    throw 0;
}

// A step that fails the first `failures` times it runs, then succeeds.
struct CountingStep
{
    // Number of leading runs that throw before the step succeeds. 0 means it never throws.
    int failures = 0;
    Thrown kind = Thrown::LxError;
    // Counts every run, failing ones included, so retries can be counted.
    int calls = 0;

    void operator()()
    {
        ++calls;
        // With failures = 3, runs 1 to 3 throw and run 4 succeeds.
        if (calls <= failures)
            throwKind(kind);
    }
};

// An answer provider that plays a script ("A", "R", "I" or a number per answer) and records
// what it was shown.
struct ScriptedAnswers
{
    QStringList script;
    // Records every question, including ones answered from an empty script.
    QStringList seen;  // "number|routine" per question

    int operator()(const lx::Error &e, const QString &routine)
    {
        seen << u"%1|%2"_s.arg(e.Number()).arg(routine);
        // An exhausted script answers Abort, so a runner that asks more often than expected ends
        // instead of looping.
        const QString answer = script.isEmpty() ? u"A"_s : script.takeFirst();
        if (answer == u"A")
            return lx::AnswerAbort;
        if (answer == u"R")
            return lx::AnswerRetry;
        if (answer == u"I")
            return lx::AnswerIgnore;
        // Other answers pass through as numbers. QString::toInt gives 7 for "7" and 0 for text
        // that is not a number. The tables expect both to count as Ignore.
        return answer.toInt();
    }
};

} // namespace

// Each slot checks one part of lx::Error or of the failure helpers. QTest runs them in declaration
// order, and the _data slots feed their rows to the slots of the same name.
class tst_Failure : public QObject
{
    Q_OBJECT

private slots:
    void errorFields();
    void standardText_data();
    void standardText();
    void raise();
    void toError_data();
    void toError();

    void ignoreErrors();
    void resultCode();

    void stepRunner_data();
    void stepRunner();
    void stepRunnerAbortKeepsTheError();
    void stepRunnerWithoutProvider();
    void stepRunnerOverSteps();
    void stepRunnerRoutineNames();
};

void tst_Failure::errorFields()
{
    lx::Error e(3078, u"Tabella inesistente"_s, u"DAO.Database"_s);
    QCOMPARE(e.Number(), 3078);
    QCOMPARE(e.Description(), u"Tabella inesistente"_s);
    QCOMPARE(e.Source(), u"DAO.Database"_s);
    // what() renders the error as the number, the source in brackets and then the description.
    QCOMPARE(QString::fromUtf8(e.what()), u"3078 [DAO.Database] Tabella inesistente"_s);

    e.setSource(u"LxKit"_s);
    QCOMPARE(e.Source(), u"LxKit"_s);
    // what() follows setSource made after construction, so it is not fixed when the error is
    // built.
    QCOMPARE(QString::fromUtf8(e.what()), u"3078 [LxKit] Tabella inesistente"_s);

    // An empty description takes the standard text; placeholders in texts stay as written.
    const lx::Error plain(11);
    // Constructed from a number alone, an error takes that number's standard text and has an empty
    // source.
    QCOMPARE(plain.Description(), u"Divisione per zero"_s);
    QCOMPARE(plain.Source(), QString());
    const lx::Error percent(5, u"%1 %2"_s, u"%3"_s);
    // The % placeholders are neither filled in nor removed, in the description or in the source.
    QCOMPARE(QString::fromUtf8(percent.what()), u"5 [%3] %1 %2"_s);
}

void tst_Failure::standardText_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");

    QTest::newRow("5") << 5 << u"Chiamata di routine o argomento non validi"_s;
    QTest::newRow("6") << 6 << u"Overflow"_s;
    QTest::newRow("7") << 7 << u"Memoria esaurita"_s;
    QTest::newRow("9") << 9 << u"Indice non incluso nell'intervallo"_s;
    QTest::newRow("11") << 11 << u"Divisione per zero"_s;
    QTest::newRow("13") << 13 << u"Tipo non corrispondente"_s;
    QTest::newRow("94") << 94 << u"Utilizzo non valido di Null"_s;
    QTest::newRow("457") << 457 << u"Chiave già associata a un elemento dell'insieme"_s;
    // Numbers without their own text, zero included, get the generic application-defined text.
    QTest::newRow("number without a text") << 3078 << u"Errore definito dall'applicazione o dall'oggetto"_s;
    QTest::newRow("zero") << 0 << u"Errore definito dall'applicazione o dall'oggetto"_s;
}

void tst_Failure::standardText()
{
    QFETCH(int, number);
    QFETCH(QString, text);
    QCOMPARE(lx::Error::standardText(number), text);
    // The one-argument constructor must give the same text as standardText.
    QCOMPARE(lx::Error(number).Description(), text);
}

void tst_Failure::raise()
{
    try {
        // An empty description is replaced by the standard text for 13, and the source is kept.
        lx::raise(lx::err::TypeMismatch, QString(), u"LxCtrl"_s);
        // raise must always throw. Reaching this point fails the test.
        QFAIL("raise returned");
    } catch (const lx::Error &e) {
        QCOMPARE(e.Number(), 13);
        QCOMPARE(e.Description(), u"Tipo non corrispondente"_s);
        QCOMPARE(e.Source(), u"LxCtrl"_s);
    }
    // lx::Error is a std::exception for code that only knows those.
    QVERIFY_THROWS_EXCEPTION(std::exception, lx::raise(5));
}

void tst_Failure::toError_data()
{
    QTest::addColumn<Thrown>("thrown");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("source");

    // lx::toError leaves an lx::Error as it is and converts anything else.
    QTest::newRow("lx::Error passes unchanged") << Thrown::LxError << 3078 << u"Tabella inesistente"_s << u"DAO.Database"_s;
    // A std::exception becomes 5 with its what() text as the description and an empty source.
    QTest::newRow("std::exception is 5 with its message") << Thrown::RuntimeError << 5 << u"disk full"_s << QString();
    // bad_alloc is also a std::exception, but it becomes 7 with the standard text rather than 5
    // with its message.
    QTest::newRow("bad_alloc is 7") << Thrown::BadAlloc << 7 << u"Memoria esaurita"_s << QString();
    // A thrown non-exception such as an int becomes 5 with the standard text.
    QTest::newRow("anything else is 5")
        << Thrown::Integer << 5 << u"Chiamata di routine o argomento non validi"_s << QString();
}

void tst_Failure::toError()
{
    QFETCH(Thrown, thrown);
    QFETCH(int, number);
    QFETCH(QString, description);
    QFETCH(QString, source);

    std::exception_ptr p;
    try {
        throwKind(thrown);
    } catch (...) {
        // The exception is kept as an exception_ptr so that toError sees the thrown object exactly
        // as the catch received it.
        p = std::current_exception();
    }
    const lx::Error e = lx::toError(p);
    QCOMPARE(e.Number(), number);
    QCOMPARE(e.Description(), description);
    QCOMPARE(e.Source(), source);
}

void tst_Failure::ignoreErrors()
{
    // Each step is skipped on failure and the next one runs; the result keeps its value.
    int result = 1;
    QStringList ran;
    // ignoreErrors returns true when the call finishes and false when it throws anything,
    // including non-std types such as int.
    QVERIFY(lx::ignoreErrors([&] { ran << u"1"_s; result = 10; }));
    QVERIFY(!lx::ignoreErrors([&] { ran << u"2"_s; lx::raise(lx::err::DivisionByZero); }));
    QVERIFY(!lx::ignoreErrors([&] { ran << u"3"_s; throw std::runtime_error("x"); }));
    QVERIFY(!lx::ignoreErrors([&] { ran << u"4"_s; throw 1; }));
    QVERIFY(lx::ignoreErrors([&] { ran << u"5"_s; result += 1; }));
    // All five calls ran, so a failure does not stop the calls after it.
    QCOMPARE(ran.join(QLatin1Char(',')), u"1,2,3,4,5"_s);
    // result is 10 from the first call plus 1 from the last. The failing calls leave it alone.
    QCOMPARE(result, 11);
}

void tst_Failure::resultCode()
{
    QList<int> reported;
    auto report = [&](const lx::Error &e) { reported << e.Number(); };

    // On success resultCode returns the function's own value and does not call report.
    QCOMPARE(lx::resultCode(2, [] { return 0; }, report), 0);
    QCOMPARE(lx::resultCode(2, [] { return 1; }, report), 1);
    QVERIFY(reported.isEmpty());

    // On failure it returns the fallback 2 and passes the error to report, with its number.
    QCOMPARE(lx::resultCode(2, []() -> int { lx::raise(3078); }, report), 2);
    // bad_alloc reaches report already converted, as number 7, the same mapping as toError.
    QCOMPARE(lx::resultCode(2, []() -> int { throw std::bad_alloc(); }, report), 2);
    QCOMPARE(reported, (QList<int>{3078, 7}));

    // A failing report does not change the code nor escape.
    QCOMPARE(lx::resultCode(false, []() -> bool { lx::raise(5); }, [](const lx::Error &) { throw 1; }), false);
}

void tst_Failure::stepRunner_data()
{
    QTest::addColumn<int>("failures");       // the step fails this many times, then succeeds
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("outcome");    // "done", "ignored" or "abort"
    QTest::addColumn<int>("calls");
    // How many times the provider was asked, one per failed run.
    QTest::addColumn<int>("asked");
    // How many failures ended in Ignore; the step is skipped and run returns false.
    QTest::addColumn<int>("ignored");

    QTest::newRow("succeeds at once") << 0 << QStringList() << u"done"_s << 1 << 0 << 0;
    // Retry runs the same step again. With one failure and one Retry the step runs twice and run
    // returns true.
    QTest::newRow("retry runs the same step again") << 1 << QStringList{u"R"_s} << u"done"_s << 2 << 1 << 0;
    QTest::newRow("retry until it succeeds")
        << 3 << QStringList{u"R"_s, u"R"_s, u"R"_s} << u"done"_s << 4 << 3 << 0;
    // A single Ignore ends run with false after one call, even though the step would fail four
    // more times.
    QTest::newRow("ignore goes to the next step") << 5 << QStringList{u"I"_s} << u"ignored"_s << 1 << 1 << 1;
    QTest::newRow("retry then ignore") << 5 << QStringList{u"R"_s, u"I"_s} << u"ignored"_s << 2 << 2 << 1;
    QTest::newRow("abort at once") << 5 << QStringList{u"A"_s} << u"abort"_s << 1 << 1 << 0;
    // Each Retry costs another call. The third failure is answered Abort, so the step's error is
    // rethrown after 3 calls.
    QTest::newRow("retry then abort") << 5 << QStringList{u"R"_s, u"R"_s, u"A"_s} << u"abort"_s << 3 << 3 << 0;
    // Any answer that is not Abort or Retry, including 0, is treated as Ignore.
    QTest::newRow("unknown answer counts as ignore") << 5 << QStringList{u"7"_s} << u"ignored"_s << 1 << 1 << 1;
    QTest::newRow("answer 0 counts as ignore") << 5 << QStringList{u"0"_s} << u"ignored"_s << 1 << 1 << 1;
}

void tst_Failure::stepRunner()
{
    QFETCH(int, failures);
    QFETCH(QStringList, answers);
    QFETCH(QString, outcome);
    QFETCH(int, calls);
    QFETCH(int, asked);
    QFETCH(int, ignored);

    // The runner gets a lambda holding a copy of this pointer. What its copy records therefore
    // stays readable through provider after run.
    auto provider = std::make_shared<ScriptedAnswers>();
    provider->script = answers;
    lx::StepRunner runner([provider](const lx::Error &e, const QString &r) { return (*provider)(e, r); },
                          u"LoadRows"_s);
    // The step is captured by reference in run's lambda below, so calls counts on this object.
    CountingStep step{failures, Thrown::LxError};

    QString result;
    try {
        // run returns true when the step finally succeeds and false when it is ignored. On Abort
        // it throws, which the catch turns into "abort".
        result = runner.run([&] { step(); }) ? u"done"_s : u"ignored"_s;
    } catch (const lx::Error &e) {
        QCOMPARE(e.Number(), 3078);
        result = u"abort"_s;
    }
    QCOMPARE(result, outcome);
    QCOMPARE(step.calls, calls);
    QCOMPARE(provider->seen.size(), asked);
    // failures() counts each failed run, so it always equals the number of questions when a
    // provider is set.
    QCOMPARE(runner.failures(), asked);
    QCOMPARE(runner.ignored(), ignored);
    // Every question carries the step's error number and the routine name given to the runner.
    for (const QString &s : std::as_const(provider->seen))
        QCOMPARE(s, u"3078|LoadRows"_s);
}

void tst_Failure::stepRunnerAbortKeepsTheError()
{
    // Abort hands the caller the error exactly as the step raised it.
    lx::StepRunner runner([](const lx::Error &, const QString &) { return lx::AnswerAbort; }, u"GridLoad"_s);
    try {
        // On Abort the step's lx::Error reaches the caller with its number, description and source
        // unchanged.
        runner.run([] { throwKind(Thrown::LxError); });
        QFAIL("Abort did not throw");
    } catch (const lx::Error &e) {
        QCOMPARE(e.Number(), 3078);
        QCOMPARE(e.Description(), u"Tabella inesistente"_s);
        QCOMPARE(e.Source(), u"DAO.Database"_s);
    }
    // Other exceptions reach the provider and the caller as lx::Error.
    int seen = 0;
    // A std::exception is converted to lx::Error 5 with its message before the provider sees it,
    // and the caller receives the converted error.
    lx::StepRunner other([&](const lx::Error &e, const QString &) { seen = e.Number(); return lx::AnswerAbort; },
                         u"DirCopyVb"_s);
    try {
        other.run([] { throwKind(Thrown::RuntimeError); });
        QFAIL("Abort did not throw");
    } catch (const lx::Error &e) {
        QCOMPARE(e.Number(), 5);
        QCOMPARE(e.Description(), u"disk full"_s);
    }
    QCOMPARE(seen, 5);
}

void tst_Failure::stepRunnerWithoutProvider()
{
    // Nobody to ask: the failure goes to the caller as from a plain step.
    lx::StepRunner runner({}, u"MailTo"_s);
    // With no provider a successful step still returns true.
    QVERIFY(runner.run([] {}));
    // A failure is thrown to the caller with no question and no retry.
    QVERIFY_THROWS_EXCEPTION(lx::Error, runner.run([] { lx::raise(6); }));
    // That failure is still counted, and ignored stays at zero.
    QCOMPARE(runner.failures(), 1);
    QCOMPARE(runner.ignored(), 0);
}

void tst_Failure::stepRunnerOverSteps()
{
    // Three statements under one handler; the second fails twice: Retry, then Ignore.
    QStringList log;
    ScriptedAnswers answers;
    answers.script = QStringList{u"R"_s, u"I"_s};
    lx::StepRunner runner([&](const lx::Error &e, const QString &r) { return answers(e, r); }, u"TreeViewNodeLoad"_s);
    QVERIFY(runner.run([&] { log << u"one"_s; }));
    // The second step fails, gets Retry, runs again, fails again and gets Ignore. So it logs twice
    // and returns false.
    QVERIFY(!runner.run([&] { log << u"two"_s; lx::raise(91); }));
    QVERIFY(runner.run([&] { log << u"three"_s; }));
    QCOMPARE(log.join(QLatin1Char(',')), u"one,two,two,three"_s);
    // One runner keeps its counters across several run calls: two failures and one ignore over the
    // three steps.
    QCOMPARE(runner.failures(), 2);
    QCOMPARE(runner.ignored(), 1);
    QCOMPARE(answers.seen, (QStringList{u"91|TreeViewNodeLoad"_s, u"91|TreeViewNodeLoad"_s}));
}

void tst_Failure::stepRunnerRoutineNames()
{
    // Composed routine names change per row.
    ScriptedAnswers answers;
    answers.script = QStringList{u"I"_s, u"I"_s};
    lx::StepRunner runner([&](const lx::Error &e, const QString &r) { return answers(e, r); }, u"ListViewLoad"_s);
    for (int row = 1; row <= 2; ++row) {
        // setRoutine changes the name passed with the next question, so each row's failure is
        // reported under that row's name.
        runner.setRoutine(u"ListViewLoad - Row:%1"_s.arg(row));
        QCOMPARE(runner.routine(), u"ListViewLoad - Row:%1"_s.arg(row));
        QVERIFY(!runner.run([] { lx::raise(13); }));
    }
    // Each question carries the routine name that was set when its step failed.
    QCOMPARE(answers.seen, (QStringList{u"13|ListViewLoad - Row:1"_s, u"13|ListViewLoad - Row:2"_s}));
}

// QTEST_GUILESS_MAIN builds a main() without a GUI application that runs every slot of
// tst_Failure.
QTEST_GUILESS_MAIN(tst_Failure)
#include "tst_failure.moc"
