// The typed text box's rules: key filter, display text, reading back, limits, spinner, layout.
#include "kit/controls/textrules.h"

#include "kit/library/modctrl.h"
#include "platform/core/datetime.h"
#include "platform/core/format.h"
#include "platform/core/locale.h"
#include "platform/core/numread.h"

#include <algorithm>
#include <cmath>

namespace LxKit::textrules {

namespace {

constexpr quint32 SysWindowBack = 0x80000005u;
constexpr quint32 SysWindowText = 0x80000008u;
constexpr quint32 SysInfoBack = 0x80000018u;
constexpr quint32 SysGrayText = 0x80000011u;
constexpr quint32 White = 0x00FFFFFFu;
constexpr quint32 Red = 0x000000FFu;

bool hasDigit(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

} // namespace

int filterKey(eTxtType type, int keyAscii)
{
    if (keyAscii < 32)
        return keyAscii;
    QStringView allowed;
    if (type == lxTxtInteger)
        allowed = u"0123456789-+";
    else if (type == lxTxtDecimal)
        allowed = u"0123456789.,-+";
    else
        return keyAscii;
    return keyAscii <= 0xFFFF && allowed.contains(QChar(char16_t(keyAscii))) ? keyAscii : 0;
}

int typeAlignment(eTxtType type)
{
    return type == lxTxtInteger || type == lxTxtDecimal ? 1 : 0;
}

QString typeFormat(eTxtType type)
{
    switch (type) {
    case lxTxtInteger: return QStringLiteral("0");
    case lxTxtDecimal: return QStringLiteral("0.00");
    case lxTxtDate: return QStringLiteral("dd/mm/yyyy");
    case lxTxtText: break;
    }
    return {};
}

double readNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    // The locale's reading accepts its grouping only where the groups are whole ("1.234,5"),
    // so a typed "3.5" in Italian is not taken as 35 and falls to ValComma.
    const double d = lx::Locale::current().toDouble(trimmed, &ok);
    if (ok && std::isfinite(d))
        return d;
    return lx::valComma(lx::Variant(text));
}

lx::Variant readDate(const QString &text)
{
    if (!hasDigit(text))
        return lx::Variant::null();
    try {
        return lx::Variant::date(mod::DateFromText(text, QStringLiteral("dmy")));
    } catch (const lx::Error &) {
        return lx::Variant::null();
    }
}

lx::Variant readValue(eTxtType type, const QString &shown)
{
    switch (type) {
    case lxTxtInteger:
    case lxTxtDecimal: return lx::Variant(readNumber(shown));
    case lxTxtDate: return readDate(shown);
    case lxTxtText: break;
    }
    return lx::Variant(shown);
}

QString displayText(eTxtType type, const QString &textFormat, const lx::Variant &value)
{
    switch (type) {
    case lxTxtInteger:
    case lxTxtDecimal: {
        double d = 0;
        if (value.isNull() || value.isEmpty())
            d = 0;
        else if (value.type() == lx::vbString)
            d = readNumber(value.toString());
        else
            d = lx::valComma(value);
        return lx::format(lx::Variant(d), textFormat);
    }
    case lxTxtDate: {
        lx::Variant date;
        if (value.isNull() || value.isEmpty())
            return {};
        if (value.type() == lx::vbString) {
            if (value.toString().trimmed().isEmpty())
                return {};
            date = readDate(value.toString());
        } else if (value.type() == lx::vbDate) {
            date = value;
        } else {
            try {
                date = lx::Variant::date(value.toDouble());
            } catch (const lx::Error &) {
                return {};
            }
        }
        if (date.isNull())
            return {};
        return lx::format(date, textFormat.isEmpty() ? lx::Locale::shortDatePattern() : textFormat);
    }
    case lxTxtText:
        break;
    }
    if (value.isNull() || value.isEmpty())
        return {};
    return textFormat.isEmpty() ? value.toString() : lx::format(value, textFormat);
}

bool limitsApply(eTxtType type, eCmdType command)
{
    return command == lxCmdUpDown || type != lxTxtText;
}

double clampValue(double value, float min, float max, eCmdType command)
{
    const bool spinner = command == lxCmdUpDown;
    if ((spinner || max != 0.0f) && value > double(max))
        value = max;
    if ((spinner || min != 0.0f) && value < double(min))
        value = min;
    return value;
}

SpinScale spinScale(float min, float max, float step)
{
    SpinScale s;
    const auto whole = [](float v) { return v == std::trunc(v) && v >= -32767.0f && v <= 32767.0f; };
    if (whole(min) && whole(max) && whole(step)) {
        s.minimum = int(min);
        s.maximum = int(max);
        s.singleStep = std::max(int(step), 1);
        s.min = min;
        s.max = max;
        return s;
    }
    if (step == 0.0f)
        step = 1.0f;
    s.minimum = int(std::max(std::trunc(double(min) / step), -32767.0));
    s.maximum = int(std::min(std::trunc(double(max) / step), 32767.0));
    s.singleStep = 1;
    s.min = float(s.minimum * double(step));
    s.max = float(s.maximum * double(step));
    return s;
}

int spinPosition(double value, const SpinScale &scale)
{
    if (scale.min == scale.max)
        return scale.minimum;
    const double pos = scale.minimum + double(scale.maximum - scale.minimum) * (value - scale.max)
                                         / (double(scale.min) - scale.max);
    const double rounded = std::round(pos);
    const int lo = std::min(scale.minimum, scale.maximum);
    const int hi = std::max(scale.minimum, scale.maximum);
    if (!std::isfinite(rounded) || rounded < lo || rounded > hi)
        return scale.maximum;
    return int(rounded);
}

double spinValue(int position, const SpinScale &scale)
{
    if (scale.min == scale.max || scale.maximum == scale.minimum)
        return scale.min;
    return double(scale.max) + (double(scale.min) - scale.max) * double(position - scale.minimum)
                                   / double(scale.maximum - scale.minimum);
}

TextLayout textLayout(int widthTw, int heightTw, eCmdType command, bool locked, float min, float max)
{
    TextLayout l;
    const int h = std::max(heightTw, 0);
    const int w = std::max(widthTw, 0);
    const int sideHeight = std::max(h - 60, 0);
    if (!locked && command == lxCmdCombo) {
        l.combo = QRect(0, 0, w, h);
        l.text = QRect(0, 0, std::max(w - 240, 0), h);
        l.strip = QRect(std::max(w - 255, 0), 0, 30, h);
        return l;
    }
    const bool spinner = command == lxCmdUpDown && (min != 0.0f || max != 0.0f);
    const bool button = command == lxCmdCommand || command == lxCmdCalendar;
    if (!locked && (spinner || button)) {
        l.text = QRect(0, 0, std::max(w - 270, 300), h);
        l.strip = QRect(w - 300, 0, 300, h);
        if (spinner) {
            l.side = QRect(15, 30, 270, sideHeight);
            l.showSpinner = true;
        } else {
            l.side = QRect(15, 30, 255, sideHeight);
            l.showButton = true;
        }
        return l;
    }
    l.text = QRect(0, 0, w, h);
    return l;
}

int maxLengthLimit(std::int16_t maxLength)
{
    if (maxLength == 0)
        return 255;
    if (maxLength < 0)
        return 0;
    return maxLength;
}

TextColors textColors(bool alarm, bool locked, bool enabled, quint32 backColor)
{
    if (alarm)
        return {Red, White};
    if (locked)
        return {SysInfoBack, SysWindowText};
    if (!enabled)
        return {SysWindowBack, SysGrayText};
    return {backColor, SysWindowText};
}

} // namespace LxKit::textrules
