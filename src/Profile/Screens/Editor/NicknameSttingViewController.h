#pragma once

#include "Controls/Editors/SettingTitleViewController.h"

// The nickname editor: the title editor refusing an empty text and more than 20 characters.
// It hands the text back at once; the profile editor sends it to the server.
class NicknameSttingViewController : public SettingTitleViewController
{
    Q_OBJECT
public:
    static constexpr qint64 kMaxLength = 20;

    explicit NicknameSttingViewController(QObject *parent = nullptr) : SettingTitleViewController(parent)
    {
        setTextCanEmpty(false);
        setTextMaxLength(kMaxLength);
    }
};
