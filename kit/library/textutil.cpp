// LxCtrl: text, number and locale utilities and the key-press filters of text boxes.
#include "kit/library/lxctrl.h"
#include "kit/library/modctrl.h"

#include "platform/core/error.h"
#include "platform/core/failure.h"
#include "platform/core/format.h"
#include "platform/core/locale.h"
#include "platform/core/variant.h"
#include "platform/host/printer.h"

#include <cmath>
#include <utility>
#include <vector>

namespace LxKit {

namespace {

// Left$(text, n): error 5 for a negative length.
QString leftPart(const QString &text, qsizetype n)
{
    if (n < 0)
        lx::raise(lx::err::InvalidCall);
    return text.left(n);
}

// Mid$(text, start) with start counted from 1: error 5 for a start below 1.
QString midPart(const QString &text, qsizetype start)
{
    if (start < 1)
        lx::raise(lx::err::InvalidCall);
    return text.mid(start - 1);
}

// InStr(start, text, search) counted from 1; 0 when absent. An empty search is found at the
// start position itself while that lies inside the text.
qsizetype findFrom(const QString &text, const QString &search, qsizetype start)
{
    if (start > text.size())
        return 0;
    return text.indexOf(search, start - 1) + 1;
}

// The text of a value as string concatenation gives it: Null and Empty are the empty text.
QString concatText(const lx::Variant &value)
{
    return value.isNull() ? QString() : value.toString();
}

} // namespace

// --- Text ------------------------------------------------------------------------------------

QString LxCtrl::StrSubst(const QString &vstrSource, const QString &vstrSearch, const QString &vstrSubst) const
{
    if (vstrSearch.isEmpty())
        return vstrSource;
    // QString::replace scans left to right without overlap and does not rescan inserted text.
    return QString(vstrSource).replace(vstrSearch, vstrSubst, Qt::CaseSensitive);
}

QString LxCtrl::SubstCrLf(const lx::Variant &vstrText, const QString &vstrSubst) const
{
    if (vstrText.isNull())
        return QString();
    QString text = vstrText.toString();
    text.replace(QLatin1Char('\r'), vstrSubst);
    text.replace(QLatin1Char('\n'), vstrSubst);
    return text;
}

QString LxCtrl::SubstParam(const QString &vstrStr, const QString &vstrKey, const lx::Variant &rvntParam) const
{
    const lx::Array *params = rvntParam.arrayValue();
    if (!params)
        lx::raise(lx::err::TypeMismatch);
    const QString key = vstrKey.isEmpty() ? QStringLiteral("?") : vstrKey;
    QString text = vstrStr;
    qsizetype hit = text.indexOf(key);
    // A 64-bit index: the upper bound may be the last 32-bit value.
    for (qint64 i = params->lbound(1); i <= params->ubound(1); ++i) {
        if (hit < 0)
            break;  // no key left: the remaining elements change nothing
        // The whole key is replaced; the search restarts at the beginning, so a key inside an
        // inserted value is taken by the next element.
        text = text.left(hit) + concatText(params->at({static_cast<int>(i)})) + text.mid(hit + key.size());
        hit = text.indexOf(key);
    }
    return text;
}

qint16 LxCtrl::InStrCount(const QString &vstrText, const QString &vstrSearch) const
{
    qint32 count = 0;
    for (qsizetype pos = findFrom(vstrText, vstrSearch, 1); pos > 0; pos = findFrom(vstrText, vstrSearch, pos + 1)) {
        if (++count > 32767)
            lx::raise(lx::err::Overflow);
    }
    return static_cast<qint16>(count);
}

qint32 LxCtrl::InStrR(const QString &vstrText, const QString &vstrSearch) const
{
    qsizetype last = 0;
    for (qsizetype pos = findFrom(vstrText, vstrSearch, 1); pos > 0; pos = findFrom(vstrText, vstrSearch, pos + 1))
        last = pos;
    return static_cast<qint32>(last);
}

QString LxCtrl::LeftIf(const QString &vstrString, const QString &vstrDelimiter) const
{
    const qsizetype at = vstrString.indexOf(vstrDelimiter);
    return at < 0 ? vstrString : vstrString.left(at);
}

bool LxCtrl::IsLower(const QString &vstrTmp) const
{
    if (vstrTmp.isEmpty())
        lx::raise(lx::err::InvalidCall);
    return vstrTmp.at(0).unicode() == vstrTmp.toLower().at(0).unicode();
}

lx::Variant LxCtrl::NullSubst(const lx::Variant &vvntValue, bool vblnNumeric) const
{
    if (!vvntValue.isNull())
        return vvntValue;
    return vblnNumeric ? lx::Variant(static_cast<std::int16_t>(0)) : lx::Variant(QString());
}

QString LxCtrl::NullTrim(const lx::Variant &vstrText) const
{
    QString result;
    lx::ignoreErrors([&] {
        QString text = vstrText.toString();
        // Only blanks are trimmed, as Trim$ does; tabs and line breaks stay.
        qsizetype first = 0, last = text.size();
        while (first < last && text.at(first) == QLatin1Char(' '))
            ++first;
        while (last > first && text.at(last - 1) == QLatin1Char(' '))
            --last;
        text = text.mid(first, last - first);
        const qsizetype nul = text.indexOf(QChar(0));
        if (nul >= 0)
            text.truncate(nul);
        result = text;
    });
    return result;
}

lx::Variant LxCtrl::SplitPrtText(const QString &vstrText, qint32 vlngMaxWidth, const QString &vstrSeparator) const
{
    using lx::host::Printer;
    const auto tooWide = [&](QStringView text) { return Printer::textWidth(text) > vlngMaxWidth; };
    std::vector<QString> lines;
    QString rest = vstrText;
    while (tooWide(rest)) {
        // A width below one twip cannot take any character, and the text would never shrink.
        if (vlngMaxWidth < 1)
            lx::raise(lx::err::InvalidCall);
        // Without a separator that fits, the cut falls at the width read as a character count.
        qsizetype cut = vlngMaxWidth;
        for (qsizetype scan = 1; scan <= rest.size() && !tooWide(QStringView(rest).left(scan)); ++scan) {
            const QChar c = rest.at(scan - 1);
            if (vstrSeparator.contains(c)) {
                cut = scan;
            } else if (c == QLatin1Char('\r')) {
                cut = scan;
                rest[scan - 1] = QLatin1Char(' ');
                break;
            }
        }
        // A separator at the cut stays at the end of its line.
        lines.push_back(rest.left(cut));
        rest = rest.mid(cut);
    }
    lines.push_back(rest);
    lx::Variant result = lx::Variant::array(lx::vbString, {{0, static_cast<int>(lines.size()) - 1}});
    for (std::size_t i = 0; i < lines.size(); ++i)
        result.setAt({static_cast<int>(i)}, lx::Variant(lines[i]));
    return result;
}

QString LxCtrl::ResizePrtText(const QString &vstrOrig, qint32 vlngLenght) const
{
    QString text = vstrOrig;
    while (lx::host::Printer::textWidth(text) > vlngLenght) {
        // Even the empty text is too wide for a negative length.
        if (text.isEmpty())
            lx::raise(lx::err::InvalidCall);
        text.chop(1);
    }
    return text;
}

// --- Numbers ---------------------------------------------------------------------------------

double LxCtrl::Val(const lx::Variant &vstrText) const
{
    double result = 0;
    lx::ignoreErrors([&] {
        QString text = vstrText.toString();
        // The locale's decimal separator and the comma both mean the decimal point, so a locale
        // whose separator is neither point nor comma is read as well.
        const QString decimal = mod::LocaleInfo(lx::li::SDecimal);
        if (!decimal.isEmpty() && decimal != QLatin1String("."))
            text.replace(decimal, QStringLiteral("."));
        result = mod::ValComma(lx::Variant(text));
    });
    return result;
}

QString LxCtrl::CurrencyNum(const lx::Variant &vdblNumber) const
{
    QString text = lx::format(NullSubst(vdblNumber, false), QStringLiteral("Currency"));
    const QString symbol = mod::LocaleInfo(lx::li::SCurrency);
    if (!symbol.isEmpty())
        text.remove(symbol);
    return text.trimmed();
}

bool LxCtrl::IsInteger(const lx::Variant &vvntTmp) const
{
    if (vvntTmp.isNull())
        return false;
    const double value = vvntTmp.toDouble();
    // -32768 is left out on purpose: the range is symmetric.
    return value == std::floor(value) && value >= -32767.0 && value <= 32767.0;
}

void LxCtrl::Swap(lx::Variant &rvntPrimo, lx::Variant &rvntSecondo) const
{
    std::swap(rvntPrimo, rvntSecondo);
}

QString LxCtrl::GetUserLocaleInfo(qint32 vlngLocaleType) const
{
    return mod::LocaleInfo(vlngLocaleType);
}

// --- Key filters -----------------------------------------------------------------------------

bool LxCtrl::IsNumericKey(qint16 vintKeyASCII, const QString &vstrText, qint16 vintSelStart,
                          qint16 vintSelLength) const
{
    QString candidate;
    if (vintKeyASCII != 8) {
        const QChar typed(static_cast<char16_t>(static_cast<quint16>(vintKeyASCII)));
        candidate = leftPart(vstrText, vintSelStart) + typed + midPart(vstrText, vintSelStart + vintSelLength + 1);
    } else if (vintSelLength < 1) {
        // Backspace with the caret at the start deletes nothing: the text stays as it is.
        candidate = vintSelStart == 0 ? vstrText
                                      : leftPart(vstrText, vintSelStart - 1) + midPart(vstrText, vintSelStart + 1);
    } else {
        candidate = leftPart(vstrText, vintSelStart) + midPart(vstrText, vintSelStart + vintSelLength + 1);
    }
    return candidate.isEmpty() || lx::parseLocaleNumber(candidate).has_value();
}

qint16 LxCtrl::KeyPressChange(qint16 &rintKey, qint16 vintOrig, qint16 vintNew) const
{
    return mod::KeySend(rintKey, vintOrig, vintNew);
}

} // namespace LxKit
