// lxkit call --class LxDitte: the members of LxDitte over the archive library. --archives DIR
// uses another folder of maker's archives; --png FILE draws the window a member opens into
// FILE and closes it as the user's Cancel would (windows cannot be answered from a script).
#include "call_ditte.h"

#include "kit/archives/lxditte.h"
#include "platform/core/error.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace lxkit {

// Exposes the archive library's LxDitte members to lxkit's call command through the ClassCalls
// interface. makeClassCalls builds a DitteCalls for the name "LxDitte". takeOption then reads
// --archives and --png, start exports the archive folder to the environment, and call looks the
// member up in a static table of lambdas. Each lambda unpacks its arguments through a Ref, calls
// the one m_ditte object, writes by-reference arguments back into args and sets the result.
// Members that may open a window run inside window(), which with --png draws the first modal
// dialog to a PNG and rejects it.
ClassCalls::~ClassCalls() = default;

namespace {

class DitteCalls : public ClassCalls
{
public:
    bool takeOption(const QString &option, Args &args) override
    {
        if (option == QLatin1String("--archives")) {
            m_archives = args.value(option);
            // The folder is checked while options are read, so a bad path fails as a usage error
            // before any member runs.
            if (!QFileInfo(m_archives).isDir())
                throw UsageError(QStringLiteral("--archives: not a folder: %1").arg(m_archives));
            return true;
        }
        if (option == QLatin1String("--png")) {
            m_png = args.value(option);
            return true;
        }
        return false;
    }

    void start() override
    {
        // The variable is set only when --archives was given; otherwise whatever the environment
        // already holds stays. The absolute path keeps a relative DIR tied to the current folder
        // at this moment.
        if (!m_archives.isEmpty())
            qputenv("LX_ARCHIVE_VENDOR_DIR", QFileInfo(m_archives).absoluteFilePath().toUtf8());
    }

    // call depends on this check: for an unknown name QHash::value yields an empty std::function,
    // and invoking it throws std::bad_function_call.
    bool hasMember(const QString &member) const override { return members().contains(member); }

    lx::Variant call(const QString &member, std::vector<lx::Variant> &args, std::vector<bool> &missing) override
    {
        // Ref holds references to the caller's vectors, so ref() writes by-reference results
        // straight back into the arguments the caller will report.
        Ref r{*this, args, missing, {}};
        members().value(member)(r);
        return r.result;
    }

private:
    // One call's arguments.
    struct Ref
    {
        DitteCalls &self;
        std::vector<lx::Variant> &args;
        std::vector<bool> &missing;
        lx::Variant result;

        // An index past the end counts as omitted, like one flagged in missing; ref() keeps the
        // two vectors the same length.
        bool given(std::size_t i) const { return i < args.size() && !missing[i]; }
        const lx::Variant &arg(std::size_t i) const
        {
            if (!given(i))
                throw UsageError(QStringLiteral("argument %1 is missing").arg(i + 1));
            return args[i];
        }
        qint32 i32(std::size_t i) const { return arg(i).toLong(); }
        qint16 i16(std::size_t i) const { return arg(i).toInteger(); }
        // Unlike arg(), an omitted or null argument yields an empty string instead of a usage
        // error, so optional text arguments need no check.
        QString str(std::size_t i) const { return given(i) && !args[i].isNull() ? args[i].toString() : QString(); }
        bool bln(std::size_t i, bool def) const { return given(i) ? arg(i).toBool() : def; }
        // Grows both vectors when the slot is past the end, marking the new slots omitted except
        // this one: with 3 arguments, ref(6) makes 7 slots, leaves 3 to 5 omitted and marks 6
        // given.
        lx::Variant &ref(std::size_t i)
        {
            if (i >= args.size()) {
                args.resize(i + 1);
                missing.resize(i + 1, true);
            }
            missing[i] = false;
            return args[i];
        }
        // A window owner: lxkit has none, so only null (or an omitted argument) is taken.
        QWidget *owner(std::size_t i) const
        {
            // Null, an empty value or an omitted argument all mean no owner; anything else is
            // refused.
            if (given(i) && !args[i].isNull() && !args[i].isEmpty())
                throw UsageError(QStringLiteral("argument %1: the owner window can only be null").arg(i + 1));
            return nullptr;
        }
    };
    using Member = std::function<void(Ref &)>;

