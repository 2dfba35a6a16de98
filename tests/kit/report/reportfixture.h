// Fixtures of the report writer's tests: template and data databases in a temporary folder, the
// rows of table Report built field by field, visible control characters, error capture.
#pragma once

#include "kit/report/lxrtf.h"
#include "platform/core/error.h"
#include "platform/db/engine.h"
#include "platform/host/messages.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

namespace reporttest {

using namespace Qt::StringLiterals;

// Makes line breaks, tabs and NULs visible in failure messages.
inline QString visible(QString text)
{
    text.replace(u"\r"_s, u"<CR>"_s).replace(u"\n"_s, u"<LF>\n"_s).replace(u"\t"_s, u"<TAB>"_s);
    text.replace(QChar(0), u"<NUL>"_s);
    return text;
}

// The number of the lx::Error the call raises; 0 when it raises none.
template <typename Call>
int errorOf(Call &&call)
{
    try {
        call();
    } catch (const lx::Error &e) {
        return e.Number();
    }
    return 0;
}

// How many times the text holds the piece.
inline int countOf(const QString &text, const QString &piece)
{
    return int(text.count(piece));
}

// The Report table as the templates store it.
inline const QString ReportTableDdl =
    u"CREATE TABLE Report (Report TEXT(50) NOT NULL, Section TEXT(5) NOT NULL, OrderBy LONG NOT NULL, Name TEXT(50), "
    u"[Index] LONG, Type TEXT(10), LeftX LONG, TopY LONG, Width LONG, Height LONG, FontName TEXT(50), FontSize SINGLE, "
    u"FontBold SHORT, FontItalic SHORT, FontUnderline SHORT, Alignment SHORT, SuperSub SHORT, ForeColor LONG, "
    u"BackColor LONG, DataField TEXT(64), Caption MEMO, Format TEXT(50), Link TEXT(50), Language LONG, "
    u"PageBeforeAfter SHORT)"_s;

// One template row, with the values a design import writes for an unset property.
struct Row
{
    QString report{};
    QString section{};
    qint32 orderBy = 0;
    QString type{};
    QString name{};
    qint32 index = 0;
    qint32 left = 0;
    qint32 top = 0;
    qint32 width = 0;
    qint32 height = 0;
    QString fontName = u"Arial"_s;
    double fontSize = 20;
    qint32 bold = 0;
    qint32 italic = 0;
    qint32 underline = 0;
    qint32 alignment = 0;
    qint32 superSub = 0;
    qint64 foreColor = 0;
    qint64 backColor = 0xFFFFFF;
    QString dataField{};
    QString caption{};
    QString format{};
    QString link{};
    qint32 language = 0;
    qint32 pageBeforeAfter = 0;
};

inline QString sqlText(const QString &s)
{
    QString q = s;
    q.replace(u"'"_s, u"''"_s);
    return u"'"_s + q + u"'"_s;
}

inline QString insertSql(const Row &r)
{
    return u"INSERT INTO Report (Report, Section, OrderBy, Type, Name, [Index], LeftX, TopY, Width, Height, FontName, "
           u"FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, "
           u"Format, Link, Language, PageBeforeAfter) VALUES ("_s
        + QStringList{sqlText(r.report), sqlText(r.section), QString::number(r.orderBy), sqlText(r.type), sqlText(r.name),
                      QString::number(r.index), QString::number(r.left), QString::number(r.top), QString::number(r.width),
                      QString::number(r.height), sqlText(r.fontName), QString::number(r.fontSize),
                      QString::number(r.bold), QString::number(r.italic), QString::number(r.underline),
                      QString::number(r.alignment), QString::number(r.superSub), QString::number(r.foreColor),
                      QString::number(r.backColor), sqlText(r.dataField), sqlText(r.caption), sqlText(r.format),
                      sqlText(r.link), QString::number(r.language), QString::number(r.pageBeforeAfter)}
              .join(u", "_s)
        + u")"_s;
}

// A template database and a data database, new files in a temporary folder.
class Databases
{
public:
    Databases()
    {
        static int count = 0;
        auto ws = lx::db::Engine::instance().Workspaces(lx::Variant(std::int32_t{0}));
        ++count;
        templates = ws->CreateDatabase(m_dir.filePath(u"templates%1.db"_s.arg(count)));
        templates->Execute(ReportTableDdl);
        data = ws->CreateDatabase(m_dir.filePath(u"data%1.db"_s.arg(count)));
    }
    ~Databases()
    {
        for (const LxKit::DbPtr &db : {templates, data})
            if (db && db->isOpen())
                db->Close();
    }

    void add(const Row &row) { templates->Execute(insertSql(row)); }
    void add(std::initializer_list<Row> rows)
    {
        for (const Row &r : rows)
            add(r);
    }
    void dataSql(std::initializer_list<QString> statements)
    {
        for (const QString &s : statements)
            data->Execute(s);
    }

    LxKit::DbPtr templates;
    LxKit::DbPtr data;

private:
    QTemporaryDir m_dir;
};

// The tests' boxes: answers queued by the test, recorded; with none left, a box that offers
// Abort is aborted (its default, Retry, would repeat a failing step for ever) and any other box
// takes its default button.
class Boxes : public lx::host::MessageService
{
public:
    lx::host::Answer show(const lx::host::MessageRequest &request) override
    {
        if (m_scripted.pendingAnswers() == 0 && lx::host::offers(request, lx::host::Answer::Abort)) {
            m_scripted.addAnswer(lx::host::Answer::Abort);
            ++m_unanswered;
        }
        return m_scripted.show(request);
    }
    void addAnswer(lx::host::Answer answer) { m_scripted.addAnswer(answer); }
    [[nodiscard]] const QList<lx::host::ScriptedMessageService::Record> &records() const { return m_scripted.records(); }
    // Boxes that found no queued answer and were aborted.
    [[nodiscard]] int unanswered() const { return m_unanswered; }
    void clear()
    {
        m_scripted.clear();
        m_unanswered = 0;
    }

private:
    lx::host::ScriptedMessageService m_scripted;
    int m_unanswered = 0;
};

// The sample databases built from data/sql, opened read-only.
inline LxKit::DbPtr openSample(const QString &name)
{
    auto ws = lx::db::Engine::instance().Workspaces(lx::Variant(std::int32_t{0}));
    return ws->OpenDatabase(QStringLiteral(LX_SAMPLE_DB_DIR) + u"/"_s + name + u".db"_s, false, true);
}

} // namespace reporttest
