#pragma once

#include <QString>
#include <QStringList>

// The links a service leaves for start-up to fill, each with how to tell it is filled. A
// service declares them once, next to where it keeps them; the launch test asks that none is
// missing once the application has started.
class DeclaredLink
{
public:
    DeclaredLink(const char *name, bool (*installed)());
};

namespace DeclaredLinks {
QStringList names();
// The declared links the running application has not filled.
QStringList missing();
} // namespace DeclaredLinks