    // Runs a member that may open a window; with --png the window is drawn and cancelled.
    template <typename F>
    void window(F &&run)
    {
        // The timer polls every 20 ms. run() blocks in the dialog's modal loop, and that loop
        // delivers the timeouts.
        QTimer timer;
        bool written = false;
        QString failure;
        if (!m_png.isEmpty()) {
            timer.setInterval(20);
            QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
                auto *dlg = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                // written lets only the first modal dialog found be drawn and rejected.
                if (!dlg || written)
                    return;
                written = true;
                // The error is kept rather than thrown here, because an exception must not leave a
                // slot through Qt's event loop. It is thrown once run() has returned.
                try {
                    writePngFile(dlg->grab().toImage(), m_png);
                } catch (const lx::Error &e) {
                    failure = e.Description();
                }
                // The dialog is rejected even when writing failed, so the modal loop ends and
                // run() returns.
                dlg->reject();
            });
            timer.start();
        }
        run();
        timer.stop();
        if (!failure.isEmpty())
            throw UsageError(QStringLiteral("--png: %1").arg(failure));
    }

    static const QHash<QString, Member> &members()
    {
        // Built once on first use and shared by every DitteCalls. The lambdas reach their own
        // instance through c.self.
        static const QHash<QString, Member> table = {
            {QStringLiteral("arcOpen"), [](Ref &c) { c.result = lx::Variant(c.self.m_ditte.arcOpen()); }},
            {QStringLiteral("arcClose"), [](Ref &c) { c.result = lx::Variant(c.self.m_ditte.arcClose()); }},
            {QStringLiteral("arcOpenSingle"), [](Ref &c) { c.result = lx::Variant(c.self.m_ditte.arcOpenSingle(c.i16(0))); }},
            {QStringLiteral("arcCloseSingle"), [](Ref &c) { c.result = lx::Variant(c.self.m_ditte.arcCloseSingle(c.i16(0))); }},
            {QStringLiteral("arcShow"), [](Ref &c) {
                 QWidget *owner = c.owner(0);
                 const qint16 arch = c.i16(1);
                 const bool maker = c.bln(2, true);
                 // The arguments are read before window() runs, so a usage error is thrown before
                 // any window opens.
                 c.self.window([&] { c.self.m_ditte.arcShow(owner, arch, maker); });
             }},
            {QStringLiteral("arcFormPrint"), [](Ref &c) {
                 QWidget *owner = c.owner(0);
                 const bool maker = c.arg(1).toBool();
                 lx::Variant list = c.arg(2);
                 qint32 rc = 0;
                 c.self.window([&] { rc = c.self.m_ditte.arcFormPrint(owner, maker, list); });
                 // list went in by reference. Whatever arcFormPrint left in it becomes argument 3
                 // of the output.
                 c.ref(2) = list;
                 c.result = lx::Variant(rc);
             }},
            {QStringLiteral("arcSel"), [](Ref &c) {
                 QWidget *owner = c.owner(0);
                 lx::Variant gc, gd, ic, id;
                 qint32 rc = 0;
                 const qint32 prec = c.i32(1), arch = c.i32(2), user = c.i32(3), multi = c.i32(4);
                 // Arguments 6 to 9 (indices 5 to 8) are outputs only; the four optional strings
                 // after them may be omitted or null.
                 const QString wg = c.str(9), og = c.str(10), wi = c.str(11), oi = c.str(12);
                 c.self.window([&] { rc = c.self.m_ditte.arcSel(owner, prec, arch, user, multi, gc, gd, ic, id, wg, og, wi, oi); });
                 // Writing index 8 grows a five-argument call to nine slots, so all four outputs
                 // appear even when omitted.
                 c.ref(5) = gc;
                 c.ref(6) = gd;
                 c.ref(7) = ic;
                 c.ref(8) = id;
                 c.result = lx::Variant(rc);
             }},
            {QStringLiteral("arcRecKey"), [](Ref &c) {
                 lx::Variant caption, data;
                 c.result = c.self.m_ditte.arcRecKey(c.i32(0), c.i32(1), c.i32(2), c.i32(3), c.i32(4), caption, data);
                 c.ref(5) = caption;
                 c.ref(6) = data;
             }},
            {QStringLiteral("arcLoad"), [](Ref &c) {
                 lx::Variant cols = c.arg(6);
                 c.result = c.self.m_ditte.arcLoad(c.i32(0), c.i32(1), c.i32(2), c.i32(3), c.str(4), c.str(5), cols);
                 c.ref(6) = cols;
             }},
            {QStringLiteral("arcGet"), [](Ref &c) { c.result = c.self.m_ditte.arcGet(c.arg(0), c.arg(1), c.i16(2)); }},
        };
        return table;
    }

    // One library object per DitteCalls, so state such as an archive opened by arcOpen carries
    // over to later calls on the same instance.
    LxKit::LxDitte m_ditte;
    QString m_archives;
    QString m_png;
};

} // namespace

void declareClassOptions(Args &args)
{
    args.addOption({QStringLiteral("archives")}, QStringLiteral("With --class LxDitte: reads the maker's archives from this folder."), QStringLiteral("DIR"));
    args.addOption({QStringLiteral("png")}, QStringLiteral("With --class LxDitte: writes the window a member opens to this PNG file and closes it as Cancel would."), QStringLiteral("FILE"));
}

std::unique_ptr<ClassCalls> makeClassCalls(const QString &name)
{
    // Only "LxDitte" is known; every other name yields nullptr.
    if (name == QLatin1String("LxDitte"))
        return std::make_unique<DitteCalls>();
    return nullptr;
}

} // namespace lxkit
