#pragma once

#include "platform/ui/ViewController.h"

// The root page of the "家乡味" tab: hometown goods.
class JQXHometasteController : public ui::ViewController {
    Q_OBJECT
public:
    explicit JQXHometasteController(QObject *parent = nullptr);
    ~JQXHometasteController() override;

protected:
    void viewDidLoad() override;
};
