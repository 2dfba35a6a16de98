// Simulated keystrokes in the classic SendKeys syntax: the parser into key strokes and their
// delivery as real key events to the widget that has the keyboard focus.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <Qt>

namespace lx::host {

// One key pressed and released with its modifiers.
struct KeyStroke
{
    int key = 0;                                  // a Qt::Key
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QString text;                                 // what the key types; empty for keys that type nothing

    // The portable key-sequence text, e.g. "Shift+A", "Ctrl+Backspace", "F12".
    [[nodiscard]] QString toString() const;

    friend bool operator==(const KeyStroke &, const KeyStroke &) = default;
};

// Parses the SendKeys syntax:
// - a character types itself (an upper-case letter with Shift); tab, CR/LF, backspace and escape
//   characters are the Tab, Enter, Backspace and Escape keys;
// - "~" is Enter; "+", "^", "%" hold Shift, Ctrl, Alt for the next key or for the keys of the
//   following parenthesised group; "[" and "]" type themselves;
// - braces name a key: "{+}", "{^}", "{%}", "{~}", "{(}", "{)}", "{[}", "{]}", "{{}", "{}}" or any
//   other single character type that character; "{BS}", "{BKSP}", "{BACKSPACE}", "{BREAK}",
//   "{CAPSLOCK}", "{DEL}", "{DELETE}", "{DOWN}", "{END}", "{ENTER}", "{ESC}", "{HELP}", "{HOME}",
//   "{INS}", "{INSERT}", "{LEFT}", "{NUMLOCK}", "{PGDN}", "{PGUP}", "{PRTSC}", "{RIGHT}",
//   "{SCROLLLOCK}", "{TAB}", "{UP}", "{F1}" to "{F16}", "{ADD}", "{SUBTRACT}", "{MULTIPLY}",
//   "{DIVIDE}" (keypad) name keys, in any case; "{key n}" repeats the key n times (0 allowed).
// Keys with Ctrl or Alt type no text; Shift+Tab is Backtab. Error 5 for an unknown key name, an
// unclosed brace or parenthesis, a ")" or "}" without its opening, a bad repeat count and a
// modifier with no key after it. An empty text gives no strokes.
[[nodiscard]] QList<KeyStroke> parseKeys(QStringView keys);

// Parses the keys (errors as parseKeys, raised before any key is sent) and delivers each stroke
// as a key press and a key release, with the application's shortcuts tried first as a keyboard
// would, to the receiver at the time of that stroke: the keyboard grabber, else the focus
// widget of the active popup, else QApplication::focusWidget(). A stroke with no receiver is
// dropped. With wait the strokes are delivered before the call returns; without it they are
// delivered from the event loop, in order, after the call returns.
void sendKeys(QStringView keys, bool wait = false);
void sendKeyStrokes(const QList<KeyStroke> &strokes, bool wait = false);

} // namespace lx::host
