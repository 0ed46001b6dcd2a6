#pragma once

#include <QString>

#include <memory>

class SignNodeModel;
using SignNodeModelPtr = std::shared_ptr<SignNodeModel>;

// One node of an event's route on the sign-in progress card: the start, a numbered point or
// the end, with the user's rank and time there.
class SignNodeModel
{
public:
    enum NodeType : unsigned { Start = 0, Intermediate = 1, End = 2 };

    unsigned index = 0;
    unsigned nodeType = Intermediate;
    QString name;
    unsigned rangking = 0; // 0: not ranked
    qint64 time = 0;       // seconds since 1970; 0: not signed

    bool isSelected() const { return m_isSelected; }
    void setIsSelected(bool selected) { m_isSelected = selected; }

    // "第%d名", or "---" without a rank.
    QString rangkingString() const;
    // The local time of day "HH:mm:ss", or "---" without a time.
    QString timeString() const;

private:
    bool m_isSelected = false;
};
