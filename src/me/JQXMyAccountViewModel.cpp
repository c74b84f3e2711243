#include "me/JQXMyAccountViewModel.h"

JQXMyAccountViewModel::JQXMyAccountViewModel(QObject *parent) : BaseViewModel(parent) {
    m_accountArray = {
        {
            {QStringLiteral("我的零钱"), QStringLiteral("myAccount_change"), true, false},
            {QStringLiteral("我的蟠桃"), QStringLiteral("myAccount_peach"), true, false},
        },
        // "邀请朋友" comes before it with the rest of the menu.
        {
            {kCollectTitle, QStringLiteral("myAccount_collect"), true, false},
        },
    };
}

JQXMyAccountViewModel::~JQXMyAccountViewModel() = default;
