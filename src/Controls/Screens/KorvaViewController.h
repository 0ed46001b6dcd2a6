#pragma once

#include "Controls/Screens/GlobalConfigScreen.h"
#include "Platform/UI/ViewController.h"

// The plain screen most screens derive from.
class KorvaViewController : public platform::ViewController, public GlobalConfigScreen
{
    Q_OBJECT
public:
    explicit KorvaViewController(QObject *parent = nullptr);
    ~KorvaViewController() override;

    // Pushes the screen on this screen's stack, animated, without the tab bar.
    void pushViewController(platform::ViewController *controller);

    void customerPopBack();
    void dismissSelfAnimated();
    void dismissView();

protected:
    void viewDidLoad() override;
};
