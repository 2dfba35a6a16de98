/*
 * Turns SendKeys text into key strokes and delivers them as real key events. parseKeys reads the
 * text once and keeps two pieces of state: the modifiers waiting for the next key, and a stack of
 * modifiers for open groups. characterStroke handles plain characters, namedStroke handles brace
 * names, and withModifiers merges the held modifiers into each stroke. sendKeyStrokes delivers the
 * list at once or from the event loop. deliver chooses the receiver again for each stroke, offers
 * the press to the shortcut map first, and sends the release only while the receiver still exists.
 */
#include "platform/host/keys.h"

#include "platform/core/error.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>
#include <QWidget>

#include <vector>

// Exported by QtGui: offers a key press to the shortcut map (ShortcutOverride first, then the
// matching shortcut), as the window system does for a real key; true when a shortcut took it.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject *o, ulong timestamp, int k,
                                               Qt::KeyboardModifiers mods, const QString &text,
                                               bool autorep, ushort count);

namespace lx::host {

using namespace Qt::StringLiterals;

namespace {

// One row of the brace-name table: the name is matched in any case, and a text of 0 means the key
// types nothing.
struct NamedKey
{
    QLatin1StringView name;
    int key;
    Qt::KeyboardModifiers modifiers;
    char16_t text;
};

// Texts are those a keyboard gives for the key (none for keys that type nothing).
const NamedKey NamedKeys[] = {
    {"BS"_L1, Qt::Key_Backspace, Qt::NoModifier, u'\b'},
    {"BKSP"_L1, Qt::Key_Backspace, Qt::NoModifier, u'\b'},
    {"BACKSPACE"_L1, Qt::Key_Backspace, Qt::NoModifier, u'\b'},
    {"BREAK"_L1, Qt::Key_Pause, Qt::NoModifier, 0},
    {"CAPSLOCK"_L1, Qt::Key_CapsLock, Qt::NoModifier, 0},
    {"DEL"_L1, Qt::Key_Delete, Qt::NoModifier, u'\x7f'},
    {"DELETE"_L1, Qt::Key_Delete, Qt::NoModifier, u'\x7f'},
    {"DOWN"_L1, Qt::Key_Down, Qt::NoModifier, 0},
    {"END"_L1, Qt::Key_End, Qt::NoModifier, 0},
    {"ENTER"_L1, Qt::Key_Return, Qt::NoModifier, u'\r'},
    {"ESC"_L1, Qt::Key_Escape, Qt::NoModifier, u'\x1b'},
    {"HELP"_L1, Qt::Key_Help, Qt::NoModifier, 0},
    {"HOME"_L1, Qt::Key_Home, Qt::NoModifier, 0},
    {"INS"_L1, Qt::Key_Insert, Qt::NoModifier, 0},
    {"INSERT"_L1, Qt::Key_Insert, Qt::NoModifier, 0},
    {"LEFT"_L1, Qt::Key_Left, Qt::NoModifier, 0},
    {"NUMLOCK"_L1, Qt::Key_NumLock, Qt::NoModifier, 0},
    {"PGDN"_L1, Qt::Key_PageDown, Qt::NoModifier, 0},
    {"PGUP"_L1, Qt::Key_PageUp, Qt::NoModifier, 0},
    {"PRTSC"_L1, Qt::Key_Print, Qt::NoModifier, 0},
    {"RIGHT"_L1, Qt::Key_Right, Qt::NoModifier, 0},
    {"SCROLLLOCK"_L1, Qt::Key_ScrollLock, Qt::NoModifier, 0},
    {"TAB"_L1, Qt::Key_Tab, Qt::NoModifier, u'\t'},
    {"UP"_L1, Qt::Key_Up, Qt::NoModifier, 0},
    {"ADD"_L1, Qt::Key_Plus, Qt::KeypadModifier, u'+'},
    {"SUBTRACT"_L1, Qt::Key_Minus, Qt::KeypadModifier, u'-'},
    {"MULTIPLY"_L1, Qt::Key_Asterisk, Qt::KeypadModifier, u'*'},
    {"DIVIDE"_L1, Qt::Key_Slash, Qt::KeypadModifier, u'/'},
};

// Positions are reported from 1, so an error at index 0 reads "posizione 1"; the whole key text
// follows for context.
[[noreturn]] void syntaxError(QStringView keys, qsizetype at, const QString &what)
{
    raise(err::InvalidCall, QStringLiteral("Sequenza di tasti non valida alla posizione %1 (%2): %3")
                                .arg(at + 1)
                                .arg(what, keys.toString()));
}

// The stroke of one character (a code point, possibly a surrogate pair).
KeyStroke characterStroke(char32_t ucs)
{
    // Control characters and space become their named keys with fixed texts; LF and CR both give
    // Return with the text "\r", so "\n" and "~" send the same stroke.
    switch (ucs) {
    case U'\t': return {Qt::Key_Tab, Qt::NoModifier, u"\t"_s};
    case U'\r':
    case U'\n': return {Qt::Key_Return, Qt::NoModifier, u"\r"_s};
    case U'\b': return {Qt::Key_Backspace, Qt::NoModifier, u"\b"_s};
    case U'\x1b': return {Qt::Key_Escape, Qt::NoModifier, u"\x1b"_s};
    case U' ': return {Qt::Key_Space, Qt::NoModifier, u" "_s};
    default: break;
    }
    KeyStroke s;
    s.text = QString::fromUcs4(&ucs, 1);
    const QString upper = s.text.toUpper();
    const QString lower = s.text.toLower();
    // Qt names a letter key by its upper-case form.
    s.key = int(upper.size() == s.text.size() ? upper.toUcs4().value(0, ucs) : ucs);
    // Only a character that is its own upper case and differs from its lower case gets Shift: 'A'
    // does, while 'a', '1' and '+' do not.
    if (s.text == upper && upper != lower)
        s.modifiers = Qt::ShiftModifier;
    return s;
}

// Adds the modifiers held for this stroke, adjusting the key and text as a keyboard does.
KeyStroke withModifiers(KeyStroke s, Qt::KeyboardModifiers held)
{
    s.modifiers |= held;
    // Ctrl or Alt, whether held or already on the stroke, drops the text. Otherwise held Shift
    // upper-cases it, so "+a" gives key A, Shift, text "A".
    if (s.modifiers & (Qt::ControlModifier | Qt::AltModifier)) {
        s.text.clear();
    } else if ((held & Qt::ShiftModifier) && s.text.size() > 0) {
        s.text = s.text.toUpper();
    }
    // This runs after the merge, so "+{TAB}", "+\t" and "+(\t)" all become Backtab with no text.
    if (s.key == Qt::Key_Tab && (s.modifiers & Qt::ShiftModifier)) {
        s.key = Qt::Key_Backtab;
        s.text.clear();
    }
    return s;
}

std::optional<KeyStroke> namedStroke(QStringView name)
{
    // A single UTF-16 unit or a surrogate pair types that character, so "{+}" and "{ }" are plain
    // strokes. One-character names never reach the table.
    if (name.size() == 1 || (name.size() == 2 && name.at(0).isHighSurrogate()
                             && name.at(1).isLowSurrogate())) {
        return characterStroke(name.toString().toUcs4().at(0));
    }
    for (const NamedKey &k : NamedKeys) {
        if (name.compare(k.name, Qt::CaseInsensitive) == 0) {
            KeyStroke s{k.key, k.modifiers, {}};
            if (k.text)
                s.text = QString(QChar(k.text));
            return s;
        }
    }
    // The digit check right after 'F' keeps toInt from accepting a sign or blank ("F+1"). "F12"
    // gives Key_F1 + 11, which is Key_F12 because Qt numbers the function keys one after another.
    if (name.size() >= 2 && (name.at(0) == u'F' || name.at(0) == u'f')) {
        bool ok = false;
        const int n = name.mid(1).toInt(&ok);
        if (ok && n >= 1 && n <= 16 && name.at(1).isDigit())
            return KeyStroke{Qt::Key_F1 + n - 1, Qt::NoModifier, {}};
    }
    return std::nullopt;
}

// Receivers are tried in order: keyboard grabber, then the active popup's focus widget (or the
// popup itself), then the application focus widget. The result may be null.
QWidget *keyReceiver()
{
    if (QWidget *grabber = QWidget::keyboardGrabber())
        return grabber;
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    return QApplication::focusWidget();
}

// The QPointer turns null if any handler deletes the receiver, so each later send checks it first.
void deliver(const KeyStroke &stroke)
{
    QPointer<QWidget> receiver = keyReceiver();
    if (!receiver)
        return;
    QKeyEvent press(QEvent::KeyPress, stroke.key, stroke.modifiers, stroke.text);
    // When a shortcut takes the press, the press itself is not sent, but the release below still
    // goes to the receiver if it is alive.
    if (!qt_sendShortcutOverrideEvent(receiver, press.timestamp(), stroke.key, stroke.modifiers,
                                      stroke.text, false, 1)) {
        // The shortcut handling may already have deleted the receiver.
        if (receiver)
            QCoreApplication::sendEvent(receiver, &press);
    }
    // The press may have closed or deleted the receiver (Enter on a dialog).
    if (!receiver)
        return;
    QKeyEvent release(QEvent::KeyRelease, stroke.key, stroke.modifiers, stroke.text);
    QCoreApplication::sendEvent(receiver, &release);
}

} // namespace

// Only the key and modifiers are shown, not the text.
QString KeyStroke::toString() const
{
    return QKeySequence(QKeyCombination(modifiers, Qt::Key(key))).toString(QKeySequence::PortableText);
}

QList<KeyStroke> parseKeys(QStringView keys)
{
    QList<KeyStroke> out;
    Qt::KeyboardModifiers pending;           // held for the next key or group
    qsizetype pendingAt = 0;
    std::vector<Qt::KeyboardModifiers> groups; // modifiers of the open groups, outermost first

    // Each group entry already includes the modifiers of the groups outside it, so only the
    // innermost one is needed. In "+(ab)", '(' pushes Shift and both letters get Shift.
    const auto held = [&] {
        Qt::KeyboardModifiers m = pending;
        if (!groups.empty())
            m |= groups.back();
        return m;
    };
    // A count of 0 appends nothing but still clears pending, so "+{a 0}b" gives a plain b.
    const auto emitStroke = [&](const KeyStroke &s, int count) {
        const KeyStroke k = withModifiers(s, held());
        for (int n = 0; n < count; ++n)
            out.append(k);
        pending = {};
    };

    qsizetype i = 0;
    while (i < keys.size()) {
        const QChar c = keys.at(i);
        switch (c.unicode()) {
        case u'+':
        case u'^':
        case u'%':
            // Only the first modifier of a run sets pendingAt, so "+^" with no key is reported at
            // the '+'.
            if (!pending)
                pendingAt = i;
            pending |= c == u'+' ? Qt::ShiftModifier
                     : c == u'^' ? Qt::ControlModifier : Qt::AltModifier;
            ++i;
            continue;
        case u'(':
            groups.push_back(held());
            pending = {};
            ++i;
            continue;
        case u')':
            if (groups.empty())
                syntaxError(keys, i, u"\")\" senza \"(\""_s);
            // "(+)" is rejected because the modifier inside the group has no key.
            if (pending)
                syntaxError(keys, pendingAt, u"modificatore senza tasto"_s);
            groups.pop_back();
            ++i;
            continue;
        // An unmatched '}' is an error here; inside braces it is consumed by the '{' case.
        case u'}':
            syntaxError(keys, i, u"\"}\" senza \"{\""_s);
        case u'~':
            emitStroke(KeyStroke{Qt::Key_Return, Qt::NoModifier, u"\r"_s}, 1);
            ++i;
            continue;
        case u'{': {
            // The first character inside may itself be "}" ("{}}").
            const qsizetype close = keys.indexOf(u'}', i + 2);
            if (i + 1 >= keys.size() || close < 0)
                syntaxError(keys, i, u"\"{\" senza \"}\""_s);
            QStringView name = keys.mid(i + 1, close - i - 1);
            int count = 1;
            // A blank at index 0 is not a count separator, so "{ }" names the space key. In "{a
            // 3}", blank is 1 and the count is 3.
            const qsizetype blank = name.lastIndexOf(u' ');
            if (blank > 0) {
                const QStringView number = name.mid(blank + 1);
                bool ok = !number.isEmpty();
                // Only ASCII digits are accepted. An overflowing number makes toInt fail, and that
                // is reported as a bad count.
                for (QChar d : number)
                    ok = ok && d.isDigit() && d.unicode() < 128;
                count = ok ? number.toInt(&ok) : 0;
                if (!ok || count < 0)
                    syntaxError(keys, i, u"numero di ripetizioni non valido"_s);
                name = name.left(blank);
            }
            const std::optional<KeyStroke> s = namedStroke(name);
            if (!s)
                syntaxError(keys, i, u"tasto sconosciuto {"_s + name.toString() + u"}"_s);
            emitStroke(*s, count);
            i = close + 1;
            continue;
        }
        default:
            break;
        }
        // A lone surrogate is passed on as its own code unit.
        if (c.isHighSurrogate() && i + 1 < keys.size() && keys.at(i + 1).isLowSurrogate()) {
            emitStroke(characterStroke(QChar::surrogateToUcs4(c, keys.at(i + 1))), 1);
            i += 2;
        } else {
            emitStroke(characterStroke(c.unicode()), 1);
            ++i;
        }
    }
    if (pending)
        syntaxError(keys, pendingAt, u"modificatore senza tasto"_s);
    // An unclosed group is reported at the last character of the text.
    if (!groups.empty())
        syntaxError(keys, keys.size() - 1, u"\"(\" senza \")\""_s);
    return out;
}

void sendKeyStrokes(const QList<KeyStroke> &strokes, bool wait)
{
    // Nothing is sent without a QApplication, for example under a bare QCoreApplication.
    if (strokes.isEmpty() || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    if (wait) {
        for (const KeyStroke &s : strokes)
            deliver(s);
        return;
    }
    // The lambda holds its own copy of the list, and all strokes go out in one queued call.
    // Receivers are chosen when that call runs, not when it is queued.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [strokes] {
            for (const KeyStroke &s : strokes)
                deliver(s);
        },
        Qt::QueuedConnection);
}

void sendKeys(QStringView keys, bool wait)
{
    // Parsing finishes before delivery starts, so a syntax error sends no keys at all.
    sendKeyStrokes(parseKeys(keys), wait);
}

} // namespace lx::host
