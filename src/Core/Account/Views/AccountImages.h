#pragma once

#include <QImage>
#include <QString>

// The pictures of the login, sign-up and binding screens by their resource names, drawn in
// one flat style: the bundled image ":/images/<name>.png" when there is one, else our own
// drawing. A name followed by "_selected" on a binding icon is its greyed, unbound form.
// Unknown names give a null image.
class AccountImages
{
public:
    static QImage imageNamed(const QString &name);
};
