// The identity-card photos: two pictures through the picture seam, two private
// uploads, one submission of both paths.
#include "WalletTest.h"

#include "core/net/NetworkCall.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "kits/ecommerce/FakeECommerceKit.h"
#include "platform/device/FileChooser.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "wallet/JQXAuthenticationController.h"
#include "wallet/JQXTakePhotoController.h"

#include <QImage>
#include <QImageReader>
#include <QRegularExpression>

using namespace wallet_test;

namespace {

// Follows the two identity-card pictures from the chooser to the upload and on to the submission
// of their paths. The fixture reaches the photo page through the notice's button, and take() fills
// one slot. Pressing submit starts both uploads in a fake store that holds them open until the
// test reports success or failure by index, so any order of endings can be played. The submission
// must go out once both uploads of the same attempt have succeeded, with the front's path ahead of
// the back's.
const QString kFrontAddress = QStringLiteral("http://jqxprivate.media.example/member/idcard/yunduo10001/ios-1-0.jpg");
const QString kBackAddress = QStringLiteral("http://jqxprivate.media.example/member/idcard/yunduo10001/ios-1-1.jpg");

// Keeps the fake media store, where the uploads can be ended by hand; what reaches the service is
// the submission.
class IdentityPhotosTest : public WalletTest {
protected:
    void SetUp() override {
        WalletTest::SetUp();
        logIn(kRich);
        auto *notice = new JQXAuthenticationController;
        push(notice);
        // Goes in through the notice, so that the navigation stack and its bar are as a user would
        // have them. A failed ASSERT in SetUp keeps the test body from running with a null page.
        ASSERT_TRUE(test::tap(notice->photoButton()));
        settle();
        page = top<JQXTakePhotoController>();
        ASSERT_TRUE(page);
    }
    void TearDown() override {
        // Drops answers that no chooser took, since they are static and would outlive the test.
        device::FileChooser::clearAnswersForTesting();
        WalletTest::TearDown();
    }

    // An empty file name queues an empty answer, which stands for a cancelled camera. The answer
    // must be queued before the tap, and the page is scrolled so that the slot's button can be
    // reached.
    void take(JQXTakePhotoController::Slot slot, const QString &file) {
        device::FileChooser::queueAnswerForTesting(file.isEmpty() ? QStringList() : QStringList{file});
        ui::ScrollView *scroll = page->scrollView();
        scroll->setContentOffset(slot == JQXTakePhotoController::Back ? scroll->maximumContentOffset() : QPointF());
        ASSERT_TRUE(test::tap(page->photoButton(slot)));
        // Two rounds, so that work queued by events in the first round is also done before the
        // caller looks at the slot.
        test::processEvents();
        test::processEvents();
    }
    void takeBoth() {
        take(JQXTakePhotoController::Front, pictureFile(QStringLiteral("front.png"), Qt::darkCyan));
        take(JQXTakePhotoController::Back, pictureFile(QStringLiteral("back.png"), Qt::darkYellow));
    }
    ui::Button *submit() const {
        return test::find<ui::Button>(navigation()->navigationBar(), QStringLiteral("submitButton"));
    }
    // Uploads stay listed in pending in the order they were started, and succeed() and fail() take
    // that index.
    kits::FakeECMediaStore &store() { return fakes.ecommerce->media; }
    QList<server::RecordedRequest> submissions() const {
        return requestsTo(QStringLiteral("test/trade/withdraw/bingdCard"));
    }

