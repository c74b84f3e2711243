// The two publishing forms: identity, description hint, photos from camera and album,
// deleting and browsing them, the checks before a send, and one send at a time.
#include "ClassifiedsPageTest.h"

#include "account/JQXStartLoginViewController.h"
#include "classifieds/JQXPreviewHouseInfoViewController.h"
#include "classifieds/JQXPublishHouseInfoController.h"
#include "classifieds/JQXRentHouseViewController.h"
#include "classifieds/JQXSecondHandDetailViewController.h"
#include "classifieds/JQXSecondHandPublishViewController.h"
#include "classifieds/JQXSecondhandViewController.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/ResourceImage.h"
#include "core/ui/pages/PhotoBrowserViewController.h"
#include "kits/ecommerce/FakeECommerceKit.h"
#include "platform/device/FileChooser.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextField.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>

using namespace classifieds_test;

namespace {

// Runs the second-hand and the house form through shared tests where they behave alike and through
// tables or single tests where they differ, with Kind saying which form is meant. openForm reaches
// the form as a user does; a test then fills it, taps, and reads alerts, tips, form state and
// requests. Uploads wait in the fake store's pending list until a test lets them succeed or fail,
// so the test decides in which order they end. Several tests break one condition while the others
// are met, so that the alert or message has a single possible cause.
enum class Kind { SecondHand, House };

class FormsTest : public ClassifiedsPageTest {
protected:
    // Returns the form as the base type shared by both pages, or null when the tab or the button
    // cannot be reached, so a test asserts it before use. Segment 2 is the second-hand list and
    // segment 3 the rentals.
    ClassifiedsPublishForm *openForm(Kind kind) {
        if (!openShakeTab())
            return nullptr;
        chooseSegment(kind == Kind::SecondHand ? 2 : 3);
        ui::Button *publish = kind == Kind::SecondHand ? secondhandPage()->publishBtn() : rentPage()->publishBtn();
        if (!test::tap(publish))
            return nullptr;
        settle();
        return topPage<ClassifiedsPublishForm>();
    }
    static QString hint(Kind kind) {
        return kind == Kind::SecondHand ? JQXSecondHandPublishViewController::kDescribeHint
                                        : JQXPublishHouseInfoController::kDescribeHint;
    }
    // text() returns the hint as if it were typed, so the colour is what tells the two apart:
    // #d0d0d0 for the hint, #555555 for the user's own words.
    static QColor textColour(ClassifiedsPublishForm *form) {
        return form->describeTextView()->textEdit()->palette().color(QPalette::Text);
    }
    // Compares the pictures pixel by pixel, so it depends on the selected and unselected marks
    // really looking different.
    static bool shows(ui::ImageView *mark, const QString &name) {
        return mark->image().toImage() == resourceImage(name).toImage();
    }
    // The test photos are recognised by their colour, so the middle pixel is enough to tell which
    // one it is, also in a scaled-down thumbnail.
    static QColor colourOf(const QImage &image) { return image.pixelColor(image.width() / 2, image.height() / 2); }
    static QList<QColor> colours(ClassifiedsPublishForm *form) {
        // Keeps the order of the thumbnails, so one comparison checks both which photos are left
        // and how they are sorted.
        QList<QColor> out;
        for (const QImage &thumb : form->thumArray())
            out << colourOf(thumb);
        return out;
    }
    void describe(ClassifiedsPublishForm *form, const QString &text) {
        // The field is focused and left even when text is empty. That is a visit without typing,
        // which differs from never touching the field and brings the hint back.
        form->describeTextView()->textEdit()->setFocus();
        test::processEvents();
        if (!text.isEmpty())
            test::typeText(form->describeTextView(), text);
        form->describeTextView()->textEdit()->clearFocus();
        test::processEvents();
    }
    void fill(ui::TextField *field, const QString &text) {
        // Typing adds to what is there, so the field is cleared first. ServiceRefusals relies on
        // this when it fills a whole form and then replaces one value, possibly with nothing.
        field->setText(QString());
        if (!text.isEmpty())
            test::typeText(field, text);
    }
    // A second-hand form the service takes: texts, description and "个人".
    void fillOffer(ClassifiedsPublishForm *form) {
        // The cast is unchecked, so the form must have been opened with Kind::SecondHand.
        auto *offer = static_cast<JQXSecondHandPublishViewController *>(form);
        fill(offer->titleField(), "九成新台灯");
        fill(offer->rentField(), "35");
        describe(form, "可调光");
        fill(form->contactField(), "陈小桃");
        fill(form->phoneField(), "13800138000");
        form->pressSelectBtn(ClassifiedsPublishForm::kLeftSelectTag);
    }
    // A house form the service takes, with the one photo a house needs.
    void fillHouse(ClassifiedsPublishForm *form) {
        // Unchecked as well: the form must come from Kind::House.
        auto *house = static_cast<JQXPublishHouseInfoController *>(form);
        // Exactly one photo, because ServiceRefusals expects a single pending upload after the
        // send.
        addPhotosFromAlbum(form, {Qt::red});
        fill(house->titleField(), "曲江南向两室");
        fill(house->addressField(), "曲江花园");
        fill(house->rentField(), "2300");
        describe(form, "家电齐全");
        fill(form->contactField(), "陈小桃");
        fill(form->phoneField(), "13800138000");
        form->pressSelectBtn(ClassifiedsPublishForm::kLeftSelectTag);
    }
    // Answered uploads stay in pending, so an index keeps its meaning for the whole test: after a
    // failed send of two photos, the next batch starts at index 2.
    kits::FakeECMediaStore &store() { return fakes.ecommerce->media; }
};

class BothForms : public FormsTest, public ::testing::WithParamInterface<Kind> {};

// GoogleTest accepts only ASCII letters, digits and underscores in such names, so the forms get
// plain words here.
const auto kFormName = [](const auto &info) {
    return std::string(info.param == Kind::SecondHand ? "secondHand" : "house");
};

TEST_P(BothForms, ANewFormHasOneAddTileNoIdentityAndTheGreyHint) {
    ClassifiedsPublishForm *form = openForm(GetParam());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->title(), "发布信息");
    EXPECT_EQ(form->preview()->objectName(), "addTileButton");
    EXPECT_TRUE(form->imageArray().isEmpty());
    EXPECT_TRUE(shows(form->leftMark(), ClassifiedsPublishForm::kUnselected));
    EXPECT_TRUE(shows(form->rightMark(), ClassifiedsPublishForm::kUnselected));
    EXPECT_EQ(form->publisherIdentity(), 0);
    // An untouched form reports the hint as its text, so a check for an empty description has to
    // compare with the hint too.
    EXPECT_EQ(form->describeTextView()->text(), hint(GetParam()));
    EXPECT_EQ(textColour(form), QColor("#d0d0d0"));
    EXPECT_EQ(form->contactField()->placeholder(), "至少2字");
    EXPECT_EQ(form->phoneField()->placeholder(), "请输入手机号");
    // The price or rent is the only right-aligned field.
    EXPECT_TRUE(form->rowField(GetParam() == Kind::SecondHand ? 1 : 2)->lineEdit()->alignment() & Qt::AlignRight);
    EXPECT_TRUE(form->rowField(0)->lineEdit()->alignment() & Qt::AlignLeft);
}

