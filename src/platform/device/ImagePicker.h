#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace device {

struct PickedImage {
    QString filePath;
    QImage image;     // full size, turned upright by its orientation tag
    QImage thumbnail; // at most kThumbnailSide on its longer side
};

// The camera and the photo library. Here both are a file chooser: a photo "taken" is a
// picture file the user picks.
class ImagePicker {
public:
    enum class SourceType { Camera, PhotoLibrary };
    static constexpr int kThumbnailSide = 200;

    // The camera can be switched off in the settings ("device/camera"), as on a phone
    // without one; the photo library is always there.
    static bool isSourceTypeAvailable(SourceType source);

    // One picture; none when the user cancelled or the file is not a picture.
    static void pickImage(QWidget *parent, SourceType source,
                          std::function<void(const std::optional<PickedImage> &)> completion);
    // Up to maxCount pictures from the library, in the order chosen; files beyond the
    // limit and files that are not pictures are left out. Empty: cancelled.
    static void pickImages(QWidget *parent, int maxCount, std::function<void(const QList<PickedImage> &)> completion);

    // A picture file read as the picker reads it.
    static std::optional<PickedImage> load(const QString &filePath);
};

} // namespace device
