/*
 * Implements the message-box model and its services. The free functions map classic style numbers
 * to a button set, icon and default button, and convert answers to and from names. messageService
 * chooses the installed service, or else a function-local static Qt or console service, checking
 * this on each call. QtMessageService builds a QMessageBox and turns the clicked button back into
 * an Answer. The console and scripted services both take answers from the front of a queue and
 * fall back to the default button; the console service writes each box out, and the scripted
 * service records it.
 */
#include "platform/host/messages.h"

#include "platform/core/error.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QIODevice>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMessageBox>
#include <QWidget>

#include <cstdio>

namespace lx::host {

using namespace Qt::StringLiterals;

namespace {

// Not owned; null means the built-in choice.
MessageService *g_installed = nullptr;

// Any CR LF or lone CR becomes LF: the components separate lines with a lone CR.
QString normalizedLines(QString text)
{
    // CR LF must be replaced first; otherwise "\r\n" would become two line feeds and add an empty
    // line.
    text.replace(u"\r\n"_s, u"\n"_s);
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QMessageBox::StandardButton standardButton(Answer answer)
{
    switch (answer) {
    case Answer::Ok: return QMessageBox::Ok;
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Abort: return QMessageBox::Abort;
    case Answer::Retry: return QMessageBox::Retry;
    case Answer::Ignore: return QMessageBox::Ignore;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    }
    // Reached only for a value outside the enumerators.
    return QMessageBox::NoButton;
}

QMessageBox::Icon boxIcon(Icon icon)
{
    switch (icon) {
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    // Exclamation maps to Qt's Warning icon.
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Information: return QMessageBox::Information;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// Keeps the arrow as override cursor for its lifetime.
class ArrowCursor
{
public:
    // Pushes onto Qt's override-cursor stack, and the destructor pops it, so any cursor set
    // earlier comes back.
    ArrowCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor)); }
    ~ArrowCursor() { QGuiApplication::restoreOverrideCursor(); }
    ArrowCursor(const ArrowCursor &) = delete;
    ArrowCursor &operator=(const ArrowCursor &) = delete;
};

// Escape and the window's close button end a box only when it has a Cancel button (the answer
// is Cancel) or only an OK button (OK); on the other boxes the user must pick a button.
class EscapeBlocker : public QObject
{
public:
    using QObject::QObject;

protected:
    // Returning true keeps Escape presses and close requests from reaching the box; ignoring the
    // close event also keeps the window open.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Cancel)) {
            return true;
        }
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

[[noreturn]] void raiseNotOffered(const MessageRequest &request, Answer answer)
{
    QStringList names;
    // Lists the box's buttons in order, e.g. "ok, cancel".
    for (Answer a : buttonsOf(request.buttons))
        names << answerName(a);
    raise(err::InvalidCall,
          QStringLiteral("La risposta \"%1\" non è tra i pulsanti del messaggio (%2)")
              .arg(answerName(answer), names.join(u", "_s)));
}

} // namespace

MessageRequest MessageRequest::fromStyle(const QString &text, int style, const QString &title)
{
    MessageRequest r;
    r.text = text;
    r.title = title;
    // Worked example for style 0x123: buttons 3 (YesNoCancel), icon 0x20 (Question), default
    // (0x100 >> 8) + 1 = 2 (No). Button values 6 and 7 fall back to Ok.
    const int buttons = style & 7;
    r.buttons = buttons <= int(Buttons::RetryCancel) ? Buttons(buttons) : Buttons::Ok;
    const int icon = style & 0x70;
    // The mask allows only multiples of 16. Values up to 64 are exactly the enumerators; 80 to 112
    // give None.
    r.icon = icon <= int(Icon::Information) ? Icon(icon) : Icon::None;
    r.defaultButton = ((style & 0x300) >> 8) + 1;
    return r;
}

QList<Answer> buttonsOf(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok: return {Answer::Ok};
    case Buttons::OkCancel: return {Answer::Ok, Answer::Cancel};
    case Buttons::AbortRetryIgnore: return {Answer::Abort, Answer::Retry, Answer::Ignore};
    case Buttons::YesNoCancel: return {Answer::Yes, Answer::No, Answer::Cancel};
    case Buttons::YesNo: return {Answer::Yes, Answer::No};
    case Buttons::RetryCancel: return {Answer::Retry, Answer::Cancel};
    }
    // Fallback for a value outside the enumerators.
    return {Answer::Ok};
}

