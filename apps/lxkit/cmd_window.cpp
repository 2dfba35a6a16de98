// lxkit window: opens a product window (about, splash, info, studio) offscreen with the given
// arguments, writes its picture and, for the studio-data window, prints what DatiStudio returned.
#include "cli.h"

#include "kit/library/lxctrl.h"
#include "platform/core/datetime.h"
#include "platform/host/messages.h"

#include <QApplication>
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <map>

namespace lxkit {

namespace {

// The arguments of each window's member, with the values used when --set gives none.
const std::map<QString, std::vector<std::pair<QString, QString>>> &windowArguments()
{
    static const std::map<QString, std::vector<std::pair<QString, QString>>> args = {
        {QStringLiteral("about"),
         {{QStringLiteral("vstrCodice"), {}}, {QStringLiteral("vstrDescr"), {}}, {QStringLiteral("vintMajor"), QStringLiteral("1")},
          {QStringLiteral("vintMinor"), QStringLiteral("0")}, {QStringLiteral("vintRevision"), QStringLiteral("0")},
          {QStringLiteral("vstrStudio"), {}}, {QStringLiteral("vstrIndir"), {}}, {QStringLiteral("vstrNumero"), {}},
          {QStringLiteral("vstrWeb"), {}}, {QStringLiteral("vstrCaptInf"), {}}, {QStringLiteral("vstrCaptLic"), {}},
          {QStringLiteral("vstrCaptVer"), {}}, {QStringLiteral("vstrPathFileIMG"), {}}}},
        {QStringLiteral("splash"),
         {{QStringLiteral("vstrCodice"), {}}, {QStringLiteral("vstrDescr"), {}}, {QStringLiteral("vintMajor"), QStringLiteral("1")},
          {QStringLiteral("vintMinor"), QStringLiteral("0")}, {QStringLiteral("vstrPathFileIMG"), {}},
          {QStringLiteral("vstrCaptLic"), {}}, {QStringLiteral("vstrCaptVer"), {}}, {QStringLiteral("vstrStudio"), {}},
          {QStringLiteral("vstrIndir"), {}}, {QStringLiteral("vstrNumero"), {}}}},
        {QStringLiteral("info"),
         {{QStringLiteral("vstrDescr"), {}}, {QStringLiteral("vintMajor"), QStringLiteral("1")},
          {QStringLiteral("vintMinor"), QStringLiteral("0")}, {QStringLiteral("vintRevision"), QStringLiteral("0")},
          {QStringLiteral("vstrStudio"), {}}, {QStringLiteral("vstrIndir"), {}}, {QStringLiteral("vstrNumero"), {}},
          {QStringLiteral("vstrWeb"), {}}, {QStringLiteral("vstrCaptLic"), {}}, {QStringLiteral("vstrCaptVer"), {}},
          {QStringLiteral("vstrPathFileIMG"), {}}}},
        {QStringLiteral("studio"),
         {{QStringLiteral("vstrStudio"), {}}, {QStringLiteral("vstrIndir"), {}}, {QStringLiteral("vstrNumero"), {}},
          {QStringLiteral("vblnLibero"), QStringLiteral("true")}, {QStringLiteral("rstrLavStudio"), {}},
          {QStringLiteral("rstrLavIndir"), {}}}},
    };
    return args;
}

qint16 int16(const QString &name, const QString &text)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < -32768 || v > 32767)
        throw UsageError(QStringLiteral("--set %1: not a whole number from -32768 to 32767: %2").arg(name, text));
    return qint16(v);
}

bool boolean(const QString &name, const QString &text)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("true") || t == QLatin1String("1"))
        return true;
    if (t == QLatin1String("false") || t == QLatin1String("0"))
        return false;
    throw UsageError(QStringLiteral("--set %1: expects true or false: %2").arg(name, text));
}