INSTANTIATE_TEST_SUITE_P(Forms, BothForms, ::testing::Values(Kind::SecondHand, Kind::House), kFormName);

// The taps are played from left to right on a new form. A second tap on the same side takes the
// choice back, so "LL" ends at None, while "LR" moves the choice over and ends at Other.
struct IdentityRow {
    const char *name;
    QString taps; // L "个人", R the other
    ClassifiedsPublishForm::Identity identity;
};

// Combine crosses the two forms with the six rows, which makes twelve cases.
class Identities : public FormsTest, public ::testing::WithParamInterface<std::tuple<Kind, IdentityRow>> {};

TEST_P(Identities, ToggleAsTheTableSays) {
    const auto &[kind, row] = GetParam();
    ClassifiedsPublishForm *form = openForm(kind);
    ASSERT_TRUE(form);
    for (const QChar tap : row.taps)
        ASSERT_TRUE(tapInForm(form, tap == 'L' ? form->leftSelectBtn() : form->rightSelectBtn()));
    using Identity = ClassifiedsPublishForm::Identity;
    EXPECT_EQ(form->identity(), row.identity);
    // The number is 1 for an individual and 0 both for the other choice and for none at all. It
    // cannot show that nothing was chosen, so identity() is checked beside it.
    EXPECT_EQ(form->publisherIdentity(), row.identity == Identity::Individual ? 1 : 0);
    // Both marks are checked in every case, so a form that selects one side without clearing the
    // other fails.
    EXPECT_TRUE(shows(form->leftMark(), row.identity == Identity::Individual ? ClassifiedsPublishForm::kSelected
                                                                             : ClassifiedsPublishForm::kUnselected));
    EXPECT_TRUE(shows(form->rightMark(), row.identity == Identity::Other ? ClassifiedsPublishForm::kSelected
                                                                         : ClassifiedsPublishForm::kUnselected));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, Identities,
    ::testing::Combine(
        ::testing::Values(Kind::SecondHand, Kind::House),
        ::testing::Values(IdentityRow{"individual", "L", ClassifiedsPublishForm::Identity::Individual},
                          IdentityRow{"individualTwice", "LL", ClassifiedsPublishForm::Identity::None},
                          IdentityRow{"otherAfterIndividual", "LR", ClassifiedsPublishForm::Identity::Other},
                          IdentityRow{"other", "R", ClassifiedsPublishForm::Identity::Other},
                          IdentityRow{"otherTwice", "RR", ClassifiedsPublishForm::Identity::None},
                          IdentityRow{"individualAfterOther", "RL", ClassifiedsPublishForm::Identity::Individual})),
    [](const auto &info) {
        // Each row runs once per form, so the name needs the form in front; without it two cases
        // would share a name, which GoogleTest refuses.
        return std::string(std::get<0>(info.param) == Kind::SecondHand ? "secondHand_" : "house_") +
               std::get<1>(info.param).name;
    });

