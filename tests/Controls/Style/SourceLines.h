#pragma once

#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace style_checks {

// The lines of the headers and sources under root that holds() picks, as "path:line: text"
// with the path relative to root, sorted; files skip() names by their relative path are not read.
inline QStringList sourceLinesWhere(const QString &root, const std::function<bool(const QString &relative)> &skip,
                                    const std::function<bool(const QString &line)> &holds)
{
    QStringList found;
    QDirIterator it(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(root.size() + 1);
        if (skip(relative))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        QTextStream in(&file);
        for (int line = 1; !in.atEnd(); ++line) {
            const QString text = in.readLine();
            if (holds(text))
                found << QStringLiteral("%1:%2: %3").arg(relative).arg(line).arg(text.trimmed());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace style_checks
