/*
 * Builds a ready profile from a name and an image, leaving both ids at 0.
 */
#include "Messaging/Services/Users/KorvaIMFakeProfileInfo.h"

std::shared_ptr<KorvaIMFakeProfileInfo> KorvaIMFakeProfileInfo::fakeProfileWithName(const QString &name, const QImage &image)
{
    auto profile = std::make_shared<KorvaIMFakeProfileInfo>();
    profile->name = name;
    profile->image = image;
    return profile;
}
