/*
 * Turns a picture into 8-bit grey pixels, has zbar look for QR codes in them and returns the text
 * of each symbol found. Scanner, image and pixel buffer are created for each call, so calls share
 * no state.
 */
#include "Toolbox/Logic/QR/QRCodeReader.h"

#include <memory>

#include <zbar.h>

namespace {

using namespace zbar; // its C interface

struct ScannerFree { void operator()(zbar_image_scanner_t *s) const { zbar_image_scanner_destroy(s); } };
struct ImageFree { void operator()(zbar_image_t *i) const { zbar_image_destroy(i); } };

} // namespace

QStringList QRCodeReader::readCodes(const QImage &picture)
{
    QStringList found;
    // A null picture gives an empty list, the same result as a picture without codes.
    if (picture.isNull())
        return found;
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    // zbar wants the rows packed, without the line padding of QImage.
    QByteArray pixels;
    pixels.reserve(qsizetype(grey.width()) * grey.height());
    for (int y = 0; y < grey.height(); ++y)
        pixels.append(reinterpret_cast<const char *>(grey.constScanLine(y)), grey.width());
    const std::unique_ptr<zbar_image_scanner_t, ScannerFree> scanner(zbar_image_scanner_create());
    // Every symbology is switched off first and QR alone back on, so ordinary barcodes are not
    // reported.
    zbar_image_scanner_set_config(scanner.get(), ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(scanner.get(), ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
    const std::unique_ptr<zbar_image_t, ImageFree> image(zbar_image_create());
    zbar_image_set_format(image.get(), zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image.get(), unsigned(grey.width()), unsigned(grey.height()));
    // Without a cleanup handler zbar doesn't free the buffer. The pixels must outlive the image,
    // which holds because they are declared before it.
    zbar_image_set_data(image.get(), pixels.constData(), unsigned(pixels.size()), nullptr);
    // The result is 0 when nothing is found and negative on failure; both leave the list empty.
    if (zbar_scan_image(scanner.get(), image.get()) > 0)
        for (const zbar_symbol_t *s = zbar_image_first_symbol(image.get()); s; s = zbar_symbol_next(s))
            found << QString::fromUtf8(zbar_symbol_get_data(s), int(zbar_symbol_get_data_length(s)));
    return found;
}
