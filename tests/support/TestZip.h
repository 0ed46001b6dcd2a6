#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace testing_support {

// One entry of a forged archive; mode, when set, is the Unix mode stored in the external
// attributes (links).
struct RawEntry
{
    QByteArray name;
    QByteArray data;
    unsigned mode = 0;
};

// Writes entries as given, past the checks of the archive layer, to forge hostile packages.
void writeRawZip(const QString &path, const QList<RawEntry> &entries);

// Every file below root, relative and sorted.
QStringList filesBelow(const QString &root);

} // namespace testing_support
