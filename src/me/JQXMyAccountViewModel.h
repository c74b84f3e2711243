#pragma once

#include "core/net/BaseViewModel.h"
#include "me/JQXMyAccountUIModel.h"

#include <QList>

// The view model of the "关于我" tab.
class JQXMyAccountViewModel : public BaseViewModel {
    Q_OBJECT
public:
    static inline const QString kCollectTitle = QStringLiteral("优惠收藏");

    explicit JQXMyAccountViewModel(QObject *parent = nullptr);
    ~JQXMyAccountViewModel() override;

    // The menu by section; fixed once made.
    const QList<QList<JQXMyAccountUIModel>> &accountArray() const { return m_accountArray; }

private:
    QList<QList<JQXMyAccountUIModel>> m_accountArray;
};