struct HintRow {
    const char *name;
    QString typed;
    // Null stands for the hint of the form under test, which the table cannot name because the
    // same row serves both forms.
    QString text;
    QColor colour;
};

class Hints : public FormsTest, public ::testing::WithParamInterface<std::tuple<Kind, HintRow>> {};

TEST_P(Hints, LeaveAsTheTableSays) {
    const auto &[kind, row] = GetParam();
    ClassifiedsPublishForm *form = openForm(kind);
    ASSERT_TRUE(form);
    form->describeTextView()->textEdit()->setFocus();
    // The focus change has to be delivered before the text is read, since it is what empties the
    // field.
    test::processEvents();
    EXPECT_TRUE(form->describeTextView()->text().isEmpty()) << "focusing takes the hint away";
    EXPECT_EQ(textColour(form), QColor("#555555"));
    if (!row.typed.isEmpty())
        test::typeText(form->describeTextView(), row.typed);
    form->describeTextView()->textEdit()->clearFocus();
    test::processEvents();
    // isNull and not isEmpty: QString() asks for the hint, whereas "" would ask for a description
    // that is really empty.
    const QString expected = row.text.isNull() ? hint(kind) : row.text;
    EXPECT_EQ(form->describeTextView()->text(), expected);
    EXPECT_EQ(textColour(form), row.colour);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, Hints,
    ::testing::Combine(::testing::Values(Kind::SecondHand, Kind::House),
                       ::testing::Values(HintRow{"leftEmpty", "", QString(), QColor("#d0d0d0")},
                                         HintRow{"typed", "南北通透", "南北通透", QColor("#555555")})),
    [](const auto &info) {
        return std::string(std::get<0>(info.param) == Kind::SecondHand ? "secondHand_" : "house_") +
               std::get<1>(info.param).name;
    });

// held photos are added first, then picked ones in a second visit to the album. The limit applies
// to the sum: for a house 3 + 2 = 5 still fits, while 3 + 3 = 6 is refused.
struct LimitRow {
    const char *name;
    Kind kind;
    int held;
    int picked;
    QString message; // empty: taken
};

class AlbumLimits : public FormsTest, public ::testing::WithParamInterface<LimitRow> {};

