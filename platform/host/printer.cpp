#include "platform/host/printer.h"

#include "platform/core/error.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>

namespace lx::host {

namespace {

constexpr double MaxPoints = 2160.0;  // the largest size a printer font accepts

struct FontState
{
    QString family = QStringLiteral("Arial");
    double points = 10.0;
    bool bold = false;
    bool italic = false;
};

FontState &state()
{
    static FontState s;
    return s;
}

[[noreturn]] void invalidProperty()
{
    raise(380, QStringLiteral("Valore della proprietà non valido"));
}

// A paint device of 1440 dots per inch, so that one device pixel is one twip. The dots per meter
// are rounded to an integer; 56693 reads back as qRound(56693 * 0.0254) = 1440 dpi.
const QImage &twipDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        const int dotsPerMeter = qRound(1440.0 / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

} // namespace

QString Printer::fontName()
{
    return state().family;
}

void Printer::setFontName(const QString &name)
{
    if (name.trimmed().isEmpty())
        invalidProperty();
    state().family = name;
}

double Printer::fontSize()
{
    return state().points;
}

void Printer::setFontSize(double points)
{
    if (!(points > 0.0 && points <= MaxPoints))
        invalidProperty();
    state().points = points;
}

bool Printer::fontBold()
{
    return state().bold;
}

void Printer::setFontBold(bool bold)
{
    state().bold = bold;
}

bool Printer::fontItalic()
{
    return state().italic;
}

void Printer::setFontItalic(bool italic)
{
    state().italic = italic;
}

void Printer::reset()
{
    state() = FontState{};
}

QFont Printer::font()
{
    const FontState &s = state();
    QFont f(s.family);
    f.setPointSizeF(s.points);
    f.setBold(s.bold);
    f.setItalic(s.italic);
    // Printer widths are resolution independent: hinting would snap glyph advances to whole
    // device pixels of a screen-oriented grid.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

double Printer::textWidth(QStringView text)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        raise(482, QStringLiteral("Errore della stampante"));
    if (text.isEmpty())
        return 0.0;
    const QFontMetricsF metrics(font(), &twipDevice());
    double widest = 0.0;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i <= n; ++i) {
        if (i < n && text.at(i) != QLatin1Char('\r') && text.at(i) != QLatin1Char('\n'))
            continue;
        widest = std::max(widest, metrics.horizontalAdvance(text.mid(start, i - start).toString()));
        // CR LF is one line break.
        if (i + 1 < n && text.at(i) == QLatin1Char('\r') && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    return widest;
}

} // namespace lx::host
