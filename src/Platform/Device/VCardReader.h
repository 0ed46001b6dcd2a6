#pragma once

#include "Platform/Device/AddressBook.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace platform {

// Reads the people of a vCard file (versions 2.1, 3.0 and 4.0, as phones and mail programs
// export them): folded lines, quoted-printable values with their charset, escapes, groups,
// base64 and data-URI photos. What it does not use is skipped, so richer files still load.
// A broken card is left out and named in the error; the others are kept.
class VCardReader
{
public:
    static constexpr qint64 kMaxFileSize = 64LL * 1024 * 1024;
    static constexpr int kMaxPeople = 50000;
    // A photo larger than this is left out rather than decoded.
    static constexpr int kMaxPhotoBytes = 4 * 1024 * 1024;

    // error: the first problem, with its line; empty when the whole text was read.
    static QList<AddressBookPerson> parse(const QByteArray &data, QString *error = nullptr);
    // A missing file is no error: an empty book.
    static QList<AddressBookPerson> readFile(const QString &path, QString *error = nullptr);
};

} // namespace platform