TEST_P(AlbumLimits, RefuseAPickPastTheLimitAndKeepWhatIsHeld) {
    ClassifiedsPublishForm *form = openForm(GetParam().kind);
    ASSERT_TRUE(form);
    // Six colours cover the largest count in the table; mid would silently return fewer if a row
    // asked for more.
    const QList<QColor> palette{Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::magenta, Qt::yellow};
    addPhotosFromAlbum(form, palette.mid(0, GetParam().held));
    ASSERT_EQ(form->imageArray().size(), GetParam().held);
    // The second pick starts again at the front of the palette, so colours repeat. That does no
    // harm here, as only the counts are compared.
    addPhotosFromAlbum(form, palette.mid(0, GetParam().picked));
    if (GetParam().message.isEmpty()) {
        EXPECT_FALSE(test::currentAlert());
        EXPECT_EQ(form->imageArray().size(), GetParam().held + GetParam().picked);
        return;
    }
    const auto alert = test::currentAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "提醒");
    EXPECT_EQ(alert->message, GetParam().message);
    EXPECT_EQ(alert->buttons, QStringList({"好的"}));
    EXPECT_TRUE(test::pressAlertButton("好的"));
    // The pick is refused as a whole: with three held and three picked, the form stays at three
    // and does not top itself up to five.
    EXPECT_EQ(form->imageArray().size(), GetParam().held);
    // Thumbnails and full pictures are parallel lists, so a refusal must leave both at the same
    // length.
    EXPECT_EQ(form->thumArray().size(), GetParam().held);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, AlbumLimits,
    ::testing::Values(LimitRow{"houseThreeOnThree", Kind::House, 3, 3, "最多只能选择5张图片,已选择3张,请重新选择!"},
                      LimitRow{"houseTwoOnThree", Kind::House, 3, 2, ""},
                      LimitRow{"offerThreeOnFour", Kind::SecondHand, 4, 3, "最多只能选择6张图片,已选择4张,请重新选择!"},
                      LimitRow{"offerTwoOnFour", Kind::SecondHand, 4, 2, ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_P(BothForms, AFullFormOffersNoAddTileUntilAPhotoGoes) {
    ClassifiedsPublishForm *form = openForm(GetParam());
    ASSERT_TRUE(form);
    const int limit = form->config().photoLimit;
    QList<QColor> palette;
    // The hue has to stay below 360. With six photos the last one is 5 * 50 = 250, so each photo
    // gets a colour of its own.
    for (int i = 0; i < limit; ++i)
        palette << QColor::fromHsv(i * 50, 200, 200);
    addPhotosFromAlbum(form, palette);
    ASSERT_EQ(form->imageArray().size(), limit);
    EXPECT_EQ(form->preview()->objectName(), "emptyTileView");
    // Looks through the whole scroll view, so an add button left behind under the placeholder tile
    // would be found too.
    EXPECT_FALSE(test::find<QWidget>(form->imageScrollView(), "addTileButton"));
    // Index 2 lies inside the row, so the add tile must return whichever photo goes, not just the
    // last one.
    ASSERT_TRUE(tapInForm(form, form->deleteButton(2)));
    EXPECT_EQ(form->imageArray().size(), limit - 1);
    EXPECT_EQ(form->preview()->objectName(), "addTileButton");
}

TEST_P(BothForms, ACameraPhotoComesATenthOfASecondAfterTheCameraClosesAsItsOwnThumbnail) {
    ClassifiedsPublishForm *form = openForm(GetParam());
    ASSERT_TRUE(form);
    // The answer is queued before the camera is asked for, because the chooser takes it as soon as
    // it opens.
    device::FileChooser::queueAnswerForTesting({pictureFile(Qt::darkGreen)});
    ASSERT_TRUE(tapInForm(form, form->preview()));
    advance(300);
    const auto sheet = test::findByText(window.get(), "拍照");
    ASSERT_TRUE(sheet) << "camera or album";
    EXPECT_TRUE(test::findByText(window.get(), "本地相册"));
    ASSERT_TRUE(test::tap(sheet));
    test::processEvents(); // the camera closes with its picture
    EXPECT_TRUE(form->imageArray().isEmpty());
    // Stops one millisecond short of the delay and then adds the last one, which pins the moment
    // exactly: nothing before it, the photo right at it.
    advance(ClassifiedsPublishForm::kCameraDelayMs - 1);
    EXPECT_TRUE(form->imageArray().isEmpty());
    advance(1);
    ASSERT_EQ(form->imageArray().size(), 1);
    // A camera photo serves as its own thumbnail, so the two images must be equal.
    EXPECT_EQ(form->thumArray().first(), form->imageArray().first());
    EXPECT_EQ(colourOf(form->imageArray().first()), QColor(Qt::darkGreen));
}

TEST_P(BothForms, WithoutACameraTheAlbumOpensAtOnce) {
    // Set before the form opens, so the form finds no camera from the start and has no choice to
    // offer.
    platform::Settings::instance().setOverride("device/camera", "false");
    ClassifiedsPublishForm *form = openForm(GetParam());
    ASSERT_TRUE(form);
    device::FileChooser::queueAnswerForTesting({pictureFile(Qt::red), pictureFile(Qt::blue)});
    ASSERT_TRUE(tapInForm(form, form->preview()));
    test::processEvents();
    EXPECT_FALSE(test::findByText(window.get(), "拍照"));
    // Exactly one request, and for several files, shows that the album itself was opened without a
    // step in between.
    ASSERT_EQ(device::FileChooser::answeredRequestsForTesting().size(), 1);
    EXPECT_TRUE(device::FileChooser::answeredRequestsForTesting().first().multiple);
    EXPECT_EQ(colours(form), QList<QColor>({Qt::red, Qt::blue})) << "in the picker's order";
}

TEST_P(BothForms, DeletingAPhotoKeepsTheOthersInOrder) {
    ClassifiedsPublishForm *form = openForm(GetParam());
    ASSERT_TRUE(form);
    addPhotosFromAlbum(form, {Qt::red, Qt::green, Qt::blue});
    ASSERT_EQ(form->imageArray().size(), 3);
    // The upper-right part of a tile is its delete button.
    QWidget *first = form->photoTile(0);
    ASSERT_TRUE(test::tapAt(form->deleteButton(0), QPointF(first->width() - 35, 45)));
    EXPECT_EQ(colours(form), QList<QColor>({Qt::green, Qt::blue}));
    // Asks for tile 0 again instead of using first: the tile at that place must now show green, so
    // the view has to follow the list.
    EXPECT_EQ(colourOf(static_cast<ui::ImageView *>(form->photoTile(0))->image().toImage()), QColor(Qt::green));
    EXPECT_EQ(form->preview()->objectName(), "addTileButton");
}

TEST_P(BothForms, TappingAPhotoOpensTheBrowserThere) {
    ClassifiedsPublishForm *form = openForm(GetParam());
    ASSERT_TRUE(form);
    addPhotosFromAlbum(form, {Qt::red, Qt::green, Qt::blue});
    QWidget *tile = form->photoTile(1);
    // The lower left corner belongs to the photo; a tap in the upper right part would delete it.
    ASSERT_TRUE(test::tapAt(tile, QPointF(8, tile->height() - 8)));
    settle();
    auto *browser = qobject_cast<PhotoBrowserViewController *>(tabs->presentedViewController());
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->photoCount(), 3);
    // The index counts from 0, so the second tile opens the browser at 1 and not at its first
    // picture.
    EXPECT_EQ(browser->currentPhotoIndex(), 1);
    EXPECT_EQ(form->imageArray().size(), 3);
}

struct PreviewRow {
    const char *name;
    QString description; // null: left as the hint
    int photos;
};

class HousePreviewRefusals : public FormsTest, public ::testing::WithParamInterface<PreviewRow> {};

// "预览" and "完成" ask the same; neither goes on.
TEST_P(HousePreviewRefusals, ShowContentMustNotBeEmpty) {
    ClassifiedsPublishForm *form = openForm(Kind::House);
    ASSERT_TRUE(form);
    QList<QColor> palette{Qt::red, Qt::green};
    // For the row without photos this passes an empty list, and the form stays without a picture.
    addPhotosFromAlbum(form, palette.mid(0, GetParam().photos));
    if (!GetParam().description.isNull())
        describe(form, GetParam().description);
    // An identity is chosen so that a missing one cannot be what stops the form.
    form->pressSelectBtn(ClassifiedsPublishForm::kLeftSelectTag);
    for (ui::Button *button : {form->previewButton(), form->sureButton()}) {
        ASSERT_TRUE(tapInForm(form, button));
        const auto alert = test::currentAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title, "温馨提示");
        EXPECT_EQ(alert->message, "内容不能为空");
        EXPECT_EQ(alert->buttons, QStringList({"取消"}));
        // The alert has to be closed before the next round, or the second button would be judged
        // by the alert of the first.
        ASSERT_TRUE(test::pressAlertButton("取消"));
        settle();
        EXPECT_EQ(topPage<ClassifiedsPublishForm>(), form);
    }
    // A refusal comes before the uploads start, so the store has nothing pending, and no request
    // follows.
    EXPECT_TRUE(store().pending.isEmpty());
    EXPECT_TRUE(requestsTo("main/renthouse/add").isEmpty());
}