Answer defaultAnswer(const MessageRequest &request)
{
    const QList<Answer> all = buttonsOf(request.buttons);
    const qsizetype i = request.defaultButton - 1;
    // Counting starts at 1. Zero, negative or too large values take the first button, so YesNo
    // with defaultButton 3 gives Yes.
    return i >= 0 && i < all.size() ? all.at(i) : all.first();
}

bool offers(const MessageRequest &request, Answer answer)
{
    return buttonsOf(request.buttons).contains(answer);
}

QString answerName(Answer answer)
{
    switch (answer) {
    case Answer::Ok: return u"ok"_s;
    case Answer::Cancel: return u"cancel"_s;
    case Answer::Abort: return u"abort"_s;
    case Answer::Retry: return u"retry"_s;
    case Answer::Ignore: return u"ignore"_s;
    case Answer::Yes: return u"yes"_s;
    case Answer::No: return u"no"_s;
    }
    return QString::number(int(answer));
}

std::optional<Answer> parseAnswer(QStringView text)
{
    const QStringView t = text.trimmed();
    bool isNumber = false;
    // Numeric text is handled before names, so "8" is rejected without a name check.
    const int code = t.toInt(&isNumber);
    if (isNumber)
        return code >= int(Answer::Ok) && code <= int(Answer::No) ? std::optional(Answer(code))
                                                                   : std::nullopt;
    // Names are compared against answerName, so parsing and printing cannot drift apart. " Yes "
    // parses because the text was trimmed.
    for (int c = int(Answer::Ok); c <= int(Answer::No); ++c) {
        if (t.compare(answerName(Answer(c)), Qt::CaseInsensitive) == 0)
            return Answer(c);
    }
    return std::nullopt;
}

QString iconName(Icon icon)
{
    switch (icon) {
    case Icon::None: return u"none"_s;
    case Icon::Critical: return u"critical"_s;
    case Icon::Question: return u"question"_s;
    case Icon::Exclamation: return u"exclamation"_s;
    case Icon::Information: return u"information"_s;
    }
    return u"none"_s;
}

MessageService::~MessageService() = default;

MessageService &messageService()
{
    if (g_installed)
        return *g_installed;
    // Both statics persist once built. Whether a QApplication exists is checked on every call, so
    // the answer can change once one is created.
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        static QtMessageService qtService;
        return qtService;
    }
    static ConsoleMessageService consoleService;
    return consoleService;
}

MessageService *setMessageService(MessageService *service)
{
    MessageService *previous = g_installed;
    g_installed = service;
    return previous;
}

Answer showMessage(const MessageRequest &request)
{
    return messageService().show(request);
}

// --- Qt --------------------------------------------------------------------------------------

QtMessageService::QtMessageService(QWidget *parent)
    : m_parent(parent)
{
}

QtMessageService::~QtMessageService() = default;

Answer QtMessageService::show(const MessageRequest &request)
{
    // The QPointer reads null once the parent is deleted, and then the active window is used.
    QWidget *parent = m_parent ? m_parent.data() : QApplication::activeWindow();
    const QString title = request.title.isEmpty() ? QGuiApplication::applicationDisplayName()
                                                  : request.title;
    QMessageBox box(boxIcon(request.icon), title, normalizedLines(request.text),
                    QMessageBox::NoButton, parent);
    // Plain-text format shows markup in the message literally.
    box.setTextFormat(Qt::PlainText);
    const QList<Answer> all = buttonsOf(request.buttons);
    for (Answer a : all)
        box.addButton(standardButton(a));
    box.setDefaultButton(standardButton(defaultAnswer(request)));
    EscapeBlocker blocker;
    // Cancel wins over OK for Escape. Boxes with neither, such as YesNo or AbortRetryIgnore, get
    // the filter that swallows Escape and close.
    if (all.contains(Answer::Cancel))
        box.setEscapeButton(standardButton(Answer::Cancel));
    else if (request.buttons == Buttons::Ok)
        box.setEscapeButton(standardButton(Answer::Ok));
    else
        box.installEventFilter(&blocker);

    {
        // The scope restores the cursor as soon as exec returns, before the answer is worked out.
        const ArrowCursor arrow;
        box.exec();
    }

    const QMessageBox::StandardButton clicked = box.standardButton(box.clickedButton());
    // Maps the clicked standard button back to one of the request's answers.
    for (Answer a : all) {
        if (standardButton(a) == clicked)
            return a;
    }
    // Ended by other code (done()) rather than by a button.
    return all.contains(Answer::Cancel) ? Answer::Cancel : defaultAnswer(request);
}

