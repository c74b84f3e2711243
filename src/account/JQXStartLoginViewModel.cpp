#include "account/JQXStartLoginViewModel.h"

JQXStartLoginViewModel::JQXStartLoginViewModel(QObject *parent) : BaseViewModel(parent) {}

JQXStartLoginViewModel::~JQXStartLoginViewModel() = default;