// A house needs both a photo and a description, and each row lacks one of them. The last row types
// the hint's own words, which count as no description even though the user entered them.
INSTANTIATE_TEST_SUITE_P(Forms, HousePreviewRefusals,
                         ::testing::Values(PreviewRow{"emptyWithPhoto", "", 1},
                                           PreviewRow{"hintWithPhoto", QString(), 2},
                                           PreviewRow{"textWithoutPhoto", "近地铁", 0},
                                           PreviewRow{"hintTypedByHand", "请输入房源描述", 1}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(FormsTest, TheHousePreviewShowsThePhotosInOrderAndTheDescription) {
    ClassifiedsPublishForm *form = openForm(Kind::House);
    ASSERT_TRUE(form);
    addPhotosFromAlbum(form, {Qt::red, Qt::green, Qt::blue});
    describe(form, "南北通透采光好");
    ASSERT_TRUE(tapInForm(form, form->previewButton()));
    settle();
    auto *preview = topPage<JQXPreviewHouseInfoViewController>();
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->describeText()->text(), "南北通透采光好");
    ASSERT_EQ(preview->autoCarouseView()->dataItem().size(), 3);
    // Red, green and blue were picked, so the picture at index 2 must be blue.
    EXPECT_EQ(colourOf(preview->autoCarouseView()->dataItem().at(2).toImage()), QColor(Qt::blue));
    EXPECT_EQ(preview->autoCarouseView()->height(), 250);
    ASSERT_TRUE(tapBack());
    EXPECT_EQ(topPage<ClassifiedsPublishForm>(), form);
    EXPECT_EQ(form->imageArray().size(), 3) << "the form as it was";
    EXPECT_EQ(form->describeTextView()->text(), "南北通透采光好");
}

// The second-hand form can do without photos, but then it needs a description. Its wording and
// button differ from those of the house form, so the alert is checked separately.
TEST_F(FormsTest, AnOfferWithoutPhotosNeedsADescription) {
    ClassifiedsPublishForm *form = openForm(Kind::SecondHand);
    ASSERT_TRUE(form);
    form->pressSelectBtn(ClassifiedsPublishForm::kLeftSelectTag);
    ASSERT_TRUE(tapInForm(form, form->sureButton()));
    const auto alert = test::currentAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "温馨提示");
    EXPECT_EQ(alert->message, "内容不能为空！");
    EXPECT_EQ(alert->buttons, QStringList({"确定"}));
    ASSERT_TRUE(test::pressAlertButton("确定"));
    EXPECT_FALSE(test::isHudShowing(form->view()));
    // Gives a request sent by mistake the time to arrive; checking at once would prove little.
    awaitAnswers();
    EXPECT_TRUE(requestsTo("test/shopUsed/add").isEmpty());
}

