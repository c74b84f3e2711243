#include "me/JQXMyAccountViewModel.h"

JQXMyAccountViewModel::JQXMyAccountViewModel(QObject *parent) : BaseViewModel(parent) {}

JQXMyAccountViewModel::~JQXMyAccountViewModel() = default;
