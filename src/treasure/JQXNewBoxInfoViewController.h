#pragma once

#include "shake/JQXTitledPage.h"
#include "treasure/JQXTreasureBoxInfoViewModel.h"

#include <QPointer>

// One treasure box ("优惠活动"): `status` "0" when opened from a shake result, "1"
// from the offer lists.
class JQXNewBoxInfoViewController : public JQXTitledPage {
    Q_OBJECT
public:
    explicit JQXNewBoxInfoViewController(QObject *parent = nullptr)
        : JQXTitledPage(QStringLiteral("优惠活动"), parent) {}

    QString packetId() const { return m_packetId; }
    void setPacketId(const QString &packetId) { m_packetId = packetId; }
    QString status() const { return m_status; }
    void setStatus(const QString &status) { m_status = status; }
    JQXTreasureBoxInfoViewModel *viewModel() const { return m_viewModel; }
    // The page takes the view model.
    void setViewModel(JQXTreasureBoxInfoViewModel *viewModel) {
        m_viewModel = viewModel;
        if (viewModel)
            viewModel->setParent(this);
    }

private:
    QString m_packetId;
    QString m_status;
    QPointer<JQXTreasureBoxInfoViewModel> m_viewModel;
};