    QPointer<JQXTakePhotoController> page;
};

TEST_F(IdentityPhotosTest, ThePicturesGoToTheirSlots) {
    ASSERT_TRUE(navigation()->navigationBar()->isVisible());
    EXPECT_EQ(navigation()->navigationBar()->title(), QStringLiteral("身份验证"));
    // The back is taken first, to show that a picture goes by the button pressed and not by which
    // slot is still empty.
    take(JQXTakePhotoController::Back, pictureFile(QStringLiteral("back.png"), Qt::darkYellow));
    EXPECT_TRUE(page->imageView(JQXTakePhotoController::Front)->image().isNull());
    EXPECT_TRUE(page->placeholder(JQXTakePhotoController::Front)->isVisible());
    EXPECT_FALSE(page->imageView(JQXTakePhotoController::Back)->image().isNull());
    EXPECT_FALSE(page->placeholder(JQXTakePhotoController::Back)->isVisible());
    EXPECT_EQ(page->photoButton(JQXTakePhotoController::Back)->currentTitle(), QStringLiteral("重拍照片"));
    EXPECT_EQ(page->photoButton(JQXTakePhotoController::Front)->currentTitle(), QStringLiteral("点此拍照"));

    // A cancelled camera keeps what the slot had.
    take(JQXTakePhotoController::Back, QString());
    EXPECT_FALSE(page->imageView(JQXTakePhotoController::Back)->image().isNull());
}

TEST_F(IdentityPhotosTest, UploadsHalfSizedJpegsIntoTheCallersPrivateFolder) {
    takeBoth();
    ASSERT_TRUE(submit()->isEnabled());
    ASSERT_TRUE(test::tap(submit()));
    // Checked while both uploads are open, when the progress display must be up and the submit
    // button off.
    EXPECT_TRUE(test::isHudShowing(page->view()));
    EXPECT_FALSE(submit()->isEnabled());
    ASSERT_EQ(store().pending.size(), 2);
    // Fourteen digits for the time and one for the slot, captured separately so that each can be
    // compared.
    static const QRegularExpression name(QStringLiteral("^ios-(\\d{14})-(\\d)\\.jpg$"));
    for (int i = 0; i < 2; ++i) {
        const kits::MediaUpload &upload = store().pending.at(i).upload;
        EXPECT_EQ(upload.space, QStringLiteral("jqxprivate"));
        EXPECT_EQ(upload.directory, QStringLiteral("member/idcard/") + kRich.accountId);
        const auto match = name.match(upload.fileName);
        ASSERT_TRUE(match.hasMatch()) << upload.fileName.toStdString();
        // Holds because the clock does not move between the tap and this check.
        EXPECT_EQ(match.captured(1), clock().currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")));
        // The digit in the name equals the upload's index, so 0 is the front and 1 the back.
        EXPECT_EQ(match.captured(2).toInt(), i);
        QImage stored;
        ASSERT_TRUE(stored.loadFromData(upload.data, "JPEG"));
        // Measured on the picture decoded from the uploaded bytes, so it is the scaled image that
        // is checked.
        EXPECT_EQ(stored.size(), QSize(200, 126));
    }
}

TEST_F(IdentityPhotosTest, EachPathKeepsItsSidesPlaceWhicheverUploadEndsFirst) {
    takeBoth();
    ASSERT_TRUE(test::tap(submit()));
    // The back ends first. One finished upload must not submit anything, and the joined list must
    // still start with the front.
    store().succeed(1, kBackAddress);
    EXPECT_TRUE(submissions().isEmpty());
    store().succeed(0, kFrontAddress);
    ASSERT_TRUE(test::waitUntil([&] { return !submissions().isEmpty(); }));
    // The scheme and host are stripped from each address, and the two remaining paths are joined
    // with a comma.
    EXPECT_EQ(fieldOf(submissions().first(), QStringLiteral("path")),
              QStringLiteral("/member/idcard/yunduo10001/ios-1-0.jpg,/member/idcard/yunduo10001/ios-1-1.jpg"));
    EXPECT_EQ(fieldOf(submissions().first(), QStringLiteral("token")), token());
    EXPECT_TRUE(fieldOf(submissions().first(), QStringLiteral("source")).isNull());
}

TEST_F(IdentityPhotosTest, AFailedUploadEndsTheAttemptAndLateReportsAreIgnored) {
    takeBoth();
    ASSERT_TRUE(test::tap(submit()));
    // One failed upload ends the attempt at once: the progress display goes and the button works
    // again, though upload 1 has not reported yet.
    store().fail(0, rx::Error{QStringLiteral("media"), 1, QStringLiteral("upload failed")});
    EXPECT_FALSE(test::isHudShowing(page->view()));
    EXPECT_EQ(test::currentTipText(), QStringLiteral("请重新上传"));
    EXPECT_TRUE(submit()->isEnabled());
    // A success that arrives after the attempt has ended must neither submit nor count towards the
    // next attempt.
    store().succeed(1, kBackAddress);
    test::processEvents();
    EXPECT_TRUE(submissions().isEmpty());
    letTipGo();

    // The next attempt starts afresh: the first attempt's uploads were stopped.
    ASSERT_TRUE(test::tap(submit()));
    // The list keeps the first attempt's two entries, so the new uploads are 2 and 3.
    ASSERT_EQ(store().pending.size(), 4);
    EXPECT_TRUE(store().isCancelled(1));
    // Had the late success of upload 1 been carried over, this would be the second one and would
    // trigger the submission too early.
    store().succeed(2, kFrontAddress);
    test::processEvents();
    EXPECT_TRUE(submissions().isEmpty());
    store().succeed(3, kBackAddress);
    EXPECT_TRUE(test::waitUntil([&] { return submissions().size() == 1; }));
}

TEST_F(IdentityPhotosTest, ASecondSubmitDuringAnAttemptUploadsNothing) {
    takeBoth();
    ASSERT_TRUE(test::tap(submit()));
    // Calls the handler directly, because the button is disabled during an attempt and a tap would
    // not reach it.
    page->rightButtonClick();
    EXPECT_EQ(store().pending.size(), 2);
}

TEST_F(IdentityPhotosTest, ATransportFailureOfTheSubmissionLeavesThePhotosForAnotherTry) {
    // The fault sits on the submission's route alone, so both uploads still succeed and the
    // failure comes at the last step.
    server().setFault(QStringLiteral("test/trade/withdraw/bingdCard"), server::Fault{server::FaultKind::Html500});
    takeBoth();
    ASSERT_TRUE(test::tap(submit()));
    store().succeed(0, kFrontAddress);
    store().succeed(1, kBackAddress);
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(test::currentTipText(), QStringLiteral("请检查网络设置"));
    EXPECT_FALSE(test::isHudShowing(page->view()));
    EXPECT_TRUE(submit()->isEnabled());
    EXPECT_FALSE(page->imageView(JQXTakePhotoController::Front)->image().isNull());
    EXPECT_EQ(topPage(), page.data());
}

TEST_F(IdentityPhotosTest, WithoutASessionTheLoginGateComesBeforeAnyUpload) {
    takeBoth();
    // The session is removed after the pictures are taken, so that its absence is first met by the
    // submit press.
    JQXUserInfoManagerShared::sharedInstance().removeAllLoginData();
    ASSERT_TRUE(test::tap(submit()));
    settle();
    EXPECT_TRUE(store().pending.isEmpty());
    // The login page is presented over the photo page, which therefore stays in place beneath it.
    EXPECT_TRUE(page->presentedViewController());
}

TEST_F(IdentityPhotosTest, TheNoticeBarComesAndGoesWithTheIdentityPages) {
    ASSERT_TRUE(test::tap(test::find<ui::Button>(navigation()->navigationBar(), QStringLiteral("returnButton"))));
    settle();
    ASSERT_TRUE(top<JQXAuthenticationController>());
    EXPECT_FALSE(navigation()->isNavigationBarHidden());
    // Popping the notice as well must hide the bar again, as it was before the identity pages
    // came.
    navigation()->popViewController(false);
    settle();
    EXPECT_TRUE(navigation()->isNavigationBarHidden());
}

} // namespace
