#include "kit/library/modctrl.h"

#include "platform/core/collection.h"
#include "platform/core/datetime.h"
#include "platform/core/format.h"
#include "platform/core/locale.h"
#include "platform/core/numread.h"
#include "platform/db/engine.h"
#include "platform/host/eventlog.h"
#include "platform/host/keys.h"
#include "platform/host/messages.h"

#include <cmath>

namespace LxKit::mod {

QString &msgTitle()
{
    static QString title;
    return title;
}

std::shared_ptr<lx::db::Workspace> &lxWorkspace()
{
    static std::shared_ptr<lx::db::Workspace> ws;
    return ws;
}

void MessShow(const QString &prompt, const QString &style, const std::optional<QString> &title)
{
    QString trimmed = prompt;
    while (!trimmed.isEmpty() && trimmed.back() == QLatin1Char(' '))
        trimmed.chop(1);
    if (trimmed.isEmpty())
        return;
    lx::host::MessageRequest request;
    request.text = prompt;
    request.title = title ? *title : msgTitle();
    request.buttons = lx::host::Buttons::Ok;
    if (style == QLatin1String("x"))
        request.icon = lx::host::Icon::Critical;
    else if (style == QLatin1String("?"))
        request.icon = lx::host::Icon::Question;
    else if (style == QLatin1String("!"))
        request.icon = lx::host::Icon::Exclamation;
    else if (style == QLatin1String("i"))
        request.icon = lx::host::Icon::Information;
    lx::host::showMessage(request);
}

QString errReportText(const lx::Error &error, const std::optional<QString> &routine)
{
    const QString first = routine ? QStringLiteral("Nella routine «") + routine->toUpper() + QStringLiteral("»")
                                  : QStringLiteral("Durante l'esecuzione del programma ");
    return first + QLatin1Char('\r') + QStringLiteral("si è verificato il seguente errore: ") + QString::number(error.Number())
        + QLatin1Char('\r') + QStringLiteral("«") + error.Description() + QStringLiteral("»");
}

int ErrReport(const lx::Error &error, const std::optional<QString> &routine)
{
    const QString message = errReportText(error, routine);
    const QString title = msgTitle() + QStringLiteral(" - ") + error.Source();
    // Failures of the log step are ignored: the box is shown in any case.
    lx::ignoreErrors([&] {
        lx::host::writeEvent(lx::host::EventType::Information, QStringLiteral("LX_") + title + QStringLiteral("\r\n") + message);
    });
    lx::host::MessageRequest request;
    request.text = message;
    request.title = title;
    request.buttons = lx::host::Buttons::AbortRetryIgnore;
    request.icon = lx::host::Icon::Critical;
    request.defaultButton = 2;
    try {
        return static_cast<int>(lx::host::showMessage(request));
    } catch (...) {
        return lx::AnswerAbort;
    }
}

bool ErrHandle(const lx::Error &error, const QString &routine)
{
    const int answer = ErrReport(error, routine);
    if (answer == lx::AnswerAbort)
        throw error;
    return answer != lx::AnswerRetry;
}

lx::AnswerProvider reportProvider()
{
    return [](const lx::Error &error, const QString &routine) { return ErrReport(error, routine); };
}

QString DaoErrText()
{
    QString text;
    int i = 0;
    for (const lx::db::EngineError &e : lx::db::Engine::instance().Errors()) {
        ++i;
        text += QStringLiteral("Errore:") + QString::number(i) + QStringLiteral(" [") + e.Source + QStringLiteral("] ")
            + QString::number(e.Number) + QStringLiteral("\r\n\t") + e.Description + QStringLiteral("\r\n");
    }
    return text;
}

double ValComma(const lx::Variant &text)
{
    return lx::valComma(text);
}

QString LocaleInfo(int type)
{
    return lx::Locale::info(type);
}

double DateFromText(const QString &text, const QString &format)
{
    if (text.isEmpty())
        return 0;
    qint16 d = 0, m = 0, y = 0;
    splitDate(text, format, d, m, y);
    return lx::date::serial(y, m, d);
}

void splitDate(const QString &text, const QString &format, qint16 &day, qint16 &month, qint16 &year)
{
    // Separators: the first two non-digits become "/", later ones are deleted; the character
    // that moves into a deleted one's place is not examined.
    QString s = text;
    const qsizetype n = text.size();
    int seen = 0;
    for (qsizetype pos = 0; pos < n && pos < s.size(); ++pos) {
        if (s.at(pos).isDigit() && s.at(pos).unicode() < 128)
            continue;
        if (++seen <= 2)
            s[pos] = QLatin1Char('/');
        else
            s.remove(pos, 1);
    }
    const lx::date::Parts today = lx::date::split(lx::date::today());
    day = static_cast<qint16>(today.day);
    month = static_cast<qint16>(today.month);
    year = static_cast<qint16>(today.year);
    auto store = [&](const QString &part, int letterIndex) {
        const QChar letter = letterIndex < format.size() ? format.at(letterIndex).toLower() : QChar();
        auto number = [&](int maxChars) { return static_cast<qint16>(lx::leadingNumber(QStringView(part).left(maxChars))); };
        if (letter == QLatin1Char('d') || letter == QLatin1Char('g'))
            day = number(2);
        else if (letter == QLatin1Char('m'))
            month = number(2);
        else if (letter == QLatin1Char('y') || letter == QLatin1Char('a'))
            year = number(4);
    };
    qsizetype slash = s.indexOf(QLatin1Char('/'));
    if (slash <= 0)
        return;
    store(s.left(slash), 0);
    s = s.mid(slash + 1);
    slash = s.indexOf(QLatin1Char('/'));
    if (slash <= 0)
        return;
    store(s.left(slash), 1);
    s = s.mid(slash + 1);
    if (!s.isEmpty())
        store(s, 2);
}

qint16 KeySend(qint16 &key, qint16 keyToReplace, qint16 newKey)
{
    if (key != keyToReplace)
        return key;
    key = 0;
    QString keys;
    switch (newKey) {
    case 8: keys = QStringLiteral("{BS}"); break;
    case 13: keys = QStringLiteral("{ENTER}"); break;
    case 27: keys = QStringLiteral("{ESC}"); break;
    case 9: keys = QStringLiteral("{TAB}"); break;
    default: {
        const QChar c(static_cast<char16_t>(static_cast<quint16>(newKey)));
        if (QStringLiteral("+^%~()[]{}").contains(c))
            keys = QLatin1Char('{') + c + QLatin1Char('}');
        else
            keys = QString(c);
    }
    }
    lx::host::sendKeys(keys);
    return key;
}

QString SqlNumText(const lx::Variant &value)
{
    if (value.isNull())
        return QStringLiteral("0");
    QString text = value.toString();
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma >= 0)
        text[comma] = QLatin1Char('.');
    double v = lx::leadingNumber(text);
    const int e = v != 0 ? static_cast<int>(std::floor(std::log10(std::fabs(v)))) - 7 : 7;
    // The fixed form rounds to -e decimals through v * 10^-e, which overflows for the tiniest
    // doubles (10^-e beyond the double range below about 1e-300) and is absurdly long well before
    // that: past 40 decimals (|v| below 1e-33) the same 8 significant digits go in exponent form,
    // which SQL reads as well ("1.2500000E-310").
    constexpr int MaxFixedDecimals = 40;
    if (-e > MaxFixedDecimals)
        return QString::number(v, 'E', 7);
    QString out;
    if (e <= 0) {
        const int decimals = -e;
        const double scale = std::pow(10.0, decimals);
        const double rounded = lx::roundHalfEven(v * scale) / scale;
        out = lx::format(lx::Variant(rounded), QStringLiteral("0.") + QString(decimals, QLatin1Char('0')));
    } else {
        out = lx::format(lx::Variant(lx::roundHalfEven(v)), QStringLiteral("0"));
    }
    const qsizetype c = out.indexOf(QLatin1Char(','));
    if (c >= 0)
        out[c] = QLatin1Char('.');
    return out;
}

