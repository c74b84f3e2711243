#pragma once

#include <QImage>
#include <QString>

namespace device {

// The general pasteboard: the desktop's clipboard.
class Pasteboard {
public:
    static Pasteboard &generalPasteboard();

    QString string() const;
    void setString(const QString &text);
    bool hasString() const;

    QImage image() const;
    void setImage(const QImage &image);
    bool hasImage() const;

private:
    Pasteboard() = default;
};

} // namespace device
