// Report pictures: the picture box's image as an uncompressed 24-bit device-independent bitmap
// in hexadecimal inside an RTF picture group.
#include "kit/report/lxrtf.h"

#include "kit/report/lxrtf_p.h"
#include "kit/report/rtftext_p.h"
#include "platform/core/failure.h"
#include "platform/gfx/picturebox.h"

#include <limits>

namespace LxKit {

using namespace rtfrow;

// Emits OnPicBox first so a connected host can fill the picture box before its surface is read,
// then takes the output size from the template row's Width and Height fields.
QString LxRTF::PictureDraw(RsPtr &recRpt, RsPtr &recData)
{
    Q_EMIT OnPicBox(recRpt, recData);
    const qint32 width = longField(recRpt, QStringLiteral("Width"));
    const qint32 height = longField(recRpt, QStringLiteral("Height"));
    return RtfPicture(d->pictureBox.data(), width, height);
}

QString LxRTF::RtfPicture(lx::gfx::PictureBox *PicBox, qint32 vlngOutWidth, qint32 vlngOutHeight,
                          std::optional<qint32> vlngOutLeftX)
{
    Q_UNUSED(vlngOutLeftX);
    // A null picture box gives an empty string, which textParag takes as no picture and leaves the
    // line unchanged.
    if (!PicBox)
        return {};
    lx::StepRunner run = steps(QStringLiteral("RtfPicture"));

    // The bitmap is the surface's own pixels: its size in pixels is the size of the rows read.
    qint32 width = 0, height = 0;
    run.run([&] {
        width = PicBox->surface().width();
        height = PicBox->surface().height();
    });
    QByteArray rows;
    run.run([&] { rows = PicBox->surface().rgbRows(); });
    qint32 rowSize = 0;
    // Three bytes per pixel, rounded up to a multiple of four: width 5 gives 15, padded to 16;
    // paddedRowSize raises Overflow when 3 × width passes 32767.
    run.run([&] { rowSize = rtf::paddedRowSize(width); });

    QString out;
    run.run([&] {
        out = QStringLiteral("{\\pict\\dibitmap0\\wbmbitspixel24\\wbmplanes1\\wbmwidthbytes") + QString::number(rowSize)
            + QStringLiteral("\\picw") + QString::number(width) + QStringLiteral("\\pich") + QString::number(height)
            + QStringLiteral("\\picwgoal") + QString::number(vlngOutWidth) + QStringLiteral("\\pichgoal")
            + QString::number(vlngOutHeight) + rtf::CrLf + QStringLiteral("\\picscalex100") + rtf::CrLf
            + QStringLiteral("\\picscaley100") + rtf::CrLf;
    });

    // The 40-byte information header, then the rows bottom-up as blue, green, red bytes.
    rtf::HexStream hex;
    // long2Hex writes the bytes low first, so the header is little-endian: 40 becomes "28000000".
    auto field32 = [&](auto value) { run.run([&] { hex.appendHex(rtf::long2Hex(value(), 8)); }); };
    auto field16 = [&](auto value) { run.run([&] { hex.appendHex(rtf::long2Hex(value(), 4)); }); };
    // The standard bitmap information header: size, width, height, planes, bits per pixel,
    // compression, image size, horizontal and vertical resolution, colours used and important.
    field32([] { return 40; });
    field32([&] { return width; });
    field32([&] { return height; });
    field16([] { return 1; });
    field16([] { return 24; });
    field32([] { return 0; });
    field32([&] {
        // Multiplied in 64 bits so a tall image raises Overflow instead of wrapping.
        const qint64 size = qint64(rowSize) * height;
        if (size > std::numeric_limits<qint32>::max())
            lx::raise(lx::err::Overflow);
        return qint32(size);
    });
    // An output size of zero raises DivisionByZero inside pixelsPerMetre.
    field32([&] { return rtf::pixelsPerMetre(vlngOutWidth, width); });
    field32([&] { return rtf::pixelsPerMetre(vlngOutHeight, height); });
    field32([] { return 0; });
    field32([] { return 0; });
    run.run([&] { hex.appendBytes(rows); });

    // The brace closes the picture group opened by the control words above.
    run.run([&] { out += hex.text() + QLatin1Char('}'); });
    return out;
}

} // namespace LxKit
