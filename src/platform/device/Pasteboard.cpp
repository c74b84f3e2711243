/*
 * Passes text and images to and from the application's clipboard. It keeps no copy, so each read
 * sees what the clipboard holds at that moment, including content from other programs.
 */
#include "platform/device/Pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace device {

Pasteboard &Pasteboard::generalPasteboard() {
    static Pasteboard board;
    return board;
}

QString Pasteboard::string() const {
    return QGuiApplication::clipboard()->text();
}

void Pasteboard::setString(const QString &text) {
    QGuiApplication::clipboard()->setText(text);
}

bool Pasteboard::hasString() const {
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // The clipboard may have no data object to offer, hence the null test before asking for its
    // format.
    return data && data->hasText();
}

QImage Pasteboard::image() const {
    return QGuiApplication::clipboard()->image();
}

void Pasteboard::setImage(const QImage &image) {
    QGuiApplication::clipboard()->setImage(image);
}

bool Pasteboard::hasImage() const {
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasImage();
}

} // namespace device
