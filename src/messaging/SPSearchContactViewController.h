#pragma once

#include "messaging/contacts/SPSearchContactViewController.h"
