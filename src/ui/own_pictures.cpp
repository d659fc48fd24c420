#include "ui/own_pictures.h"

#include <QFile>
#include <QImageReader>
#include <QMutex>
#include <QThread>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <map>

#include <jpeglib.h>

namespace lumora::ui {
namespace {

struct JpegErrors {
    jpeg_error_mgr manager{};
    std::jmp_buf jump{};
};

[[noreturn]] void failJpeg(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<JpegErrors*>(cinfo->err)->jump, 1);  // NOLINT: libjpeg's C API
}

// libjpeg-turbo straight into the toolkit's 32-bit layout: Qt's own reader would first look
// through its image plugins and load one, which costs the start more than the decode itself.
// Every libjpeg call runs below the jump point, with nothing in between that needs destroying.
QImage decodeJpeg(const uchar* bytes, qint64 size, QImage& image) {
    jpeg_decompress_struct cinfo{};
    JpegErrors errors;
    cinfo.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = failJpeg;
    errors.manager.output_message = [](j_common_ptr) {};
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&cinfo);
        return {};
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    jpeg_start_decompress(&cinfo);
    image = QImage(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height),
                   QImage::Format_RGB32);
    if (image.isNull()) {
        jpeg_destroy_decompress(&cinfo);
        return {};
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = image.scanLine(static_cast<int>(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return image;
}

QImage readOwnPicture(const std::string& resourcePath) {
    const QString path = QString::fromStdString(resourcePath);
    if (path.endsWith(QLatin1String(".jpg"))) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        const QByteArray bytes = file.readAll();
        QImage image;
        return decodeJpeg(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size(), image);
    }
    // Named by its ending: left to guess, Qt would load every image plugin first.
    const int dot = static_cast<int>(path.lastIndexOf(QLatin1Char('.')));
    QImageReader reader(path, dot < 0 ? QByteArray() : path.mid(dot + 1).toLatin1());
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// Pictures started ahead, each taken by the first that asks for it.
QMutex aheadLock;
std::map<std::string, std::future<QImage>>& picturesAhead() {
    static std::map<std::string, std::future<QImage>> pictures;
    return pictures;
}

}  // namespace

void preloadOwnPicture(const std::string& resourcePath) {
    // Qt takes the first thread that touches a Qt object for its main thread; before the
    // application object exists, that must be this one and not the decoding thread.
    QThread::currentThread();
    std::future<QImage> picture = std::async(std::launch::async, readOwnPicture, resourcePath);
    const QMutexLocker locker(&aheadLock);
    picturesAhead()[resourcePath] = std::move(picture);
}

std::future<QImage> ownPicture(const std::string& resourcePath) {
    {
        const QMutexLocker locker(&aheadLock);
        auto& ahead = picturesAhead();
        if (auto started = ahead.find(resourcePath); started != ahead.end()) {
            std::future<QImage> picture = std::move(started->second);
            ahead.erase(started);
            return picture;
        }
    }
    return std::async(std::launch::async, readOwnPicture, resourcePath);
}

}  // namespace lumora::ui
