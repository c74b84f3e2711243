#pragma once

#include "kits/im/IMKit.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

namespace ui {
class Button;
class TextField;
class View;
} // namespace ui

// Edits a tribe's name and notice (mode 0) or makes a tribe from them (any other mode;
// 2 makes a multi-chat tribe). A made tribe's profile takes the form's place.
class SPTribeInfoEditViewController : public ui::ViewController {
    Q_OBJECT
public:
    explicit SPTribeInfoEditViewController(QObject *parent = nullptr);
    ~SPTribeInfoEditViewController() override;

    uint mode() const { return m_mode; }
    void setMode(uint mode) { m_mode = mode; }
    kits::IMTribe tribe() const { return m_tribe; }
    void setTribe(const kits::IMTribe &tribe) { m_tribe = tribe; }

    ui::TextField *textFieldName() const { return m_name; }
    ui::TextField *textFieldBulletin() const { return m_notice; }

    void reloadData();
    void saveModificationButtonPressed();
    void createTribeButtonPressed();
    void pushTribeProfileViewControllerWithTribe(const kits::IMTribe &tribe);
    void backgroundTapped();
    void clickLeftItem();
    QString description() const;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    bool editing() const { return m_mode == 0; }
    QWidget *tipHost();

    uint m_mode = 0;
    kits::IMTribe m_tribe;
    QPointer<ui::TextField> m_name;
    QPointer<ui::TextField> m_notice;
    QPointer<ui::Button> m_avatar;
};
