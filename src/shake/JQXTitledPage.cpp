/*
 * Builds a page with nothing but a centred heading. The title has to be set in the constructor,
 * because viewDidLoad copies it into the label once and does not follow later changes.
 */
#include "shake/JQXTitledPage.h"

#include "OtherLibrarys/CommonUtls/CommUtls.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

JQXTitledPage::JQXTitledPage(const QString &title, QObject *parent) : ui::ViewController(parent) {
    setTitle(title);
}

void JQXTitledPage::viewDidLoad() {
    view()->setBackgroundColor(CommUtls::colorWithHexString(QStringLiteral("#f1f0f6")));
    auto *heading = new ui::Label(title(), view());
    heading->setObjectName(QStringLiteral("titleLabel"));
    heading->setFont(ui::Font::boldSystemFont(18));
    heading->setTextAlignment(Qt::AlignCenter);
    heading->setFrame(QRectF(0, 20, ui::Screen::width(), 30));
}
