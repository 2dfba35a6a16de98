// Fuzzing the INI reader: any file is read (UTF-8 or Latin-1, any line ends) and its keys looked
// up; an unchanged document writes back the bytes it was read from; a value set
// through setValue reads back after the document is written and read again.
#include "fuzzinput.h"

#include "platform/shell/inifile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

using lx::shell::IniFile;

QString g_path;

[[noreturn]] void fail(const char *what, const QByteArray &file, const QString &detail = {})
{
    std::fprintf(stderr, "%s\nfile: %s\n%s\n", what, file.toPercentEncoding(" =[];\r\n").constData(), qPrintable(detail));
    std::abort();
}

bool load(IniFile &ini, const QByteArray &bytes)
{
    QFile f(g_path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        std::abort();
    f.close();
    return ini.load(g_path);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    static QTemporaryDir dir;
    g_path = dir.filePath(QStringLiteral("fuzz.ini"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::Input in(data, size);
    const QString section = in.text();
    const QString key = in.text();
    const QString value = in.text();
    const QByteArray file = in.rest();

    IniFile ini;
    if (!load(ini, file))
        fail("a readable file was refused", file);
    // Every key line of the file is looked up in its section.
    QString current;
    for (const QString &line : ini.lines()) {
        const QString t = line.trimmed();
        if (t.startsWith(u'[') && t.contains(u']')) {
            current = t.mid(1, t.indexOf(u']') - 1);
            continue;
        }
        const auto k = lx::shell::iniLineKey(line);
        if (k)
            (void)ini.value(current, *k);
    }
    if (ini.toBytes() != file)
        fail("an unchanged document writes other bytes", file, QString::fromLatin1(ini.toBytes().toPercentEncoding(" =[];")));

    QString error;
    if (!ini.setValue(section, key, value, &error))
        return 0;
    const auto set = ini.value(section, key);
    const QByteArray bytes = ini.toBytes();
    IniFile again;
    if (!load(again, bytes))
        fail("the written document was refused", bytes);
    const auto read = again.value(section, key);
    if (!set || !read || *set != *read)
        fail("a value set does not read back", bytes, section + u'/' + key + u'=' + value);
    return 0;
}
