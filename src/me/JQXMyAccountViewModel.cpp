#include "me/JQXMyAccountViewModel.h"

JQXMyAccountViewModel::JQXMyAccountViewModel(QObject *parent) : BaseViewModel(parent) {
    m_accountArray = {
        {
            {QStringLiteral("我的零钱"), QStringLiteral("myAccount_change"), true, false},
            {QStringLiteral("我的蟠桃"), QStringLiteral("myAccount_peach"), true, false},
        },
    };
}

JQXMyAccountViewModel::~JQXMyAccountViewModel() = default;