QString SqlQuoteText(const lx::Variant &value)
{
    QString s = value.isNull() ? QString() : value.toString();
    qsizetype at = s.indexOf(QLatin1Char('\''));
    while (at >= 0) {
        if (at + 1 >= s.size() || s.at(at + 1) != QLatin1Char('\''))
            s.insert(at + 1, QLatin1Char('\''));
        at = s.indexOf(QLatin1Char('\''), at + 2);
    }
    return s;
}

QString SqlDateText(const lx::Variant &value, int mode)
{
    if (mode != 0 && mode != 1)
        return QStringLiteral("null");
    const lx::date::Parts p = lx::date::split(value.toDate());
    QString text = QStringLiteral("%1/%2/%3 ")
                       .arg(p.month, 2, 10, QLatin1Char('0'))
                       .arg(p.day, 2, 10, QLatin1Char('0'))
                       .arg(p.year, 4, 10, QLatin1Char('0'));
    text += mode == 1 ? QStringLiteral("%1:%2:%3").arg(p.hour, 2, 10, QLatin1Char('0')).arg(p.minute, 2, 10, QLatin1Char('0')).arg(p.second, 2, 10, QLatin1Char('0'))
                      : QStringLiteral("00:00:00");
    if (text.size() > 18)
        text = QLatin1Char('#') + text + QLatin1Char('#');
    return text;
}

