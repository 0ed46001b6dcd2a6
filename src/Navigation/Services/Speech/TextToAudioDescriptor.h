#pragma once

#include <QString>

#include <memory>

// One text waiting to be spoken, with the rate it was queued with.
class TextToAudioDescriptor
{
public:
    static std::shared_ptr<TextToAudioDescriptor> descriptorWithText(const QString &text, float rate);

    QString text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }
    float rate() const { return m_rate; }
    void setRate(float rate) { m_rate = rate; }

private:
    QString m_text;
    float m_rate = 0;
};

using TextToAudioDescriptorPtr = std::shared_ptr<TextToAudioDescriptor>;
