// Custom messages: the bubble a message gets, and how the bubbles look.
#include "AppTest.h"

#include "messaging/chat/SPCustomMessages.h"
#include "platform/ui/Label.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace kits;

namespace messaging_test {
namespace {

// Sets what these tests vary, the body and the direction, plus a fixed id. No conversation or page
// is involved, as models and bubbles are built straight from the message.
IMMessagePtr message(const IMMessageBody &body, bool outgoing = false) {
    auto m = std::make_shared<IMMessage>();
    m->messageId = QStringLiteral("1");
    m->body = body;
    m->outgoing = outgoing;
    return m;
}

IMMessagePtr custom(const QString &content, bool outgoing = false) {
    return message(IMMessageBody::makeCustom(content, QStringLiteral("summary")), outgoing);
}

// The rows differ in the body alone and the message is incoming. num is compared for peach
// bubbles, so the other rows leave it empty.
struct ChoiceRow {
    std::string name;
    IMMessageBody body;
    QString modelClass; // empty: no model, the kit's own bubble
    QString num;        // peach bubbles: what "+" shows
};

class ModelChoice : public test::AppTest, public ::testing::WithParamInterface<ChoiceRow> {};

// Follows a message through both steps, from body to model and from model to view. The view must
// name the same model class as the model it was chosen for, so the two choices cannot drift apart.
TEST_P(ModelChoice, TheTypeOfTheContentPicksTheBubble) {
    const ChoiceRow &row = GetParam();
    std::unique_ptr<IMBubbleViewModel> model(SPBubbleChoice::modelForMessage(message(row.body)));
    if (row.modelClass.isEmpty()) {
        EXPECT_FALSE(model);
        return;
    }
    ASSERT_TRUE(model);
    EXPECT_EQ(model->className(), row.modelClass);
    // The view is declared after the model and so is destroyed before it, which keeps the model
    // alive for as long as the view exists.
    std::unique_ptr<IMBubbleView> view(SPBubbleChoice::viewForModel(model.get()));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->viewModelClassName(), row.modelClass);
    // The cast gives null for other models, which limits the count check to peach bubbles.
    if (auto *peach = dynamic_cast<SPCallingCardBubbleViewModel *>(model.get())) {
        EXPECT_EQ(peach->num, row.num);
    }
}

// The peach rows show that the content is read as JSON: key order does not matter, and a count of
// 3 may be a number or a string. "JsonButNoObject" holds the word CallingCard in an array, so a
// plain text search would pick the peach; it must get the generic bubble, like content with no
// type or no JSON.
INSTANTIATE_TEST_SUITE_P(
    Bodies, ModelChoice,
    ::testing::Values(
        ChoiceRow{"Peach", SPCustomMessage::peach(QStringLiteral("5")), QStringLiteral("SPCallingCardBubbleViewModel"),
                  QStringLiteral("5")},
        ChoiceRow{"PeachKeysInAnotherOrder",
                  IMMessageBody::makeCustom(
                      QStringLiteral("{\"personId\":\"7\",\"customizeMessageType\":\"CallingCard\"}"), QString()),
                  QStringLiteral("SPCallingCardBubbleViewModel"), QStringLiteral("7")},
        ChoiceRow{"PeachCountAsANumber",
                  IMMessageBody::makeCustom(QStringLiteral("{\"customizeMessageType\":\"CallingCard\",\"personId\":3}"),
                                            QString()),
                  QStringLiteral("SPCallingCardBubbleViewModel"), QStringLiteral("3")},
        ChoiceRow{"Greeting", SPCustomMessage::greeting(QStringLiteral("小桃"), QStringLiteral("9")),
                  QStringLiteral("SPGreetingBubbleViewModel"), QString()},
        ChoiceRow{"BurnAfterReading",
                  IMMessageBody::makeCustom(SPCustomMessage::burnAfterReadingContent(QStringLiteral("看完就删")),
                                            QString(), true),
                  QStringLiteral("SPBubbleViewModelCustomize"), QString()},
        ChoiceRow{"NoType", IMMessageBody::makeCustom(QStringLiteral("{\"personId\":\"5\"}"), QString()),
                  QStringLiteral("SPBubbleViewModelCustomize"), QString()},
        ChoiceRow{"NotJson", IMMessageBody::makeCustom(QStringLiteral("送你五个桃"), QString()),
                  QStringLiteral("SPBubbleViewModelCustomize"), QString()},
        ChoiceRow{"JsonButNoObject", IMMessageBody::makeCustom(QStringLiteral("[\"CallingCard\"]"), QString()),
                  QStringLiteral("SPBubbleViewModelCustomize"), QString()},
        ChoiceRow{"Text", IMMessageBody::makeText(QStringLiteral("你好")), QString(), QString()},
        ChoiceRow{"Picture", IMMessageBody::makeImage(QByteArray("jpeg")), QString(), QString()}),
    [](const auto &info) { return info.param.name; });

TEST(CustomMessageContent, APeachMessageCarriesTheCountAsTypedAndItsSummary) {
    const IMMessageBody body = SPCustomMessage::peach(QStringLiteral("05"));
    EXPECT_EQ(body.type, IMBodyType::Custom);
    EXPECT_EQ(body.text, QStringLiteral("[送桃]"));
    EXPECT_FALSE(body.transparent);
    const QJsonObject content = QJsonDocument::fromJson(body.content.toUtf8()).object();
    EXPECT_EQ(content.value(QStringLiteral("customizeMessageType")).toString(), QStringLiteral("CallingCard"));
    // Comparing JSON values checks the type along with the content, so the number 5 would fail
    // where the string "05" passes.
    EXPECT_EQ(content.value(QStringLiteral("personId")), QJsonValue(QStringLiteral("05")))
        << "a string, leading zero kept";
    EXPECT_FALSE(body.content.contains(QLatin1Char(' '))) << "compact";
    EXPECT_EQ(SPCustomMessage::greeting(QStringLiteral("小桃"), QStringLiteral("9")).text,
              QStringLiteral("小桃给您送了9个蟠桃"));
}

class PeachBubble : public test::AppTest {};

TEST_F(PeachBubble, ShowsTheCountOverThePeachOnTheSideOfItsSender) {
    for (bool outgoing : {true, false}) {
        const IMMessagePtr m = custom(SPCustomMessage::peach(QStringLiteral("12")).content, outgoing);
        // Declared before the view, so it is still there when the view is destroyed at the end of
        // each round.
        SPCallingCardBubbleViewModel model(m);
        EXPECT_EQ(model.bubbleStyle, 8);
        // Layout 2 is for the user's own messages and 1 for those received, in step with the right
        // and left pictures checked below.
        EXPECT_EQ(model.layout, outgoing ? 2 : 1);
        SPCallingCardBubbleChatView view;
        view.setViewModel(&model);
        EXPECT_EQ(view.numLabel()->text(), QStringLiteral("+12"));
        EXPECT_EQ(view.bubbleImageName(),
                  outgoing ? QStringLiteral("IM_talk_right_tao") : QStringLiteral("IM_talk_left_tao"));
        EXPECT_EQ(view.contentSize(), QSize(150, 150));
        // QRect::center() halves the sum of the first and last pixel, so an even size lands one
        // short. A label 20 wide centred at 40 covers 30 to 49, and 79 / 2 gives 39; 65 turns into
        // 64 in the same way.
        EXPECT_EQ(view.numLabel()->geometry().center(), QPoint(39, 64)) << "centred at (40, 65)";
    }
}

TEST_F(PeachBubble, TheGenericBubbleShowsTheRawContentInWhite) {
    const QString raw = QStringLiteral("{\"customizeMessageType\":\"yuehoujifen\",\"text\":\"看完就删\"}");
    SPBubbleViewModelCustomize model(custom(raw, true));
    EXPECT_EQ(model.bubbleStyle, 3);
    SPBaseBubbleChatViewCustomize view;
    view.setViewModel(&model);
    EXPECT_EQ(view.label()->text(), raw);
    EXPECT_EQ(view.label()->textColor(), QColor(Qt::white));
    // Text wraps at a width of 200, and the height limit is large enough not to matter here.
    const QSizeF fit = view.label()->sizeThatFits(QSizeF(200, 10000));
    // Rounded up so that a fraction of a pixel does not cut the text: 61.2 becomes 62.
    const int w = int(std::ceil(fit.width())), h = int(std::ceil(fit.height()));
    EXPECT_EQ(view.contentSize(), QSize(w + 20, h + 20));
    // The label is 2 taller than the content size. With w = 100 and h = 18 the content is 120 by
    // 38 and the label 120 by 40; centred at (60, 20), it starts exactly at (0, 0).
    EXPECT_EQ(view.label()->geometry(), QRect(0, 0, w + 20, h + 22)) << "centred at ((w + 20) / 2, (h + 22) / 2)";
    // The same content received instead of sent: the style changes from 3 to 1 with the direction
    // alone, whereas the peach bubble keeps style 8 on both sides.
    EXPECT_EQ(SPBubbleViewModelCustomize(custom(raw, false)).bubbleStyle, 1);
}

} // namespace
} // namespace messaging_test
