/*
 * Lets a plain name and image pass through the profile interface, which hands them back unchanged
 * as display name and placeholder.
 */
#pragma once

#include "Messaging/Services/Users/KorvaIMProfileBasicInfoProtocol.h"

#include <memory>

// A profile that is no user: the notice entries of the recent-chats list.
class KorvaIMFakeProfileInfo : public KorvaIMProfileBasicInfoProtocol
{
public:
    static std::shared_ptr<KorvaIMFakeProfileInfo> fakeProfileWithName(const QString &name, const QImage &image);

    qint64 ID() const override { return profileID; }
    qint64 picID() const override { return m_picID; }
    void setPicID(qint64 picId) override { m_picID = picId; }
    QString displayName() const override { return name; }
    QImage placeHolderImage() const override { return image; }
    QImage thumbnailImage() const { return image; }
    void setProfileID(qint64 id) { profileID = id; }

    QString name;
    QImage image;
    // Stays 0 until setProfileID is called, so entries that must be told apart by ID() need one
    // set.
    qint64 profileID = 0;

private:
    qint64 m_picID = 0;
};
