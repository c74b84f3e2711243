/*
 * Shows a one-row form with a text field and a save button, and sends the typed text to the
 * messaging contacts as a person's remark name. The account id and the current remark have to be
 * set before the view loads or the button is pressed. Return and the save button both copy the
 * text into m_nickName, but only buttonClick() calls changeNickname(), whose callback reports the
 * result and leaves the page.
 */
#include "friends/JQXEditRemarkViewController.h"

#include "core/ui/kit/Design.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/kit/ResourceImage.h"
#include "friends/JQXFriendsPages.h"
#include "friends/JQXPersonMaterialViewController.h"
#include "platform/foundation/Logging.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextField.h"

JQXEditRemarkViewController::JQXEditRemarkViewController(QObject *parent) : ui::ViewController(parent) {
    setTitle(QStringLiteral("修改备注"));
}

void JQXEditRemarkViewController::viewDidLoad() {
    view()->setBackgroundColor(Design::hex("#f1f0f6"));
    navigationItem()->setLeftBarButtonItem(JQXFriendsPages::backItem(this));
    initSubViews();
}

void JQXEditRemarkViewController::initSubViews() {
    const qreal w = view()->width();
    auto *row = new ui::View(view());
    row->setBackgroundColor(Qt::white);
    row->setFrame(QRectF(0, 0, w, 60));
    auto *title = new ui::Label(QStringLiteral("设置备注"), row);
    // The label and the field share the row: on a 375 wide screen the label gets 177.5 from x 10,
    // and the field starts at 187 and is 177 wide once int() has cut the fractions.
    const qreal labelW = (ui::Screen::width() - 20) / 2;
    title->setFrame(QRectF(10, 18, labelW, 24));
    m_textField = new ui::TextField(row);
    m_textField->setObjectName(QStringLiteral("remarkTextField"));
    // The remark is read only here, so a later setMarkName() does not reach the field.
    m_textField->setPlaceholder(m_markName);
    m_textField->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_textField->setTextColor(Design::hex("#353535"));
    m_textField->setGeometry(int(10 + labelW), 8, int(w - 10 - (10 + labelW)), 44);
    QPointer<JQXEditRemarkViewController> self(this);
    // Return keeps the text and closes the keyboard; only "保存" sends it.
    m_textField->setReturnAction([self] {
        if (!self || !self->m_textField)
            return;
        self->m_nickName = self->m_textField->text();
        self->m_textField->resignFirstResponder();
    });
    auto *save = new ui::Button(QStringLiteral("保存"), view());
    save->setObjectName(QStringLiteral("saveButton"));
    save->setFont(ui::Font::systemFont(17));
    save->setBackgroundColor(Design::hex("#09ba07"), ui::Control::State::Normal);
    save->setCornerRadius(5);
    // Centred at the screen width less 40; with both widths at 375 this gives (375 - 335) / 2 = 20
    // on the left. The top of 70 leaves 10 below the row.
    save->setFrame(QRectF((w - (ui::Screen::width() - 40)) / 2, 70, ui::Screen::width() - 40, 40));
    QPointer<JQXEditRemarkViewController> weak(this);
    save->addAction([weak] {
        if (weak)
            weak->buttonClick();
    });
}

void JQXEditRemarkViewController::buttonClick() {
    const QString text = m_textField ? m_textField->text() : QString();
    m_nickName = text;
    QPointer<JQXEditRemarkViewController> weak(this);
    // The answer can come after the page is gone, hence the weak pointer. An empty error string
    // means success.
    JQXPersonMaterialViewController::contacts().changeNickname(m_accountId, text, [weak](const QString &error) {
        if (!weak)
            return;
        if (error.isEmpty()) {
            JQXLoading::JQXToolTipInWindow(QStringLiteral("修改成功"), weak->view());
        } else {
            qCWarning(lcUi) << "remark not changed:" << error;
            JQXLoading::JQXToolTipInWindow(QStringLiteral("修改失败"), weak->view());
        }
        // Both outcomes leave the page, unless it has no navigation controller by then.
        if (weak->navigationController())
            weak->navigationController()->popViewController(true);
    });
}