// --- console ---------------------------------------------------------------------------------

ConsoleMessageService::ConsoleMessageService(QIODevice *out)
    : m_out(out)
{
}

ConsoleMessageService::~ConsoleMessageService() = default;

void ConsoleMessageService::addAnswers(const QStringList &answers)
{
    // Parsing into a local list first means an invalid entry raises before anything is queued.
    std::deque<Answer> parsed;
    for (const QString &text : answers) {
        const std::optional<Answer> a = parseAnswer(text);
        if (!a) {
            raise(err::InvalidCall,
                  QStringLiteral("Risposta non valida: \"%1\" (ammesse: ok, cancel, abort, retry, "
                                 "ignore, yes, no o i codici da 1 a 7)")
                      .arg(text));
        }
        parsed.push_back(*a);
    }
    m_answers.insert(m_answers.end(), parsed.begin(), parsed.end());
}

void ConsoleMessageService::addAnswer(Answer answer)
{
    m_answers.push_back(answer);
}

void ConsoleMessageService::write(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    if (m_out) {
        m_out->write(bytes);
        return;
    }
    // Without a device, output goes to standard error and is flushed so each box appears at once.
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

Answer ConsoleMessageService::show(const MessageRequest &request)
{
    // Computed once; it is used both for the '*' marker and as the answer when the queue is empty.
    // An OkCancel box with defaultButton 2 prints "buttons: ok cancel*".
    const Answer byDefault = defaultAnswer(request);
    QString out = u"message: "_s + request.title + u"\nicon: "_s + iconName(request.icon)
                + QLatin1Char('\n');
    const QStringList lines = normalizedLines(request.text).split(QLatin1Char('\n'));
    // Each line of the text is indented by two blanks: "a\rb" becomes "  a\n  b\n".
    for (const QString &line : lines)
        out += u"  "_s + line + QLatin1Char('\n');
    out += u"buttons:"_s;
    for (Answer a : buttonsOf(request.buttons)) {
        out += QLatin1Char(' ');
        out += answerName(a);
        if (a == byDefault)
            out += QLatin1Char('*');
    }
    out += QLatin1Char('\n');

    if (m_answers.empty()) {
        write(out + u"answer: "_s + answerName(byDefault) + u" (default)\n"_s);
        return byDefault;
    }
    const Answer given = m_answers.front();
    // The answer is popped before the check, so a rejected answer is used up. The box is still
    // written before the error is raised.
    m_answers.pop_front();
    if (!offers(request, given)) {
        write(out + u"answer: "_s + answerName(given) + u" (not a button of this message)\n"_s);
        raiseNotOffered(request, given);
    }
    write(out + u"answer: "_s + answerName(given) + QLatin1Char('\n'));
    return given;
}

// --- scripted --------------------------------------------------------------------------------

ScriptedMessageService::ScriptedMessageService() = default;
ScriptedMessageService::~ScriptedMessageService() = default;

void ScriptedMessageService::addAnswer(Answer answer)
{
    m_answers.push_back(answer);
}

void ScriptedMessageService::addAnswers(std::initializer_list<Answer> answers)
{
    m_answers.insert(m_answers.end(), answers.begin(), answers.end());
}

void ScriptedMessageService::clear()
{
    m_answers.clear();
    // Clears both the queued answers and the recorded boxes.
    m_records.clear();
}

Answer ScriptedMessageService::show(const MessageRequest &request)
{
    // Each record starts as the default answer with byDefault set, and a queued answer replaces
    // it.
    Record record{request, defaultAnswer(request), true};
    if (!m_answers.empty()) {
        record.answer = m_answers.front();
        record.byDefault = false;
        m_answers.pop_front();
        // This raises before the append, so a rejected answer is used up but never recorded.
        if (!offers(request, record.answer))
            raiseNotOffered(request, record.answer);
    }
    m_records.append(record);
    return record.answer;
}

} // namespace lx::host
