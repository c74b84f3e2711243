// Where the keyboard's focus goes when the widget holding it leaves the screen: nowhere,
// never into the next field with its text selected (the next key would replace it).
#include "UiFixture.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace test {
namespace {

class FocusTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        nav = new ui::NavigationController(page("Form"));
        show(nav);
        name = field(pages["Form"]->view(), 20, QStringLiteral("李雷"));
        phone = field(pages["Form"]->view(), 70, QStringLiteral("13600136061"));
        processEvents();
    }
    ui::TextField *field(QWidget *parent, int top, const QString &text) {
        auto *f = new ui::TextField(parent);
        f->setGeometry(10, top, 300, 40);
        f->setText(text);
        f->show();
        return f;
    }
    // What a key typed now would land in, and whether it would replace a selection.
    std::string keyTarget() const {
        auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        if (!edit)
            return "none";
        const std::string who = edit == name->lineEdit() ? "name" : "other";
        return edit->hasSelectedText() ? who + " selected" : who;
    }

    ui::NavigationController *nav = nullptr;
    ui::TextField *name = nullptr;
    ui::TextField *phone = nullptr;
};

TEST_F(FocusTest, APopUpThatClosesWithTheFocusLeavesItWithNoField) {
    phone->becomeFirstResponder();
    processEvents();
    auto *pop = new ui::View;
    pop->setGeometry(window->rect());
    window->addOverlay(pop);
    ui::TextField *wheel = field(pop, 200, QString()); // a picker takes the focus as it is touched
    wheel->becomeFirstResponder();
    processEvents();
    ASSERT_EQ(QApplication::focusWidget(), wheel->lineEdit());
    pop->hide();
    processEvents();
    EXPECT_EQ(keyTarget(), "none");
    EXPECT_EQ(name->text(), "李雷");
    delete pop;
}

TEST_F(FocusTest, APageThatLeavesWithTheFocusLeavesNoFieldBelowSelected) {
    auto *next = page("Next");
    nav->pushViewController(next, false);
    ui::TextField *there = field(next->view(), 20, QStringLiteral("x"));
    there->becomeFirstResponder();
    processEvents();
    nav->popViewController(false);
    processEvents();
    EXPECT_EQ(keyTarget(), "none");
}

TEST_F(FocusTest, TheTabKeyStillMovesAmongFieldsOnScreen) {
    name->becomeFirstResponder();
    processEvents();
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(name->lineEdit(), &tab);
    processEvents();
    EXPECT_EQ(QApplication::focusWidget(), phone->lineEdit());
}

} // namespace
} // namespace test