TEST_P(BothForms, NoIdentityChosenStopsTheSendWithAnAlert) {
    ClassifiedsPublishForm *form = openForm(GetParam());
    ASSERT_TRUE(form);
    // Photo and description are both there, so the missing identity is the one thing left to
    // refuse.
    addPhotosFromAlbum(form, {Qt::red});
    describe(form, "近地铁");
    ASSERT_TRUE(tapInForm(form, form->sureButton()));
    const auto alert = test::currentAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message, "请选择身份");
    ASSERT_TRUE(test::pressAlertButton("确定"));
    EXPECT_TRUE(store().pending.isEmpty());
    EXPECT_FALSE(form->isSending());
}

TEST_P(BothForms, WithoutASessionTheLoginPageOpensAndNothingIsSent) {
    ClassifiedsPublishForm *form = openForm(GetParam());
    ASSERT_TRUE(form);
    // The session ends after the form is open, so it is the send that meets its absence and not
    // the way to the form.
    JQXUserInfoManagerShared::sharedInstance().removeAllLoginData();
    addPhotosFromAlbum(form, {Qt::red});
    describe(form, "近地铁");
    form->pressSelectBtn(ClassifiedsPublishForm::kRightSelectTag);
    ASSERT_TRUE(tapInForm(form, form->sureButton()));
    settle();
    // The login page comes inside a navigation controller of its own, presented over the tabs, so
    // the test looks at that controller's top page.
    auto *gate = qobject_cast<ui::NavigationController *>(tabs->presentedViewController());
    ASSERT_TRUE(gate);
    EXPECT_TRUE(qobject_cast<JQXStartLoginViewController *>(gate->topViewController()));
    EXPECT_TRUE(store().pending.isEmpty());
}

// Names one field to spoil in a form that is otherwise accepted, so the message can be traced to
// that field. The field is found by its object name, which must match the string in the table.
struct ServiceRefusalRow {
    const char *name;
    Kind kind;
    const char *field; // titleField, rentField, phoneField
    QString value;
    QString message;
};

class ServiceRefusals : public FormsTest, public ::testing::WithParamInterface<ServiceRefusalRow> {};

TEST_P(ServiceRefusals, ShowTheServicesMessageAndKeepTheForm) {
    ClassifiedsPublishForm *form = openForm(GetParam().kind);
    ASSERT_TRUE(form);
    if (GetParam().kind == Kind::SecondHand) {
        fillOffer(form);
    } else {
        fillHouse(form);
    }
    auto *field = test::find<ui::TextField>(form->view(), QString::fromLatin1(GetParam().field));
    ASSERT_TRUE(field);
    fill(field, GetParam().value);
    ASSERT_TRUE(tapInForm(form, form->sureButton()));
    // The button is locked as soon as it is tapped, before any reply, so a second tap cannot start
    // another send.
    EXPECT_FALSE(form->sureButton()->isEnabled()) << "one send at a time";
    // The house has one photo, and its request waits until that upload is answered. The offer has
    // none and goes out straight away, so there is nothing to answer for it.
    if (GetParam().kind == Kind::House) {
        ASSERT_EQ(store().pending.size(), 1);
        store().succeed(0, imageHost() + "resource/t/red.jpg");
    }
    awaitAnswers();
    EXPECT_EQ(test::currentTipText(), GetParam().message);
    EXPECT_TRUE(form->sureButton()->isEnabled());
    EXPECT_FALSE(form->isSending());
    EXPECT_EQ(topPage<ClassifiedsPublishForm>(), form);
    // The refused value stays in the field, so the user can correct it instead of typing it again.
    EXPECT_EQ(field->text(), GetParam().value);
}

