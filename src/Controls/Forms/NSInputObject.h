#pragma once

#include <QString>

#include <memory>

// One form field: its name, first text, hint and optional button on the right.
struct NSInputObject
{
    QString title;
    QString text;
    QString placeHolder;
    bool showAccessoryButton = false;
    QString accessoryImageName;
    quint64 keyboardType = 0;
};

using NSInputObjectPtr = std::shared_ptr<NSInputObject>;