// The message boxes of the window, recorded for the JSON output and answered as the command line
// answers them.
class RecordingBoxes : public lx::host::MessageService
{
public:
    AnsweringConsole console;
    QJsonArray shown;
    lx::host::Answer show(const lx::host::MessageRequest &request) override
    {
        const lx::host::Answer a = console.show(request);
        QString name = lx::host::answerName(a);
        name[0] = name[0].toUpper();
        shown.append(QJsonObject{{QStringLiteral("title"), request.title},
                                 {QStringLiteral("text"), request.text},
                                 {QStringLiteral("icon"), int(request.icon)},
                                 {QStringLiteral("answer"), name}});
        return a;
    }
};

// Runs the action on the next modal window as soon as it is shown.
void onModal(std::function<void(QDialog &)> action)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        action(*dialog);
    });
    timer->start();
}

QImage picture(QWidget &w)
{
    w.repaint();
    return w.grab().toImage();
}

} // namespace

int cmdWindow(Args &args)
{
    args.addOption({QStringLiteral("set")}, QStringLiteral("Sets the member's argument of that name (e.g. vstrDescr=..., vintMajor=2); repeatable."), QStringLiteral("NAME=VALUE"));
    args.addOption({QStringLiteral("answer")}, QStringLiteral("studio: drives the window in order: Copy, OK or Cancel (none left: cancelled); repeatable."), QStringLiteral("A"));
    args.addOption({QStringLiteral("png")}, QStringLiteral("Writes the window's picture to this PNG file."), QStringLiteral("FILE"));
    args.addPositional(QStringLiteral("WINDOW"), QStringLiteral("about, splash, info or studio."), QStringLiteral("about|splash|info|studio"));
    args.setUnknownText(QStringLiteral("unknown argument"));
    args.parse();
    const QString kind = args.positionals().value(0);
    const auto known = windowArguments().find(kind);
    if (known == windowArguments().end())
        throw UsageError(QStringLiteral("expects about, splash, info or studio: %1").arg(kind));
    std::map<QString, QString> values(known->second.begin(), known->second.end());
    QString png;
    enum class Action { Ok, Cancel, Copy };
    std::vector<Action> actions;
    bool kindSeen = false;
    while (!args.atEnd()) {
        const QString a = args.take();
        if (a == QLatin1String("--set")) {
            const QString text = args.value(a);
            const qsizetype eq = text.indexOf(QLatin1Char('='));
            const QString name = eq > 0 ? text.left(eq) : text;
            if (eq <= 0 || values.find(name) == values.end()) {
                QStringList names;
                for (const auto &p : known->second)
                    names << p.first;
                throw UsageError(QStringLiteral("--set expects NAME=VALUE with NAME one of %1: %2").arg(names.join(QStringLiteral(", ")), text));
            }
            values[name] = text.mid(eq + 1);
        } else if (a == QLatin1String("--answer")) {
            const QString text = args.value(a).trimmed();
            if (kind != QLatin1String("studio"))
                throw UsageError(QStringLiteral("--answer applies to the studio window"));
            if (text.compare(QLatin1String("copy"), Qt::CaseInsensitive) == 0 || text.compare(QLatin1String("copia"), Qt::CaseInsensitive) == 0)
                actions.push_back(Action::Copy);
            else if (const auto answer = lx::host::parseAnswer(text); answer == lx::host::Answer::Ok)
                actions.push_back(Action::Ok);
            else if (answer == lx::host::Answer::Cancel)
                actions.push_back(Action::Cancel);
            else
                throw UsageError(QStringLiteral("--answer expects OK, Cancel or Copy: %1").arg(text));
        } else if (a == QLatin1String("--png")) {
            png = args.value(a);
        } else if (!args.isOption() && a == kind && !kindSeen) {
            kindSeen = true;
        } else {
            throw UsageError(QStringLiteral("unknown argument: %1").arg(a));
        }
    }
    if (png.isEmpty())
        throw UsageError(QStringLiteral("expects --png FILE"));
    // Every number and flag checked before a window opens.
    for (const auto &[name, value] : values) {
        if (name.startsWith(QLatin1String("vint")))
            int16(name, value);
        else if (name.startsWith(QLatin1String("vbln")))
            boolean(name, value);
    }
    auto v = [&](const char *name) { return values.at(QLatin1String(name)); };
    auto n = [&](const char *name) { return int16(QLatin1String(name), v(name)); };

    RecordingBoxes boxes;
    lx::host::MessageService *previous = lx::host::setMessageService(&boxes);
    struct Restore
    {
        lx::host::MessageService *service;
        ~Restore() { lx::host::setMessageService(service); }
    } restore{previous};

    LxKit::LxCtrl lib;
    QImage image;
    QJsonObject out;
    if (kind == QLatin1String("about") || kind == QLatin1String("info")) {
        onModal([&](QDialog &d) {
            image = picture(d);
            d.accept();
        });
        if (kind == QLatin1String("about"))
            lib.About(v("vstrCodice"), v("vstrDescr"), n("vintMajor"), n("vintMinor"), n("vintRevision"), v("vstrStudio"),
                      v("vstrIndir"), v("vstrNumero"), v("vstrWeb"), v("vstrCaptInf"), v("vstrCaptLic"), v("vstrCaptVer"),
                      QString(), v("vstrPathFileIMG"));
        else
            lib.Info(v("vstrDescr"), n("vintMajor"), n("vintMinor"), n("vintRevision"), v("vstrStudio"), v("vstrIndir"),
                     v("vstrNumero"), v("vstrWeb"), v("vstrCaptLic"), v("vstrCaptVer"), v("vstrPathFileIMG"));
    } else if (kind == QLatin1String("splash")) {
        const qint16 letter = lib.SplashOpen(v("vstrCodice"), v("vstrDescr"), n("vintMajor"), n("vintMinor"),
                                             v("vstrPathFileIMG"), v("vstrCaptLic"), v("vstrCaptVer"));
        if (!v("vstrStudio").isEmpty() || !v("vstrIndir").isEmpty() || !v("vstrNumero").isEmpty())
            lib.SplashUser(v("vstrStudio"), v("vstrIndir"), v("vstrNumero"));
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmULxSplash") && w->isVisible())
                image = picture(*w);
        // Opened long enough ago: the close does not wait.
        lib.SplashClose(float(lx::date::secondsSinceMidnight() - 5.0));
        out.insert(QStringLiteral("result"), letter);
    } else {
        onModal([&](QDialog &d) {
            auto click = [&](const char *name) {
                if (auto *b = d.findChild<QPushButton *>(QLatin1String(name)); b && b->isVisible())
                    b->click();
            };
            for (Action action : actions) {
                if (!d.isVisible())
                    break;
                if (action == Action::Copy) {
                    click("cmdCopia");
                    continue;
                }
                image = picture(d);
                click(action == Action::Ok ? "cmdOK" : "cmdAnnulla");
            }
            // With no answer left the window is cancelled.
            if (d.isVisible()) {
                image = picture(d);
                d.reject();
            }
        });
        QString jobStudio = v("rstrLavStudio"), jobAddress = v("rstrLavIndir");
        const bool result = lib.DatiStudio(v("vstrStudio"), v("vstrIndir"), v("vstrNumero"),
                                           boolean(QStringLiteral("vblnLibero"), v("vblnLibero")), jobStudio, jobAddress);
        out.insert(QStringLiteral("result"), result);
        out.insert(QStringLiteral("rstrLavStudio"), jobStudio);
        out.insert(QStringLiteral("rstrLavIndir"), jobAddress);
        out.insert(QStringLiteral("boxes"), boxes.shown);
    }
    if (image.isNull())
        throw lx::Error(5, QStringLiteral("la finestra %1 non è stata mostrata").arg(kind));
    writePngFile(image, png);
    if (!out.isEmpty())
        std::printf("%s\n", QJsonDocument(out).toJson(QJsonDocument::Compact).constData());
    return 0;
}

} // namespace lxkit
