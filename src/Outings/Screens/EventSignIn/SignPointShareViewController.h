#pragma once

#include "Platform/UI/ViewController.h"

// A screen with nothing of its own: its view loading and memory warnings go to the base
// controller. Nothing in the application opens it; the sign-in card shares through the share
// popup of its presenter.
class SignPointShareViewController : public platform::ViewController
{
    Q_OBJECT
public:
    explicit SignPointShareViewController(QObject *parent = nullptr);

    void didReceiveMemoryWarning() override;

protected:
    void viewDidLoad() override;
};
