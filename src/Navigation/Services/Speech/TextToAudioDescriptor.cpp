/*
 * Creates the shared descriptor that carries one text and its rate through the speaker's queue.
 */
#include "Navigation/Services/Speech/TextToAudioDescriptor.h"

std::shared_ptr<TextToAudioDescriptor> TextToAudioDescriptor::descriptorWithText(const QString &text, float rate)
{
    auto descriptor = std::make_shared<TextToAudioDescriptor>();
    descriptor->m_text = text;
    descriptor->m_rate = rate;
    return descriptor;
}