eDataErr RecOpen(RsPtr &rs, const QString &sql, const DbPtr &db, int type)
{
    try {
        if (!db)
            lx::raise(lx::err::ObjectVariableNotSet);
        rs = db->OpenRecordset(sql, type);
    } catch (const lx::Error &e) {
        MessShow(e.Description() + QLatin1Char('\r') + DaoErrText() + QLatin1Char('\r') + sql, QStringLiteral("x"));
        return lxDataError;
    }
    return rs->Eof() && rs->BOF() ? lxDataEmpty : lxDataNormal;
}

void SqlRun(const DbPtr &db, const QString &sql, qint32 expected, QString &message)
{
    message.clear();
    try {
        if (!db)
            lx::raise(lx::err::ObjectVariableNotSet);
        db->Execute(sql);
        const int affected = db->RecordsAffected();
        if (expected > 0 && expected != affected)
            message = QStringLiteral("Nell'operazione sono state coinvolte ") + QString::number(affected)
                + QStringLiteral(" righe anzichè ") + QString::number(expected) + QLatin1Char('.');
    } catch (const lx::Error &e) {
        message = e.Description() + QLatin1Char('\r') + DaoErrText() + QLatin1Char('\r') + sql;
    }
    MessShow(message, QStringLiteral("x"));
}

lx::Variant RecFieldValue(const DbPtr &db, const QString &sql, qint16 &status, int field)
{
    lx::Variant result = lx::Variant::null();
    RsPtr rs;
    status = static_cast<qint16>(RecOpen(rs, sql, db, 8));
    if (status == lxDataNormal) {
        try {
            result = rs->Fields(lx::Variant(static_cast<std::int32_t>(field))).Value();
        } catch (...) {
            lx::ignoreErrors([&] { rs->Close(); });
            throw;
        }
    }
    if (rs)
        lx::ignoreErrors([&] { rs->Close(); });
    return result;
}

lx::Variant RowsLoad(const QString &sql, const DbPtr &db, lx::Variant &maxRec, const std::optional<lx::Variant> &sqlCount)
{
    lx::StepRunner runner(reportProvider(), QStringLiteral("LoadRows"));
    RsPtr rs;
    lx::Variant rows = lx::Variant::null();
    try {
        eDataErr status = lxDataError;
        runner.run([&] { status = RecOpen(rs, sql, db, 8); });
        if (status != lxDataNormal) {
            if (rs)
                lx::ignoreErrors([&] { rs->Close(); });
            return lx::Variant::null();
        }
        if (sqlCount) {
            runner.run([&] {
                qint16 countStatus = 0;
                maxRec = RecFieldValue(db, sqlCount->toString(), countStatus, 0);
            });
        }
        runner.run([&] { rows = rs->GetRows(maxRec.toLong()); });
        runner.run([&] { rs->Close(); });
    } catch (...) {
        if (rs)
            lx::ignoreErrors([&] { rs->Close(); });
        throw;
    }
    return rows;
}

bool HasMember(const RsPtr &rs, const QString &key)
{
    if (!rs)
        return false;
    return lx::ignoreErrors([&] { (void)rs->Fields(key); });
}

bool HasMember(const TableDefPtr &table, const QString &key)
{
    if (!table)
        return false;
    return lx::ignoreErrors([&] { (void)table->Field(lx::Variant(key)); });
}

bool HasMember(const lx::Variant &object, const QString &key)
{
    const auto obj = object.objectValue();
    if (!obj)
        return false;
    if (auto rs = std::dynamic_pointer_cast<lx::db::Recordset>(obj))
        return HasMember(rs, key);
    if (auto table = std::dynamic_pointer_cast<lx::db::TableDef>(obj))
        return HasMember(table, key);
    if (auto coll = std::dynamic_pointer_cast<lx::Collection>(obj))
        return lx::ignoreErrors([&] { (void)coll->Item(lx::Variant(key)); });
    return false;
}

void ObjClose(lx::Variant &object)
{
    if (const auto obj = object.objectValue()) {
        lx::ignoreErrors([&] {
            if (auto rs = std::dynamic_pointer_cast<lx::db::Recordset>(obj))
                rs->Close();
            else if (auto db = std::dynamic_pointer_cast<lx::db::Database>(obj))
                db->Close();
            else if (auto ws = std::dynamic_pointer_cast<lx::db::Workspace>(obj))
                ws->Close();
        });
    }
    object = lx::Variant::nothing();
}

} // namespace LxKit::mod
