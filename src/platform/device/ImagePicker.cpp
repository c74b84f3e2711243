/*
 * Lets the user pick pictures through the file chooser and decodes them with small previews.
 * pickImage and pickImages both build their request with pictureRequest and pass the chosen paths
 * to load, which yields nothing for a file it cannot decode. Decoding happens inside the chooser's
 * callback, so it does not start until the user has answered.
 */
#include "platform/device/ImagePicker.h"

#include "platform/device/DeviceSupport.h"
#include "platform/device/FileChooser.h"
#include "platform/foundation/Logging.h"

#include <QImageReader>
#include <QStandardPaths>

namespace device {

namespace {
FileChooser::Request pictureRequest(ImagePicker::SourceType source, bool multiple) {
    FileChooser::Request r;
    r.caption = source == ImagePicker::SourceType::Camera ? QStringLiteral("拍照") : QStringLiteral("本地相册");
    r.nameFilter = QStringLiteral("图片 (*.png *.jpg *.jpeg *.bmp *.gif *.webp *.PNG *.JPG *.JPEG)");
    r.directory = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    r.multiple = multiple;
    return r;
}
} // namespace

bool ImagePicker::isSourceTypeAvailable(SourceType source) {
    // Without a setting the camera counts as available.
    return source == SourceType::PhotoLibrary || settingFlag(QStringLiteral("device/camera"), true);
}

std::optional<PickedImage> ImagePicker::load(const QString &filePath) {
    QImageReader reader(filePath);
    // Must be set before read(), which applies the orientation; the thumbnail is scaled from the
    // turned image and so is upright too.
    reader.setAutoTransform(true);
    PickedImage picked;
    picked.filePath = filePath;
    picked.image = reader.read();
    if (picked.image.isNull()) {
        qCWarning(lcUi) << "not a picture:" << reader.errorString();
        return std::nullopt;
    }
    // Pictures are only ever shrunk: 4000 by 3000 becomes 200 by 150, while one that already fits
    // in the square serves as its own thumbnail.
    picked.thumbnail =
        picked.image.width() > kThumbnailSide || picked.image.height() > kThumbnailSide
            ? picked.image.scaled(kThumbnailSide, kThumbnailSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)
            : picked.image;
    return picked;
}

void ImagePicker::pickImage(QWidget *parent, SourceType source,
                            std::function<void(const std::optional<PickedImage> &)> completion) {
    FileChooser::choose(parent, pictureRequest(source, false),
                        [completion = std::move(completion)](const QStringList &files) {
                            // A cancelled dialog and an undecodable file both reach the caller as
                            // nullopt.
                            if (completion)
                                completion(files.isEmpty() ? std::nullopt : load(files.first()));
                        });
}

void ImagePicker::pickImages(QWidget *parent, int maxCount,
                             std::function<void(const QList<PickedImage> &)> completion) {
    FileChooser::choose(parent, pictureRequest(SourceType::PhotoLibrary, true),
                        [maxCount, completion = std::move(completion)](const QStringList &files) {
                            QList<PickedImage> picked;
                            for (const QString &f : files) {
                                // Counts decoded pictures, not files, so a failed file uses up no
                                // place: with a limit of 2, one bad file followed by three good
                                // ones gives the first two good ones. Stopping here also avoids
                                // decoding files that would be dropped.
                                if (picked.size() >= maxCount)
                                    break;
                                if (auto p = load(f))
                                    picked << *p;
                            }
                            if (completion)
                                completion(picked);
                        });
}

} // namespace device
