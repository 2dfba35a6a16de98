// Fixture of the list, grid and tree tests: a fresh copy of the sample configuration database
// for every test, the scripted message box and the event log in memory, and small helpers.
#pragma once

#include "kit/library/lxctrl.h"
#include "platform/core/error.h"
#include "platform/core/locale.h"
#include "platform/db/engine.h"
#include "platform/host/eventlog.h"
#include "platform/host/messages.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <optional>

namespace lxtest {

using namespace Qt::StringLiterals;

inline QString visible(QString text)
{
    return text.replace(u"\r"_s, u"<CR>"_s).replace(u"\n"_s, u"<LF>"_s).replace(u"\t"_s, u"<TAB>"_s);
}

template <typename F>
std::optional<lx::Error> raised(F &&f)
{
    try {
        f();
    } catch (const lx::Error &e) {
        return e;
    }
    return std::nullopt;
}

class ConfigDb
{
public:
    ConfigDb()
    {
        lx::host::setMessageService(&boxes);
        lx::host::setEventLog(&log);
        const QString file = dir.filePath(u"config.db"_s);
        if (!QFile::copy(QStringLiteral(LX_SAMPLE_DB_DIR "/config.db"), file))
            qFatal("sample configuration database missing");
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        auto ws = lx::db::Engine::instance().Workspaces(lx::Variant(std::int32_t{0}));
        db = ws->OpenDatabase(file);
    }
    ~ConfigDb()
    {
        if (db)
            db->Close();
        lx::host::setMessageService(nullptr);
        lx::host::setEventLog(nullptr);
    }
    void exec(const QString &sql) { db->Execute(sql); }
    [[nodiscard]] QStringList boxTexts() const
    {
        QStringList out;
        for (const auto &r : boxes.records())
            out << r.request.text;
        return out;
    }

    QTemporaryDir dir;
    lx::host::ScriptedMessageService boxes;
    lx::host::MemoryEventLog log;
    LxKit::DbPtr db;
};

} // namespace lxtest
