#pragma once

#include "shake/JQXTitledPage.h"

// The settings; `type` "1" when opened from the shake page's menu.
class JQXSettingViewController : public JQXTitledPage {
    Q_OBJECT
public:
    explicit JQXSettingViewController(QObject *parent = nullptr) : JQXTitledPage(QStringLiteral("设置"), parent) {}

    QString type() const { return m_type; }
    void setType(const QString &type) { m_type = type; }

private:
    QString m_type;
};
