// The printer of the process: its current font and the width of a text printed in that font, in
// twips (1/1440 inch), measured with the font's real metrics at 1440 dots per inch.
#pragma once

#include <QFont>
#include <QString>
#include <QStringView>

namespace lx::host {

// One printer for the whole process, used from the user-interface thread. Its font starts as
// Arial 10, regular (Liberation Sans where Arial is not installed) until the host sets another.
class Printer
{
public:
    [[nodiscard]] static QString fontName();
    // Error 380 for an empty name; a family that is not installed is replaced by the nearest
    // one the font system finds when texts are measured.
    static void setFontName(const QString &name);
    // Size in points. Error 380 outside 0 (excluded) to 2160 points.
    [[nodiscard]] static double fontSize();
    static void setFontSize(double points);
    [[nodiscard]] static bool fontBold();
    static void setFontBold(bool bold);
    [[nodiscard]] static bool fontItalic();
    static void setFontItalic(bool italic);
    // Back to Arial 10, regular.
    static void reset();

    // The current font as measured: the family, point size, weight and slant set above, without
    // hinting so that widths scale with the size.
    [[nodiscard]] static QFont font();

    // TextWidth: the advance width of the text in twips; for a text of several lines (split at
    // CR LF, CR or LF) the width of the widest line. The empty text is 0 wide. Error 482 when
    // no GUI application is running (there are no fonts to measure with).
    [[nodiscard]] static double textWidth(QStringView text);
};

} // namespace lx::host
