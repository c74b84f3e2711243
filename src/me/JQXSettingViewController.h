#pragma once

#include "core/ui/pages/JQXIMRootViewController.h"

namespace ui {
class Switch;
}

// "设置": reminder switches kept in the user defaults. `type` "1" (the shake page) has
// the game sounds; any other type (the messaging home page) the message sound and vibration.
class JQXSettingViewController : public JQXIMRootViewController {
    Q_OBJECT
public:
    explicit JQXSettingViewController(QObject *parent = nullptr);

    QString type() const { return m_type; }
    void setType(const QString &type) { m_type = type; }
    // The keys of the rows, top to bottom, for the type.
    static QStringList keysForType(const QString &type);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void addRow(int index, const QString &title, const QString &key);

    QString m_type;
};
