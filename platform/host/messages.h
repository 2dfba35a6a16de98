// The message service: a modal box with a text, a title, an icon and one of the classic button
// sets, answered with the classic answer codes; Qt, console and scripted implementations.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <deque>
#include <optional>

QT_BEGIN_NAMESPACE
class QIODevice;
class QWidget;
QT_END_NAMESPACE

namespace lx::host {

// Button sets, with the classic style values (style & 7).
enum class Buttons : int {
    Ok = 0,
    OkCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5,
};

// Icons, with the classic style values (style & 0x70).
enum class Icon : int {
    None = 0,
    Critical = 16,
    Question = 32,
    Exclamation = 48,
    Information = 64,
};

// The answer codes: the button that closed the box.
enum class Answer : int {
    Ok = 1,
    Cancel = 2,
    Abort = 3,
    Retry = 4,
    Ignore = 5,
    Yes = 6,
    No = 7,
};

// One box to show. defaultButton counts the buttons from the left, from 1; a number beyond the
// box's buttons selects the first one.
struct MessageRequest
{
    QString text;
    QString title;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    int defaultButton = 1;

    // A request from a classic style number: buttons (style & 7), icon (style & 0x70) and
    // default button ((style & 0x300) / 256 + 1). Unknown button or icon values give OK and
    // no icon.
    [[nodiscard]] static MessageRequest fromStyle(const QString &text, int style,
                                                  const QString &title = {});

    friend bool operator==(const MessageRequest &, const MessageRequest &) = default;
};

// The buttons of a set, from left to right.
[[nodiscard]] QList<Answer> buttonsOf(Buttons buttons);
// The answer of the default button of a request (see MessageRequest::defaultButton).
[[nodiscard]] Answer defaultAnswer(const MessageRequest &request);
// True when the answer is one of the request's buttons.
[[nodiscard]] bool offers(const MessageRequest &request, Answer answer);

// Lower-case names: "ok", "cancel", "abort", "retry", "ignore", "yes", "no".
[[nodiscard]] QString answerName(Answer answer);
// An answer from its name (any case, blanks around ignored) or its code 1-7; nullopt otherwise.
[[nodiscard]] std::optional<Answer> parseAnswer(QStringView text);
// "none", "critical", "question", "exclamation", "information".
[[nodiscard]] QString iconName(Icon icon);

// Shows boxes and returns the button that closed each one.
class MessageService
{
public:
    virtual ~MessageService();
    // Shows the box modally and returns the answer, always one of the request's buttons.
    // Implementations raise lx::Error only where they say so.
    virtual Answer show(const MessageRequest &request) = 0;
};

// The process-wide service: the one installed with setMessageService, else a Qt service when
// a QApplication exists, else a console service without queued answers (it takes the default
// button of every box).
[[nodiscard]] MessageService &messageService();
// Installs a service (not owned; it must outlive its installation) and returns the one
// installed before (nullptr for the built-in choice). nullptr restores the built-in choice.
MessageService *setMessageService(MessageService *service);
// messageService().show(request).
Answer showMessage(const MessageRequest &request);

// The hosts' box: a modal QMessageBox over the active window, its text shown as plain text.
// While the box is up the override cursor is the arrow (a wait cursor set by the host does not
// hang over it); the host's cursor comes back afterwards. An empty title shows the
// application's display name. Carriage returns (alone or before a line feed) break lines.
// Escape and the window's close button answer Cancel on a box with Cancel and OK on an OK box;
// on the other boxes they do nothing. Enter answers the default button.
class QtMessageService : public MessageService
{
public:
    // parent: the box's parent; nullptr (or a parent since deleted) for the active window at
    // the time of each box.
    explicit QtMessageService(QWidget *parent = nullptr);
    ~QtMessageService() override;

    Answer show(const MessageRequest &request) override;

private:
    QPointer<QWidget> m_parent;
};

// The command-line tool's box: writes the box to a device (standard error by default) and
// answers from a queue of answers given in advance; with the queue empty, the default button.
// An answer that is not one of the box's buttons raises lx::Error 5 (the answer is used up).
//
// Written form, one item per line:
//   message: <title>
//   icon: <icon name>
//     <text, each line indented by two blanks>
//   buttons: ok* cancel                 (the default button marked with *)
//   answer: ok                          ("answer: ok (default)" when no answer was queued)
class ConsoleMessageService : public MessageService
{
public:
    // out: where the boxes are written; nullptr for standard error. Not owned.
    explicit ConsoleMessageService(QIODevice *out = nullptr);
    ~ConsoleMessageService() override;

    // Queues answers by name or code (parseAnswer); error 5 naming the text for one that is
    // neither, and then nothing of the list is queued.
    void addAnswers(const QStringList &answers);
    void addAnswer(Answer answer);
    [[nodiscard]] qsizetype pendingAnswers() const { return qsizetype(m_answers.size()); }

    Answer show(const MessageRequest &request) override;

private:
    void write(const QString &text);

    QIODevice *m_out;
    std::deque<Answer> m_answers;
};

// The tests' box: answers from a queue, else the default button; records every box answered.
// A queued answer that is not one of the box's buttons raises lx::Error 5, used up and not
// recorded.
class ScriptedMessageService : public MessageService
{
public:
    struct Record
    {
        MessageRequest request;
        Answer answer = Answer::Ok;
        bool byDefault = false;   // no answer was queued: the default button was taken
    };

    ScriptedMessageService();
    ~ScriptedMessageService() override;

    void addAnswer(Answer answer);
    void addAnswers(std::initializer_list<Answer> answers);
    [[nodiscard]] qsizetype pendingAnswers() const { return qsizetype(m_answers.size()); }

    [[nodiscard]] const QList<Record> &records() const { return m_records; }
    // Forgets the records and the queued answers.
    void clear();

    Answer show(const MessageRequest &request) override;

private:
    std::deque<Answer> m_answers;
    QList<Record> m_records;
};

} // namespace lx::host
