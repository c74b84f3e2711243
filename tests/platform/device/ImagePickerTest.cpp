/*
 * Follows a picture from the request to the answer, with the choice made either by a queued
 * chooser answer or in a real file dialog. Cases prepare the choice, start the pick, run the
 * pending events and then look at what the callback stored, because the answer comes after the
 * call has returned. The dialog cases act on the open QFileDialog between the call and the events,
 * and close it before they end.
 */
#include "DeviceFixture.h"

#include "platform/device/ImagePicker.h"
#include "platform/foundation/Settings.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QPointer>
#include <QStyleOptionComboBox>
#include <QWidget>

using device::FileChooser;
using device::ImagePicker;
using device::PickedImage;

namespace test {
namespace {

class ImagePickerTest : public DeviceTest {};

TEST_F(ImagePickerTest, APictureChosenThroughTheSeamArrivesLaterWithItsThumbnail) {
    const QString path = writePicture(QStringLiteral("photo.jpg"), QSize(800, 400));
    FileChooser::queueAnswerForTesting({path});

    // The outer optional tells whether the callback ran, the inner one whether it brought a
    // picture, so a cancelled pick leaves got set and *got empty.
    std::optional<std::optional<PickedImage>> got;
    ImagePicker::pickImage(nullptr, ImagePicker::SourceType::Camera, [&](const auto &p) { got = p; });
    EXPECT_FALSE(got) << "a picker answers later, never inside the call";
    processEvents();

    ASSERT_TRUE(got && *got);
    const PickedImage &picked = **got;
    EXPECT_EQ(picked.filePath, path);
    EXPECT_EQ(picked.image.size(), QSize(800, 400));
    // The 800 by 400 picture keeps its 2:1 shape when its longer side shrinks to kThumbnailSide,
    // so the height is half of that.
    EXPECT_EQ(picked.thumbnail.size(), QSize(ImagePicker::kThumbnailSide, ImagePicker::kThumbnailSide / 2));
    ASSERT_EQ(FileChooser::answeredRequestsForTesting().size(), 1);
    // The camera source goes through the file chooser too, and its caption shows which source was
    // asked for.
    EXPECT_EQ(FileChooser::answeredRequestsForTesting().first().caption, QStringLiteral("拍照"));
    EXPECT_FALSE(FileChooser::answeredRequestsForTesting().first().multiple);
}

struct NoPictureCase {
    const char *name;
    bool cancel;
};

class ImagePickerNoPictureTest : public ImagePickerTest, public ::testing::WithParamInterface<NoPictureCase> {};

TEST_P(ImagePickerNoPictureTest, AnswersNone) {
    // The name says picture but the bytes are text, so the refusal has to come from decoding and
    // not from the file's extension.
    const QString notAPicture = writeFile(QStringLiteral("notes.jpg"), "not a picture at all");
    // An empty list of paths is a cancelled choice.
    FileChooser::queueAnswerForTesting(GetParam().cancel ? QStringList() : QStringList{notAPicture});
    std::optional<std::optional<PickedImage>> got;
    ImagePicker::pickImage(nullptr, ImagePicker::SourceType::PhotoLibrary, [&](const auto &p) { got = p; });
    processEvents();
    // The callback must run even when there is nothing to give.
    ASSERT_TRUE(got);
    EXPECT_FALSE(*got);
}

INSTANTIATE_TEST_SUITE_P(Cases, ImagePickerNoPictureTest,
                         ::testing::Values(NoPictureCase{"Cancelled", true}, NoPictureCase{"NotAPicture", false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ImagePickerTest, SeveralPicturesKeepTheirOrderUpToTheLimitAndSkipOtherFiles) {
    const QString a = writePicture(QStringLiteral("a.png"), QSize(10, 10), Qt::red);
    const QString text = writeFile(QStringLiteral("b.png"), "text");
    const QString c = writePicture(QStringLiteral("c.png"), QSize(20, 20), Qt::blue);
    const QString d = writePicture(QStringLiteral("d.png"), QSize(30, 30), Qt::green);
    // Four files are chosen with a limit of two. The text file is skipped without using up a
    // place, so a and c fill the limit and d is left out; if skipped files counted, only a would
    // come back.
    FileChooser::queueAnswerForTesting({a, text, c, d});

    QList<PickedImage> got;
    ImagePicker::pickImages(nullptr, 2, [&](const QList<PickedImage> &p) { got = p; });
    processEvents();

    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0].filePath, a);
    EXPECT_EQ(got[1].filePath, c);
    EXPECT_EQ(got[1].thumbnail.size(), QSize(20, 20)) << "a small picture is its own thumbnail";
    EXPECT_TRUE(FileChooser::answeredRequestsForTesting().first().multiple);
}

TEST_F(ImagePickerTest, TheAnswerIsDroppedWhenThePageHasGone) {
    // A valid picture is queued, so the page's absence is the only thing that can hold the answer
    // back.
    FileChooser::queueAnswerForTesting({writePicture(QStringLiteral("p.png"), QSize(4, 4))});
    auto *page = new QWidget;
    bool answered = false;
    ImagePicker::pickImage(page, ImagePicker::SourceType::PhotoLibrary, [&](const auto &) { answered = true; });
    // Deleted while the answer is under way, after the call and before the events that would
    // deliver it. Calling back then would let a handler touch a page that no longer exists.
    delete page;
    processEvents();
    EXPECT_FALSE(answered);
}

TEST_F(ImagePickerTest, TheCameraCanBeSwitchedOffTheLibraryCannot) {
    EXPECT_TRUE(ImagePicker::isSourceTypeAvailable(ImagePicker::SourceType::Camera));
    platform::Settings::instance().setOverride(QStringLiteral("device/camera"), QStringLiteral("false"));
    EXPECT_FALSE(ImagePicker::isSourceTypeAvailable(ImagePicker::SourceType::Camera));
    EXPECT_TRUE(ImagePicker::isSourceTypeAvailable(ImagePicker::SourceType::PhotoLibrary));
}

// Looks among the top-level widgets for the chooser's own dialog and gives null if none is open.
// The object name keeps other file dialogs from being taken for it.
QFileDialog *openFileDialog() {
    const auto tops = QApplication::topLevelWidgets();
    for (QWidget *w : tops) {
        if (auto *d = qobject_cast<QFileDialog *>(w); d && d->objectName() == QLatin1String("fileChooserDialog"))
            return d;
    }
    return nullptr;
}

TEST_F(ImagePickerTest, WithoutTheSeamAFileDialogOpensAndTheCallGoesOn) {
    const QString path = writePicture(QStringLiteral("from-dialog.png"), QSize(6, 6));
    QWidget page;
    page.show();
    std::optional<std::optional<PickedImage>> got;
    ImagePicker::pickImage(&page, ImagePicker::SourceType::PhotoLibrary, [&](const auto &p) { got = p; });

    // Becomes null when the dialog is deleted, which the last check relies on; a plain pointer
    // would dangle there.
    QPointer<QFileDialog> dialog = openFileDialog();
    ASSERT_TRUE(dialog) << "the call returned with the dialog open";
    EXPECT_FALSE(got);
    // Selected before accepting, since accept() takes whatever the dialog has selected at that
    // moment.
    dialog->selectFile(path);
    // QFileDialog makes accept() protected. Through the QDialog base it can be called, and being
    // virtual it still runs the file dialog's version.
    static_cast<QDialog *>(dialog.data())->accept(); // what its "Open" button does
    processEvents();
    ASSERT_TRUE(got && *got);
    EXPECT_EQ((*got)->filePath, path);
    EXPECT_TRUE(dialog.isNull()) << "a closed dialog goes away";
}

TEST_F(ImagePickerTest, ACancelledFileDialogAnswersNone) {
    std::optional<std::optional<PickedImage>> got;
    ImagePicker::pickImage(nullptr, ImagePicker::SourceType::Camera, [&](const auto &p) { got = p; });
    // The pick was given no page, so the dialog must open without a parent as well.
    QFileDialog *dialog = openFileDialog();
    ASSERT_TRUE(dialog);
    dialog->reject();
    processEvents();
    ASSERT_TRUE(got);
    EXPECT_FALSE(*got);
}

// The chooser stands in for the phone's own: it lies on the program's window, and its
// location and type boxes show their texts whole at the window's width.
TEST_F(ImagePickerTest, TheFileDialogFitsThePhoneWindow) {
    QWidget window;
    window.setGeometry(200, 100, 320, 568);
    window.show();
    ImagePicker::pickImage(&window, ImagePicker::SourceType::PhotoLibrary, [](const auto &) {});
    QPointer<QFileDialog> dialog = openFileDialog();
    ASSERT_TRUE(dialog);
    // The temporary folder gives the location box a real path to show, so its text has something
    // to fit.
    dialog->setDirectory(files.path());
    dialog->show();
    processEvents();

    EXPECT_EQ(dialog->geometry(), window.geometry());
    // These are the names Qt gives the boxes in its own file dialog; a native dialog would have no
    // such children to find.
    for (const char *name : {"lookInCombo", "fileTypeCombo"}) {
        SCOPED_TRACE(name);
        auto *box = dialog->findChild<QComboBox *>(QLatin1String(name));
        ASSERT_TRUE(box && box->isVisible());
        QStyleOptionComboBox option;
        option.initFrom(box);
        // The part of the box left for text once the style has taken out its frame and arrow,
        // which is narrower than the box itself.
        const QRect field =
            box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
        EXPECT_LE(box->fontMetrics().horizontalAdvance(box->currentText()), field.width())
            << box->currentText().toStdString();
        // The box's right edge in the dialog's coordinates, so a box that runs past the window
        // fails even if its text fits inside it.
        EXPECT_LE(box->mapTo(dialog, QPoint(box->width(), 0)).x(), dialog->width());
    }
    // Closes the dialog so that openFileDialog() in a later case doesn't find this one.
    dialog->reject();
    processEvents();
}

} // namespace
} // namespace test