// The values sit just past the rules or clearly outside them: 31 characters where 30 are allowed,
// three decimals where two are, and 7 digits for an 11-digit mobile number.
INSTANTIATE_TEST_SUITE_P(
    Forms, ServiceRefusals,
    ::testing::Values(
        ServiceRefusalRow{"emptyTitle", Kind::SecondHand, "titleField", "", "标题不能为空"},
        ServiceRefusalRow{"longTitle", Kind::SecondHand, "titleField", QString(31, QChar(u'好')), "标题不能超过30个字"},
        ServiceRefusalRow{"priceInWords", Kind::SecondHand, "rentField", "三十", "价格请填写金额，最多两位小数"},
        ServiceRefusalRow{"threeDecimals", Kind::SecondHand, "rentField", "3.005", "价格请填写金额，最多两位小数"},
        ServiceRefusalRow{"shortMobile", Kind::SecondHand, "phoneField", "1380013", "请填写11位手机号"},
        ServiceRefusalRow{"houseEmptyTitle", Kind::House, "titleField", "", "标题不能为空"},
        ServiceRefusalRow{"houseRentInWords", Kind::House, "rentField", "两千", "价格请填写金额，最多两位小数"},
        ServiceRefusalRow{"houseShortMobile", Kind::House, "phoneField", "1380013", "请填写11位手机号"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(FormsTest, PhotosKeepTheirPlacesWhateverOrderTheUploadsFinishIn) {
    ClassifiedsPublishForm *form = openForm(Kind::SecondHand);
    ASSERT_TRUE(form);
    addPhotosFromAlbum(form, {Qt::red, Qt::blue});
    fillOffer(form);
    // Counted before the send, so that the check at the end sees exactly one new query of the
    // list, whatever was asked on the way here.
    const int listed = int(requestsTo("test/shopUsed/list").size());
    ASSERT_TRUE(tapInForm(form, form->sureButton()));
    EXPECT_FALSE(form->sureButton()->isEnabled());
    EXPECT_TRUE(test::isHudShowing(form->view()));
    ASSERT_EQ(store().pending.size(), 2);
    // The name holds the time to the second, twelve hex digits, and the photo's place as its last
    // digit. Hours and minutes are fixed at 0900 and the seconds are left open, as time moves on
    // during the test.
    const QRegularExpression name("^ios-202601010900[0-9]{2}-[0-9a-f]{12}-([01])\\.jpg$");
    for (int i = 0; i < 2; ++i) {
        const kits::MediaUpload &upload = store().pending.at(i).upload;
        EXPECT_EQ(upload.space, "vezede");
        EXPECT_EQ(upload.directory, "resource/community/topic/pic/2026-01-01");
        const auto match = name.match(upload.fileName);
        ASSERT_TRUE(match.hasMatch()) << upload.fileName.toStdString();
        EXPECT_EQ(match.captured(1).toInt(), i);
        const QImage sent = QImage::fromData(upload.data, "JPG");
        EXPECT_EQ(sent.size(), QSize(400, 300)) << "half of 800 × 600";
    }
    // The hex part starts at 19: 4 characters for "ios-", 14 for the time and 1 for the dash. It
    // is compared alone, because the last digit would make the full names differ anyway.
    EXPECT_NE(store().pending.at(0).upload.fileName.mid(19, 12), store().pending.at(1).upload.fileName.mid(19, 12))
        << "two photos of one second never share a name";
    // The second photo finishes first on purpose; a form that collected addresses as they came in
    // would send blue before red.
    store().succeed(1, imageHost() + "resource/t/blue.jpg");
    EXPECT_TRUE(requestsTo("test/shopUsed/add").isEmpty()) << "waits for every photo";
    store().succeed(0, imageHost() + "resource/t/red.jpg");
    awaitAnswers();
    const auto sent = requestsTo("test/shopUsed/add");
    ASSERT_EQ(sent.size(), 1);
    // Red comes first although its upload ended last, so the order follows the picks and not the
    // answers.
    EXPECT_EQ(fieldOf(sent.first(), "picUrls"),
              imageHost() + "resource/t/red.jpg," + imageHost() + "resource/t/blue.jpg");
    EXPECT_EQ(fieldOf(sent.first(), "identity"), "1");
    EXPECT_EQ(fieldOf(sent.first(), "cityName"), "西安");
    EXPECT_EQ(fieldOf(sent.first(), "areaName"), "");
    EXPECT_EQ(fieldOf(sent.first(), "shopDesc"), "可调光");
    EXPECT_EQ(fieldOf(sent.first(), "token"), token);
    EXPECT_EQ(test::currentTipText(), "发布成功");
    settle();
    awaitAnswers();
    EXPECT_TRUE(topPage<JQXCityGroupViewController>()) << "back to the list";
    EXPECT_EQ(requestsTo("test/shopUsed/list").size(), listed + 1) << "which asks again";
    EXPECT_EQ(secondhandPage()->seconLists().first().title, "九成新台灯");
}

TEST_F(FormsTest, AFailedUploadEndsTheSendAndItsLateAnswersAreIgnored) {
    ClassifiedsPublishForm *form = openForm(Kind::SecondHand);
    ASSERT_TRUE(form);
    addPhotosFromAlbum(form, {Qt::red, Qt::blue});
    fillOffer(form);
    ASSERT_TRUE(tapInForm(form, form->sureButton()));
    ASSERT_EQ(store().pending.size(), 2);
    // One failure ends the whole send at once: the tip shows and the button is free again while
    // the second upload is still open.
    store().fail(0, rx::Error{kits::kMediaErrorDomain, kits::kMediaTransport, "down"});
    EXPECT_EQ(test::currentTipText(), "图片上传失败,请稍后再试");
    EXPECT_FALSE(form->isSending());
    EXPECT_TRUE(form->sureButton()->isEnabled());
    hudGone();
    EXPECT_FALSE(test::isHudShowing(form->view()));
    EXPECT_TRUE(store().isCancelled(1));
    // A success for the cancelled upload must change nothing; otherwise the offer could go out
    // with a photo missing, after the user was told it had failed.
    store().succeed(1, imageHost() + "resource/t/late.jpg");
    awaitAnswers();
    EXPECT_TRUE(requestsTo("test/shopUsed/add").isEmpty());

    tipGone();
    ASSERT_TRUE(tapInForm(form, form->sureButton()));
    // The store keeps the two old entries, so 2 + 2 = 4, and the new batch sits at indexes 2 and
    // 3.
    ASSERT_EQ(store().pending.size(), 4) << "a new batch of both photos";
    // The repeated send makes new names, so it cannot collide with anything the first try had
    // stored.
    EXPECT_NE(store().pending.at(2).upload.fileName, store().pending.at(0).upload.fileName);
}

TEST_F(FormsTest, AFailedPublishEndsTheSendWithTheNetworkTip) {
    server().setFault("test/shopUsed/add", {server::FaultKind::Html500});
    ClassifiedsPublishForm *form = openForm(Kind::SecondHand);
    ASSERT_TRUE(form);
    // No photos are added, so the send goes straight to the request that is set to fail.
    fillOffer(form);
    ASSERT_TRUE(tapInForm(form, form->sureButton()));
    awaitAnswers();
    EXPECT_EQ(test::currentTipText(), kNetworkTip);
    EXPECT_TRUE(form->sureButton()->isEnabled());
    hudGone();
    EXPECT_FALSE(test::isHudShowing(form->view()));
    EXPECT_EQ(topPage<ClassifiedsPublishForm>(), form);
}

// The offer's preview is its detail page as it will read once published, made of the
// form as it stands: nothing is sent, no one is called, and back is the form unchanged.
TEST_F(FormsTest, TheOfferPreviewShowsItAsItsDetailWill) {
    ClassifiedsPublishForm *form = openForm(Kind::SecondHand);
    ASSERT_TRUE(form);
    addPhotosFromAlbum(form, {Qt::red, Qt::blue});
    fillOffer(form);
    ASSERT_TRUE(tapInForm(form, form->previewButton()));
    settle();
    auto *preview = topPage<JQXSecondHandDetailViewController>();
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->isPreview());
    EXPECT_EQ(preview->title(), "预览");
    EXPECT_EQ(preview->titleLabel()->text(), "九成新台灯");
    // 35 was typed, and the preview already shows it with two decimals.
    EXPECT_EQ(preview->priceLabel()->text(), "35.00元") << "as the service writes it back";
    EXPECT_EQ(preview->identityLabel()->text(), "个人");
    EXPECT_EQ(preview->descriptionLabel()->text(), "可调光");
    EXPECT_EQ(preview->PageControl()->numberOfPages(), 2);
    const auto pictures = preview->scrollView()->findChildren<ui::ImageView *>();
    ASSERT_GE(pictures.size(), 2);
    // Blue was picked second, so index 1 shows that the preview keeps the picked order.
    EXPECT_EQ(colourOf(pictures.at(1)->image().toImage()), QColor(Qt::blue));
    // The preview has no call button at all, rather than one that does nothing.
    EXPECT_FALSE(preview->callButton());
    awaitAnswers();
    EXPECT_TRUE(requestsTo("test/shopUsed/add").isEmpty());
    // No detail is asked for either: the page is made from the form's own values, as the offer
    // does not exist on the service yet.
    EXPECT_TRUE(requestsTo("test/shopUsed/findShopUsedDetail").isEmpty());

    ASSERT_TRUE(tapBack());
    EXPECT_EQ(topPage<ClassifiedsPublishForm>(), form);
    EXPECT_EQ(form->imageArray().size(), 2);
    EXPECT_EQ(form->describeTextView()->text(), "可调光");
}

} // namespace
